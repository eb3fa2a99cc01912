#!/usr/bin/env bash
# The level scenes, their baked navigation meshes and their bots' scripts are written by their
# generators (scripts/make-levels.sh): fails when a file in content/ no longer matches what they
# give (edit the generator, then run scripts/make-levels.sh). PRESET: the build whose baker checks
# the meshes (default: default).
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/make-levels.sh --check "${1:-default}"
