#!/usr/bin/env bash
# Benchmarks the player's rendered level frame at 1280x720 on a virtual screen with Mesa's
# software OpenGL (llvmpipe): fps, and the shares of the game frame and of the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" build/default/bench/player_frame_bench "$@"
