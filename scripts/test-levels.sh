#!/usr/bin/env bash
# The level scenes and their bots' scripts are written by tools/: fails when a file in content/ no
# longer matches what its generator gives (edit the generator, then run it).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/make_levels.py --check
tools/make_scripts.py --check
