#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the "fuzz" preset, clang) and runs each for SECONDS (default
# 600), all at once, seeded from content/ (scene, asset, template, script and nav mesh files) and fuzz/seeds/. Inputs found are kept in
# build/fuzz/corpus/<harness>/, a crashing or hanging input in build/fuzz/artifacts/. Exits with 1
# when a harness crashed or hung (its log is printed), else prints how many inputs each ran.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
declare -A seeds=(
  [SceneFile_fuzz]="content/*.scene.json tests/fixtures/*.scene.json"
  [ResourceFile_fuzz]="content/*.asset.json content/*.template.json content/Ads/*.asset.json content/Ads/*/*.asset.json content/Ads/*/*/*.asset.json"
  [SavedRecord_fuzz]="fuzz/seeds/SavedRecord/*"
  [RunnerScript_fuzz]="content/scripts/*.json fuzz/seeds/RunnerScript/*"
  [NavMesh_fuzz]="content/*.navmesh fuzz/seeds/NavMesh/*"
)
# The JSON readers share a dictionary; the nav mesh files are binary.
declare -A dicts=([NavMesh_fuzz]=fuzz/navmesh.dict)
pids=()
for harness in "${!seeds[@]}"; do
  corpus="$out/corpus/$harness"
  mkdir -p "$corpus"
  # Inputs that once broke a reader are seeds of every harness.
  # shellcheck disable=SC2086  # the patterns are meant to expand
  for seed in ${seeds[$harness]} fuzz/seeds/regressions/*; do [ -f "$seed" ] && cp "$seed" "$corpus/"; done
  dict="${dicts[$harness]:-fuzz/json.dict}"
  # A hang is an input that takes over 10 s; the memory limit leaves room for four at once.
  "$out/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$out/artifacts/$harness-" "$corpus" >"$out/logs/$harness.log" 2>&1 &
  pids+=("$!:$harness")
done
failed=0
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"
  harness="${entry#*:}"
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$harness.log" | grep -o '[0-9]*$' || echo "?")
    echo "$harness: $runs inputs in $seconds s, no crash or hang"
  else
    failed=1
    echo "$harness: FAILED (log: $out/logs/$harness.log)"
    tail -n 60 "$out/logs/$harness.log"
  fi
done
exit "$failed"
