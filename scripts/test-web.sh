#!/usr/bin/env bash
# The web page's test: builds the page, serves it on 127.0.0.1 and plays it in headless Chromium
# (tests/web/page_test.mjs): splash to menu, coins kept across a reload, level 1 from the menu and
# its picture. Pictures and timings go to build/web-test/. scripts/test.sh calls it.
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
THRONE_PLAYWRIGHT="$playwright" CHROMIUM="$(command -v chromium)" \
  node tests/web/page_test.mjs build/web build/web-test
