#!/usr/bin/env bash
# Builds everything and runs the headless runner; extra arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
exec build/default/app/runner/throne_runner "$@"
