#!/usr/bin/env bash
# The web page's test: builds the page, serves it on 127.0.0.1 and plays it in headless Chromium
# (tests/web/page_test.mjs): splash to menu, coins kept across a reload, level 1 from the menu and
# its picture, touch controls, a reward's coins kept by a reload or a closed tab at once after the
# write; and the WebAssembly runner plays the tour under node. Pictures and timings go to build/web-test/. scripts/test.sh calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
# The page is driven with Playwright's library on Debian's chromium; it downloads no browser.
playwright="${XDG_CACHE_HOME:-$HOME/.cache}/throne-web/node-playwright-core-1.49.1-pngjs-7.0.0"
if [ ! -f "$playwright/.complete" ]; then
  mkdir -p "$playwright"
  (cd "$playwright" && echo '{"private": true}' >package.json &&
   PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent \
     playwright-core@1.49.1 pngjs@7.0.0 && touch .complete)
fi
mkdir -p build/web-test
# The engine's WebAssembly build under node: the product's tour plays without an error through
# the menu, the reward video and level 1's first moves.
data=$(mktemp -d "${TMPDIR:-/tmp}/throne-web-tour.XXXXXX")
trap 'rm -rf "$data"' EXIT
node --no-experimental-fetch build/web/app/runner/throne_runner.js --frames 1000 \
  --script content/scripts/Tour.json --data-dir "$data" >build/web-test/tour.log 2>&1 ||
  { tail -20 build/web-test/tour.log; echo "web: the tour under node failed"; exit 1; }
echo "web: the tour under node ran: $(tail -n 2 build/web-test/tour.log | tr '\n' ' ')"
THRONE_PLAYWRIGHT="$playwright" CHROMIUM="$(command -v chromium)" \
  node tests/web/page_test.mjs build/web build/web-test
