#!/usr/bin/env bash
# Builds everything and opens the desktop player on the product; arguments go to the player
# (the runner's options where they apply: --scene, --data-dir, --ads, --screen WxH, --script, ...,
# and the player's own: --touch, --frames N --screenshot FILE.png, --hidden). --help lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
player=build/default/app/player/throne_player
if [ ! -x "$player" ]; then
    echo "play.sh: the player was not built (its libraries are missing: see scripts/install-deps.sh)" >&2
    exit 1
fi
exec "$player" "$@"
