#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: once in an
# ordinary build (and checks the Debian package made from it) and once with
# AddressSanitizer and UndefinedBehaviorSanitizer; then a
# bounded libFuzzer run of each fuzz target from its committed seeds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cd "$root"
# Every C++ file of the tree in the tree's .clang-format form.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

for preset in default sanitize; do
    "$root/scripts/build.sh" "$preset"
    ctest --preset "$preset" -j "$(nproc)"
done
# The Debian package of the ordinary build, checked and started unpacked.
"$root/scripts/package-check.sh" "$root/build"

FUZZ_NO_SETUP=1 "$root/scripts/fuzz.sh" "${TALLIMER_FUZZ_SECONDS:-25}"
