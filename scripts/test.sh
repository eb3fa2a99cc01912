#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/build.sh "$preset"
scripts/test-levels.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
scripts/test-player.sh "$preset"
# The fuzzers build apart (the "fuzz" preset); once is enough, with the default tests.
if [ "$preset" = default ]; then scripts/test-fuzz.sh; fi
# The web page in headless Chromium (installs the web toolchain); once, with the default tests.
if [ "$preset" = default ] && [ "${THRONE_SKIP_WEB:-0}" != 1 ]; then scripts/test-web.sh; fi
