#!/usr/bin/env bash
# details-bench.sh [-b BUILD_DIR] [-n STEPS]: the details window against the floor of
# bench/detailsfloor (a plain window of the same charts, tables, sentences and fonts), in
# one run, offscreen, each measurement until the window is settled (laid out and painted):
#   instructions under callgrind (repeatable), which collects only inside the benchmark's
#     measured function: the first opening after a window in the main window's place has loaded
#     what the program has loaded by then; STEPS switches of the choice (default 4) over the
#     widest span on each page; STEPS Computes followed, every year, on each page;
#   processor time of the same, from tallimer_details_bench (Google Benchmark).
# Prints each figure beside the floor's and their ratio.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
steps=4
while getopts "b:n:" opt; do
    case $opt in
    b) build=$(realpath -m "$OPTARG") ;;
    n) steps=$OPTARG ;;
    *) exit 2 ;;
    esac
done
bench=$build/bin/tallimer_details_bench
cmake --build "$build" --target tallimer_details_bench >/dev/null
command -v valgrind >/dev/null || { echo "valgrind is needed for the instruction counts" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# Instructions of one measurement: the callgrind total of the measured function.
instructions() {
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Measured*' \
        --callgrind-out-file="$work/cg.out" "$bench" "$@" >/dev/null 2>"$work/cg.err" \
        || { cat "$work/cg.err" >&2; exit 1; }
    sed -n 's/^==[0-9]*== Collected : //p' "$work/cg.err"
}

row() {
    local name=$1 per=$2
    shift 2
    local program floor
    program=$(instructions "${@/WHO/program}")
    floor=$(instructions "${@/WHO/floor}")
    awk -v n="$name" -v p="$program" -v f="$floor" -v s="$per" \
        'BEGIN { printf "%-40s %9.2f M  %9.2f M  %6.3f\n", n, p / s / 1e6, f / s / 1e6, p / f }'
}

echo "instructions                             details      floor        ratio"
row "first opening" 1 --first-open WHO
for page in 0 1 2; do
    row "switch, 99 years, page $page (per switch)" "$steps" --switch WHO "$page" 1 "$steps"
done
for page in 0 1 2; do
    row "follow, every year, page $page (per Compute)" "$steps" --follow WHO "$page" 1 "$steps"
done

echo
echo "processor time (median of 5; floor:1 is the floor)"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_filter='FirstOpen|years99:1|everyYear:1' 2>/dev/null | grep -E 'median|Benchmark'
