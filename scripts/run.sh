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
    set +e
    "$runner" --frames 2100 --script content/scripts/Tour.json --data-dir "$data" --report "$data/report.json" \
        | tee "$data/run.log"
    status=${PIPESTATUS[0]}
    set -e
    # One plain line to end on: where the tour went, the coins it ended with, the errors logged.
    scenes=$(sed -n "s/.*: scene '\([^']*\)' loaded.*/\1/p" "$data/run.log" | paste -sd, - | sed 's/,/ -> /g')
    coins=$(sed -n 's/^ *"Currency": \(-\{0,1\}[0-9]*\).*/\1/p' "$data/report.json" 2>/dev/null | head -1)
    errors=$(sed -n 's/^ *"errors": \([0-9]*\).*/\1/p' "$data/report.json" 2>/dev/null | head -1)
    echo "Result: played ${scenes:-nothing}; ${coins:-0} coins; ${errors:-?} errors"
    exit "$status"
else
    exec "$runner" "$@"
fi
