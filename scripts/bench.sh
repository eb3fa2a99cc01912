#!/usr/bin/env bash
# Builds, runs every benchmark of bench/ and prints each figure beside its target.
#   scripts/bench.sh              all figures (about two minutes)
#   BENCH_MIN_TIME=2 scripts/bench.sh   longer runs, steadier figures on a busy machine
#   BENCH_LEVEL_ROUNDS=9 scripts/bench.sh   more rounds of the level frames and floors (5)
# Ratios are taken from CPU time of benchmarks run one right after the other (for the levels, the
# median over the rounds); the raw results of each program are kept in
# build/default/bench/results/NAME.csv.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default >/dev/null
bench=build/default/bench
results="$bench/results"
mkdir -p "$results"
rm -f "$results"/*.csv
min_time="${BENCH_MIN_TIME:-0.5}"
# The level frames and their floors are measured in this many rounds, each a level's frame then
# its floors; a level's ratio is the median of its rounds' ratios (a busy machine drifts).
level_rounds="${BENCH_LEVEL_ROUNDS:-5}"

# One process per benchmark, in the order each program lists them (a level's frame, then its
# floor): the CSV output needs the same counters in every row.
for source in bench/*_bench.cpp; do
    name=$(basename "$source" .cpp)
    program="$bench/$name"
    echo "running $name ..." >&2
    : >"$results/$name.csv"
    rounds=1
    if [ "$name" = level_frame_bench ]; then rounds="$level_rounds"; fi
    for round in $(seq "$rounds"); do
        for test in $("$program" --benchmark_list_tests 2>/dev/null); do
            "$program" --benchmark_format=csv --benchmark_min_time="$min_time" --benchmark_filter="^$test\$" \
                2>/dev/null >>"$results/$name.csv" || echo "$name $test failed" >&2
        done
    done
done

# Every row of every program as: program name cpu_time unit counter=value...
rows() {
    for file in "$results"/*.csv; do
        awk -F, -v program="$(basename "$file" .csv)" '
            /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[i] = $i }; next }
            /^"/ {
                gsub(/"/, "")
                if ($9 == "true") { gsub(/ /, "_", $10); print program " " $1 " 0 - error=" $10; next }
                line = program " " $1 " " $4 " " $5
                for (i = 11; i <= NF; i++) if ($i != "") line = line " " column[i] "=" $i
                print line
            }' "$file"
    done
}

rows | awk '
    function counter(key,   i, kv) {
        for (i = 5; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) return kv[2] }
        return ""
    }
    function show(figure, measured, target, ratio) {
        printf "%-46s %14s %16s %8s\n", figure, measured, target, ratio
    }
    function ratio(value, target) { return target > 0 ? sprintf("%.2f", value / target) : "-" }
    BEGIN { show("figure", "measured", "target", "ratio"); show("------", "--------", "------", "-----") }
    {
        program = $1; name = $2; time = $3; unit = $4
        if (counter("error") != "") { why = counter("error"); gsub(/_/, " ", why); print program ": " name ": not measured: " why; next }
        level = name; sub(/.*level:/, "", level)
        if (name ~ /^BM_LevelFrame\//) {
            frame[level, ++frames[level]] = time
            allocs = counter("allocs/frame") + 0
            if (!(level in frameAllocs) || allocs > frameAllocs[level]) frameAllocs[level] = allocs
        }
        else if (name ~ /^BM_LevelFloor\//) floor[level, ++floors[level]] = time
        else if (name ~ /^BM_LevelFloorMotion\//) floorMotion[level, ++floorsMotion[level]] = time
        else if (name ~ /^BM_LevelFloorWithQueries\//) floorQueries[level, ++floorsQueries[level]] = time
        else if (name ~ /^BM_LevelLoad\//) {
            show("level load, Level " level, sprintf("%.2f %s", time, unit), "<= 15 ms", unit == "ms" ? ratio(time, 15) : "-")
            if (counter("warnings/load") + 0 > 0) show("  (its baked navigation mesh is not used)", "", "", "")
        }
        else if (name ~ /^BM_MenuFrame/) {
            show("menu frame", sprintf("%.2f %s", time, unit), "", "")
            show("  its heap allocations a frame", sprintf("%.3f", counter("allocs/frame")), "0", "")
        }
        else if (name == "BM_SleepingBoxes/engine") sleepingEngine = time
        else if (name == "BM_SleepingBoxes/bullet") {
            show("1,000 sleeping boxes, Bullet directly", sprintf("%.1f %s", time, unit), "", "")
            if (sleepingEngine != "") show("  stepped by the engine, beside it", sprintf("%.2f (%.1f %s)", sleepingEngine / time, sleepingEngine, unit), "<= 1.15", ratio(sleepingEngine / time, 1.15))
        }
        else if (name == "BM_RunnerStart/menu") show("runner start to first menu frame", sprintf("%.2f %s", time, unit), "<= 5 ms", unit == "ms" ? ratio(time, 5) : "-")
        else if (name == "BM_RunnerStart/splash") show("runner start to first splash frame", sprintf("%.2f %s", time, unit), "", "")
        else if (name ~ /^BM_DestroyObjects\/200000/) show("destroying 200,000 objects", sprintf("%.1f %s", time, unit), "< 200 ms", unit == "ms" ? ratio(time, 200) : "-")
        else if (name ~ /^BM_DestroyDrawnSolids\/200000/) {
            show("destroying 200,000 drawn solids", sprintf("%.1f %s", time, unit), "< 200 ms", unit == "ms" ? ratio(time, 200) : "-")
            show("  the heap blocks each holds", sprintf("%.1f", counter("blocks/object")), "", "")
        }
        else if (name ~ /^BM_GetInt$/) show("preference read (known key)", sprintf("%.3f %s", time, unit), "no SQLite work", "")
        else if (name ~ /^BM_GetIntUnwritten$/) show("preference read (unwritten key)", sprintf("%.3f %s", time, unit), "no SQLite work", "")
        else if (name ~ /^BM_SetInt$/) show("preference write (committed)", sprintf("%.1f %s", time, unit), "", "")
        else if (program == "frame_bench") {
            allocs = counter("allocs_per_frame"); if (allocs == "") allocs = counter("allocs/frame")
            if (name ~ /1000([^0-9]|$)/ && unit == "us") show("engine frame, " name, sprintf("%.1f us", time), "<= 10 us", ratio(time, 10))
            else show("engine frame, " name, sprintf("%.1f %s", time, unit), "", "")
            if (allocs != "") show("  its heap allocations a frame", sprintf("%.3f", allocs), "0", "")
        }
        else show(program ": " name, sprintf("%.2f %s", time, unit), "", "")
    }
    # The median of values[1..n] (sorted in place).
    function median(values, n,   i, j, v) {
        for (i = 2; i <= n; i++) {
            v = values[i]
            for (j = i - 1; j >= 1 && values[j] > v; j--) values[j + 1] = values[j]
            values[j + 1] = v
        }
        return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    # The median over the rounds of a level of one series, or of its ratio to another.
    function medianOf(series, level, count,   k, values) {
        for (k = 1; k <= count; k++) values[k] = series[level, k]
        return median(values, count)
    }
    function medianRatio(top, bottom, level, count,   k, values) {
        for (k = 1; k <= count; k++) values[k] = top[level, k] / bottom[level, k]
        return median(values, count)
    }
    END {
        for (level = 1; level <= 6; level++) {
            nm = frames[level] < floorsMotion[level] ? frames[level] : floorsMotion[level]
            if (nm >= 1) {
                r = medianRatio(frame, floorMotion, level, nm)
                rounds = nm > 1 ? sprintf(", median of %d", nm) : ""
                show("level frame / motion floor, Level " level, sprintf("%.2f (%.1f/%.1f%s)", r, medianOf(frame, level, nm), medianOf(floorMotion, level, nm), rounds), "<= 1.10", ratio(r, 1.10))
            }
            n = frames[level] < floors[level] ? frames[level] : floors[level]
            if (n >= 1)
                show("  beside the floor re-aiming every frame", sprintf("%.2f (%.1f)", medianRatio(frame, floor, level, n), medianOf(floor, level, n)), "", "")
            if (nm < 1 && n < 1) continue
            nq = frames[level] < floorsQueries[level] ? frames[level] : floorsQueries[level]
            if (nq >= 1)
                show("  beside the floor with the player queries", sprintf("%.2f (%.1f)", medianRatio(frame, floorQueries, level, nq), medianOf(floorQueries, level, nq)), "", "")
            show("  its heap allocations a frame", sprintf("%.4f", frameAllocs[level]), "0", "")
        }
    }'
