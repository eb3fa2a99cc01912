#!/usr/bin/env bash
# A short fuzzing run (30 s per harness, all at once) as part of the tests; skipped without clang.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++-14 >/dev/null; then
  echo "test-fuzz: clang++-14 is not installed; fuzzing skipped"
  exit 0
fi
scripts/fuzz.sh "${THRONE_FUZZ_SECONDS:-30}"
