#!/usr/bin/env bash
# Builds the game's web page and serves it on 127.0.0.1, printing its address (default port 8080;
# scripts/web.sh PORT for another, 0 for any free one). Stop with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
exec node app/player/web/serve.mjs build/web "${1:-8080}"
