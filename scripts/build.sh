#!/usr/bin/env bash
# Installs what is missing, then configures and builds the given preset (default: "default") with
# THRONE_JOBS parallel jobs (default: the machine's processors).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
jobs="${THRONE_JOBS:-$(nproc)}"
case "$jobs" in
    ''|*[!0-9]*|0) echo "build.sh: THRONE_JOBS must be a positive number of jobs, not '$jobs'" >&2; exit 2 ;;
esac
cmake --build --preset "$preset" -j "$jobs"
