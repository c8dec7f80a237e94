#!/usr/bin/env bash
# loader_layouts.sh BUILD_DIR PROBE MODULE [CMAKE]: the details module (MODULE, its path
# relative to the prefix, as installed and in the build tree) is found relative to the
# program's folder in the build tree and in an install under a prefix other than the
# configured one; without it the loader says so and the program goes on.
set -u
build=$(cd "$1" && pwd)
probe=$2
module=$3
cmake=${4:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
fail=0

expect() {  # expect NAME WANTED-EXIT WANTED-LINE PROGRAM: a line that is WANTED-LINE, or starts with it when it ends in "…"
    local name=$1 wanted=$2 line=$3 program=$4 out rc found
    out=$(cd "$tmp" && "$program" 2>&1)
    rc=$?
    if [[ "$line" == *… ]]; then
        found=$(grep -F -- "${line%…}" <<<"$out" | grep -c "^${line%…}" || true)
    else
        found=$(grep -cxF -- "$line" <<<"$out" || true)
    fi
    if [[ $rc -ne $wanted || $found -eq 0 ]]; then
        echo "FAIL $name: exit code $rc (expected $wanted), expected the line \"$line\" in:"; printf '%s\n' "$out"; fail=1
    else
        echo "ok   $name"
    fi
}

expect "build tree" 0 "window Comparison Details — Tallimer" "$probe"
expect "build tree module" 0 "module $(cd "$build/$(dirname "$module")" && pwd -P)/$(basename "$module")" "$probe"

if ! "$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    exit 1
fi
[[ -f "$tmp/prefix/$module" ]] || { echo "FAIL the install has no module"; exit 1; }
cp "$probe" "$tmp/prefix/bin/details_probe"
expect "relocated install" 0 "window Comparison Details — Tallimer" "$tmp/prefix/bin/details_probe"
expect "relocated install module" 0 "module $tmp/prefix/$module" "$tmp/prefix/bin/details_probe"

# Without it, the error box names the file (Qt adds what the system said) and no window opens.
rm "$tmp/prefix/$module"
expect "missing module" 1 \
    "box Tallimer: The comparison details cannot be shown: Cannot load library $tmp/prefix/$module: …" \
    "$tmp/prefix/bin/details_probe"
exit $fail
