#!/usr/bin/env bash
# Builds, then bakes the navigation mesh of every scene of content/BuildList.json that has
# navigation geometry into the file beside it (content/Level 1.navmesh, ...). Run it after changing
# a level's geometry; a level whose bake is missing or out of date still plays, building its mesh
# at load with a warning. Extra arguments go to the baker: --check only reports, --content DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default >/dev/null
exec build/default/app/navbake/throne_navbake "$@"
