#!/usr/bin/env bash
# Writes the levels' content from its generators, in the order each needs the one before: the
# scenes (tools/make_levels.py) and their textures (tools/make_textures.py), their baked
# navigation meshes (the navigation baker of the given build preset, built when missing) and the
# bots' scripts (tools/make_scripts.py).
#
#   scripts/make-levels.sh [--check] [PRESET]
#
# --check writes nothing and fails, naming the files and the command, when one is out of date.
set -euo pipefail
cd "$(dirname "$0")/.."
check=()
preset=default
for arg in "$@"; do
    case "$arg" in
        --check) check=(--check) ;;
        -*) echo "usage: scripts/make-levels.sh [--check] [PRESET]" >&2; exit 2 ;;
        *) preset="$arg" ;;
    esac
done
tools/make_levels.py "${check[@]}"
tools/make_textures.py "${check[@]}"
baker="build/$preset/app/navbake/throne_navbake"
if [ ! -d "build/$preset" ]; then
    scripts/install-deps.sh
    cmake --preset "$preset" >/dev/null
fi
# The baker as the sources stand (nothing to do when it is up to date).
cmake --build --preset "$preset" --target throne_navbake -j "$(nproc)" >/dev/null
if ! "$baker" "${check[@]}"; then
    [ ${#check[@]} -gt 0 ] && echo "out of date: a baked navigation mesh (run scripts/make-levels.sh)"
    exit 1
fi
tools/make_scripts.py "${check[@]}"
