#!/usr/bin/env bash
# Runs the desktop player's picture and listening tests under a virtual screen (Xvfb, Mesa's
# llvmpipe; OpenAL Soft's wave-file output for the sound).
# Expects a build of the given preset (default: "default"); scripts/test.sh calls it after ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
player="build/$preset/app/player/throne_player"
if [ ! -x "$player" ]; then
    echo "test-player: no $player (the player's libraries are missing); picture tests not run"
    exit 0
fi
if ! command -v xvfb-run >/dev/null; then
    echo "test-player: xvfb-run is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# Software OpenGL, so that pictures do not depend on a graphics card.
export LIBGL_ALWAYS_SOFTWARE=1
# Under AddressSanitizer: Mesa's driver leaves a few allocations behind when it is unloaded at
# exit, where no suppression can name them (their frames have lost their module by then); the unit
# tests check this code's own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset "$preset" -R '^(Screens/|Levels/)?Player(Pictures|PicturesAtSize|LevelPictures|Input|Listening)\.' -j 3
