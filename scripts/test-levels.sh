#!/usr/bin/env bash
# The level scenes, their baked navigation meshes and their bots' scripts are written by their
# generators (scripts/make-levels.sh), the sounds by tools/make_sounds.py: fails when a file in
# content/ no longer matches what they give (edit the generator, then run it). PRESET: the build
# whose baker checks the meshes (default: default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/make-levels.sh --check "${1:-default}"
tools/make_sounds.py --check
