#!/usr/bin/env bash
# Builds everything and runs the headless runner; extra arguments go to the runner.
# With no arguments it plays a short tour of the product on a fresh data folder: the splash, the
# menu (where a rewarded video pays 1000 coins), level 1 played to its completion by scripted touches, and back to the menu with level 2
# open (content/scripts/Tour.json).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
runner=build/default/app/runner/throne_runner
if [ "$#" -eq 0 ]; then
    data=$(mktemp -d "${TMPDIR:-/tmp}/throne-tour.XXXXXX")
    trap 'rm -rf "$data"' EXIT
    "$runner" --frames 2100 --script content/scripts/Tour.json --data-dir "$data"
else
    exec "$runner" "$@"
fi
