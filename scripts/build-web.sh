#!/usr/bin/env bash
# Builds the web page (the "web" preset): build/web/throne.html + .js + .wasm + .data. Installs the
# browser build's toolchain and libraries first (scripts/install-web-deps.sh). THRONE_JOBS parallel
# jobs (default: the machine's processors).
set -euo pipefail
cd "$(dirname "$0")/.."
THRONE_WEB_DEPS=$(scripts/install-web-deps.sh)
export THRONE_WEB_DEPS
# Debian's own nodejs finds emscripten's acorn in /usr/share/nodejs; another build of node is told.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --preset web -DTHRONE_WEB_DEPS="$THRONE_WEB_DEPS" >/dev/null
jobs="${THRONE_JOBS:-$(nproc)}"
case "$jobs" in
    ''|*[!0-9]*|0) echo "build-web.sh: THRONE_JOBS must be a positive number of jobs, not '$jobs'" >&2; exit 2 ;;
esac
cmake --build --preset web -j "$jobs"
