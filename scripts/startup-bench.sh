#!/usr/bin/env bash
# startup-bench.sh [-b BUILD_DIR] [-n ROUNDS] [-c COUNTS] [-o OUTDIR]: the program's start-up
# under Xvfb against two plain Qt windows of bench/startup, run in turn by the project's
# start-up meter (bench/startmeter) in one run:
#   the bare window: as many widgets of the same kinds at the same places, in Qt's default
#     font with short captions (what Qt alone costs for such a window);
#   the same-fonts window: the same controls in the form's fonts with its captions, set up
#     as the form sets them, whose first picture is the program's (checked here, pixel for
#     pixel; what the program costs above it is its own work).
# For each: instructions from exec to the first picture put to the X server, under callgrind
# (the meter's preload library ends each counted run there; COUNTS runs each, default 1: the
# count repeats to a few hundredths of a per cent); processor time to that first picture,
# the median of the per-round ratios over ROUNDS rounds (default 41); peak resident memory
# (from wait4), the median of the per-round ratios. Prints the ratios of the program to
# each window; absolute times on a shared machine are not comparable between runs, the
# ratios are. Targets against the bare window: instructions within 1.15 times, processor
# time within 1.02 times, peak memory within 1.03 times; against the same-fonts window:
# instructions within 1.02 times, processor time and peak memory within 1.01 times.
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
cmake --build "$build" -j2 --target tallimer tallimer_render_window
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake -S "$root/bench/startup" -B "$build/startup-bare" -DCMAKE_BUILD_TYPE="${type:-RelWithDebInfo}" \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build/startup-bare" -j2 --target tallimer_bare_window tallimer_same_fonts_window
cmake -S "$root/bench/startmeter" -B "$build/startmeter" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build/startmeter" -j2 --target tallimer_startmeter tallimer_firstpaint

out=${out:-$build/startup-bench}
mkdir -p "$out"
export LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
bare=$build/startup-bare/bin/tallimer_bare_window
same=$build/startup-bare/bin/tallimer_same_fonts_window

# The same-fonts window draws the program's first picture, or it is no floor for it: both
# pictures taken on a private Xvfb of the meter's screen size, compared pixel for pixel.
compare_pictures() {
    local fifo=$out/xvfb.fifo xvfb display
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    local status=0
    DISPLAY=:$display QT_QPA_PLATFORM=xcb "$build/app/tallimer_render_window" "$out/tallimer" >/dev/null 2>&1 &&
        DISPLAY=:$display QT_QPA_PLATFORM=xcb "$same" --picture "$out/same-fonts.png" 2>/dev/null || status=1
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    ((status == 0)) || { echo "startup-bench: a window was not drawn" >&2; exit 1; }
    printf 'same-fonts window against the program'"'"'s first picture: '
    "$build/app/tallimer_render_window" --compare "$out/same-fonts.png" "$out/tallimer-open.png" ||
        { echo "startup-bench: the same-fonts window no longer draws the program's picture" >&2; exit 1; }
}
compare_pictures | tee "$out/picture.txt"

"$build/startmeter/bin/startmeter" -n "$runs" -c "$counts" -F "$build/startmeter/lib/firstpaint.so" \
    -a tallimer -b bare-qt -b same-fonts -o "$out/runs.tsv" -L "$out/programs.log" \
    "$build/bin/tallimer" --vs "$bare" --vs "$same" | tee "$out/summary.txt"

ratio() { awk -v who="$1" -v what="$2" '$1 == "ratio" && $2 == who && $3 == what { print $4 }' "$out/summary.txt"; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "within" : "OVER") }'; }
report() { # LABEL NAME INSTRUCTIONS_TARGET CPU_TARGET MEMORY_TARGET
    local instructions cpu memory
    instructions=$(ratio "$1" instructions)
    cpu=$(ratio "$1" cpu)
    memory=$(ratio "$1" peak)
    [[ -n "${instructions:-}" && -n "${cpu:-}" && -n "${memory:-}" ]] ||
        { echo "startup-bench: the meter gave no ratios against $2" >&2; exit 1; }
    printf '%-56s %s (target %s: %s)\n' "instructions to the first paint, tallimer / $2:" "$instructions" "$3" \
        "$(verdict "$instructions" "$3")"
    printf '%-56s %s (target %s: %s)\n' "processor time to the first paint, tallimer / $2:" "$cpu" "$4" \
        "$(verdict "$cpu" "$4")"
    printf '%-56s %s (target %s: %s)\n' "peak memory, tallimer / $2:" "$memory" "$5" "$(verdict "$memory" "$5")"
}
echo
report bare-qt "bare Qt window" 1.15 1.02 1.03
report same-fonts "same-fonts window" 1.02 1.01 1.01
echo "runs in $out"
