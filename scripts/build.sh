#!/usr/bin/env bash
# build.sh DIR [cmake options...] [--target NAME...]: configures the project into DIR and
# builds it, all of it or the named targets.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$1; shift
options=()
while (($#)) && [[ $1 != --target ]]; do options+=("$1"); shift; done
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "$@"
