#!/usr/bin/env bash
# loader_layouts.sh BUILD_DIR PROBE MODULE [CMAKE]: the details module (MODULE, its path
# relative to the prefix, as installed and in the build tree) is found relative to the
# program's folder in the build tree and in an install under a prefix other than the
# configured one; without it, or with a file in its place that cannot be loaded, the loader
# says so and the program goes on.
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

# A module that cannot be used: the error box names the module and the system's reason, no
# window opens, and the program goes on to its end; a pipe in its place never blocks it (the
# probe is given a minute, far more than it needs, so that a hang fails instead of waiting).
installed=$tmp/prefix/$module
run_probe() { timeout --kill-after=10 60 "$tmp/prefix/bin/details_probe"; }
refused() {  # refused NAME REASON: the box for the module at its installed path
    expect "$1" 1 "box Tallimer: The comparison details cannot be shown: the module \"$installed\" $2." run_probe
}
mv "$installed" "$tmp/module.so"
refused "missing module" "cannot be opened (No such file or directory)"
head -c 4096 "$tmp/module.so" >"$installed"
expect "module cut to 4096 bytes" 1 \
    "box Tallimer: The comparison details cannot be shown: the module \"$installed\" is cut short: it has 4096 bytes, …" \
    run_probe
rm "$installed"
mkfifo "$installed"
refused "named pipe" "is a named pipe, not a regular file"
rm "$installed"
ln -s "$tmp/removed.so" "$installed"
refused "dangling link" "is a symbolic link to \"$tmp/removed.so\", which leads to no file (No such file or directory)"
rm "$installed"
ln -s "$installed" "$installed"
refused "link to itself" "cannot be opened (Too many levels of symbolic links)"
rm "$installed"
# A folder on the way that the user may not enter; root, who may enter any, runs the probe
# as nobody.
cp "$tmp/module.so" "$installed"
folder=$(dirname "$installed")
chmod 755 "$tmp"
chmod 000 "$folder"
if [[ $(id -u) -eq 0 ]]; then
    run_probe() { setpriv --reuid=65534 --regid=65534 --clear-groups timeout --kill-after=10 60 "$tmp/prefix/bin/details_probe"; }
fi
refused "folder that may not be entered" "cannot be opened (Permission denied)"
chmod 755 "$folder"
exit $fail
