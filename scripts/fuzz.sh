#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, and runs each for SECONDS (default 25) from
# the committed seeds in fuzz/corpus and the saved crashes in fuzz/regressions.
#   scripts/fuzz.sh            # the bounded run of the test command
#   scripts/fuzz.sh 3600       # a long run: an hour per target
# A crash leaves its input in build-fuzz/fuzz/crashes/; copy it into
# fuzz/regressions/<target>/ so that every later build replays it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-25}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
[[ -n "${FUZZ_NO_SETUP:-}" ]] || "$root/scripts/setup.sh"

# A build folder made from the fuzz folder alone (as it once was) is configured afresh.
fresh=()
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
    fresh=(--fresh)
fi
# The whole tree, so that the targets fuzz the project's own libraries as they are built;
# only the fuzz targets and what they link are compiled.
cmake "${fresh[@]}" -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DTALLIMER_FUZZ=ON -DTALLIMER_SANITIZE=ON -DTALLIMER_BENCHMARKS=OFF \
    -DTALLIMER_FUZZ_SECONDS="$seconds" >/dev/null
targets=(fuzz_parse_number fuzz_reformat_field_text fuzz_format_money fuzz_mask_model
         fuzz_help_document fuzz_help_protocol fuzz_locale_text)
cmake --build "$build" -j2 --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ctest --output-on-failure -L fuzz -j2)
