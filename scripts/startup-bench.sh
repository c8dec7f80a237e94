#!/usr/bin/env bash
# startup-bench.sh [-b BUILD_DIR] [-n PAIRS] [-c COUNTS] [-o OUTDIR]: the program's start-up
# under Xvfb against a bare Qt window with as many widgets built the same way (bench/startup),
# run alternately by the project's start-up meter (bench/startmeter) in one run:
#   instructions from exec to the first picture put to the X server, under callgrind (the
#     meter's preload library ends each counted run there; COUNTS runs each, default 1: the
#     count repeats to a few hundredths of a per cent);
#   processor time to that first picture, the median of the per-pair ratios over PAIRS
#     alternating pairs (default 41);
#   peak resident memory (from wait4), the median of the per-pair ratios.
# Prints the three ratios program/bare window; absolute times on a shared machine are not
# comparable between runs, the ratios are. Targets: instructions within 1.15 times the bare
# window, processor time within 1.02 times, peak memory within 1.03 times.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-e2e
runs=41
counts=1
out=
while getopts "b:n:c:o:" opt; do
    case $opt in
    b) build=$(realpath -m "$OPTARG") ;;
    n) runs=$OPTARG ;;
    c) counts=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ -n "${BENCH_NO_SETUP:-}" ]] || "$root/scripts/setup.sh"

# The program, the bare window (same compiler, build type and shared flags) and the meter.
if [[ ! -x "$build/bin/tallimer" ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j2 --target tallimer
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake -S "$root/bench/startup" -B "$build/startup-bare" -DCMAKE_BUILD_TYPE="${type:-RelWithDebInfo}" \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build/startup-bare" -j2 --target tallimer_bare_window
cmake -S "$root/bench/startmeter" -B "$build/startmeter" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build/startmeter" -j2 --target tallimer_startmeter tallimer_firstpaint

out=${out:-$build/startup-bench}
mkdir -p "$out"
export LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
"$build/startmeter/bin/startmeter" -n "$runs" -c "$counts" -F "$build/startmeter/lib/firstpaint.so" \
    -a tallimer -b bare-qt -o "$out/runs.tsv" -L "$out/programs.log" \
    "$build/bin/tallimer" --vs "$build/startup-bare/bin/tallimer_bare_window" | tee "$out/summary.txt"

ratio() { awk -v what="$1" '$1 == "ratio" && $2 == what { print $3 }' "$out/summary.txt"; }
instructions=$(ratio instructions)
cpu=$(ratio cpu)
memory=$(awk '$1 == "pair" && $3 == "paint" { print $7 }' "$out/summary.txt")
[[ -n "${instructions:-}" && -n "${cpu:-}" && -n "${memory:-}" ]] ||
    { echo "startup-bench: the meter gave no ratios" >&2; exit 1; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "within" : "OVER") }'; }
echo
echo "instructions to the first paint, tallimer / bare Qt window:   $instructions (target 1.15: $(verdict "$instructions" 1.15))"
echo "processor time to the first paint, tallimer / bare Qt window: $cpu (target 1.02: $(verdict "$cpu" 1.02))"
echo "peak memory, tallimer / bare Qt window:                       $memory (target 1.03: $(verdict "$memory" 1.03))"
echo "runs in $out"
