#!/usr/bin/env bash
# package-check.sh [BUILD_DIR]: builds the Debian package from a built tree (default
# build/) and checks it as a user would meet it: lintian reports no error and no warning; the package
# holds the programs, the details window's module, the help file, the desktop entry, the
# metadata, the icons and the licence, and its dependencies name Qt, Qt Charts and the
# fonts; the unpacked programs and the module have no run path; the unpacked module is
# found and loaded from beside the unpacked programs; the desktop entry and the software-centre metadata pass their validators in the
# unpacked tree; and, unpacked into a temporary folder, the help viewer finds its help file
# and the program, started under a private Xvfb, opens the viewer from beside itself on F1.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tmp=$(mktemp -d)
# shellcheck source=x-desktop.sh
source "$root/scripts/x-desktop.sh"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    xdesktop_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
fail=0
ok() { echo "ok   $*"; }
bad() { echo "FAIL $*"; fail=1; }

# The package, made afresh.
rm -f "$build"/package/tallimer_*.deb
(cd "$build" && cpack -G DEB >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$build"/package/tallimer_*_amd64.deb)
ok "built $deb"

if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1; then
    ok "lintian: no error, no warning"
else
    bad "lintian:"
fi
grep -v 'running with root privileges' "$tmp/lintian.log" || true

depends=$(dpkg-deb -f "$deb" Depends)
for wanted in fonts-liberation libqt6widgets6 libqt6charts6 libcups2; do
    [[ ", $depends," == *", $wanted"[\ ,]* ]] && ok "depends on $wanted" || bad "Depends lacks $wanted: $depends"
done

tree=$tmp/unpacked
dpkg-deb -x "$deb" "$tree"
id=$(basename "$(ls "$tree"/usr/share/metainfo/*.metainfo.xml)" .metainfo.xml)
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
module=usr/$libdir/tallimer/modules/tallimer-details.so  # details/CMakeLists.txt
for file in usr/bin/tallimer usr/bin/tallimer-help "$module" usr/share/tallimer/Roth.hlp \
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
    usr/share/icons/hicolor/48x48/apps/tallimer.png usr/share/icons/hicolor/256x256/apps/tallimer.png \
    usr/share/doc/tallimer/copyright; do
    [[ -s "$tree/$file" ]] && ok "holds /$file" || bad "the package has no /$file"
done
for program in usr/bin/tallimer usr/bin/tallimer-help "$module"; do
    if readelf -d "$tree/$program" | grep -qE '\((RPATH|RUNPATH)\)'; then
        bad "$program has a run path: $(readelf -d "$tree/$program" | grep -E 'RPATH|RUNPATH')"
    else
        ok "$program has no run path"
    fi
done

# The unpacked module is what a program beside the unpacked ones finds and loads: the
# details window's probe (built with the tests), placed there for the check, opens it.
probe=$build/tests/details_probe
if [[ -x "$probe" ]]; then
    cp "$probe" "$tree/usr/bin/details_probe"
    if out=$(cd "$tmp" && QT_QPA_PLATFORM=offscreen "$tree/usr/bin/details_probe" 2>&1) \
        && grep -qxF "module $tree/$module" <<<"$out" && grep -qxF "window Comparison Details — Tallimer" <<<"$out"; then
        ok "the unpacked module loads and opens the details window"
    else
        bad "the unpacked module did not open the details window:"; printf '%s\n' "$out"
    fi
    rm "$tree/usr/bin/details_probe"
else
    bad "no $probe to load the unpacked module with (build the tests)"
fi

if out=$(desktop-file-validate "$tree/usr/share/applications/$id.desktop" 2>&1) && [[ -z "$out" ]]; then
    ok "desktop-file-validate"
else
    bad "desktop-file-validate:"; printf '%s\n' "$out"
fi
if out=$(appstreamcli validate-tree --no-net --strict "$tree" 2>&1); then
    ok "appstreamcli validate-tree"
else
    bad "appstreamcli validate-tree:"; printf '%s\n' "$out"
fi

# The unpacked viewer finds its help file relative to itself, from any working folder.
mkdir -p "$tmp/elsewhere"
if out=$(cd "$tmp/elsewhere" && "$tree/usr/bin/tallimer-help" --check Roth.hlp 2>&1) \
    && [[ "$out" == "$tree/usr/share/tallimer/Roth.hlp: "* ]]; then
    ok "tallimer-help --check Roth.hlp: $out"
else
    bad "tallimer-help --check Roth.hlp: $out"
fi

# The unpacked program under a private X server and window manager: it opens its
# window, and F1 starts the viewer from beside it (its own process, not the build's).
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
mkdir -m 700 "$tmp/runtime" "$tmp/home" "$tmp/x"
export XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
export LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb
if ! xdesktop_start "$tmp/x" 1024x768; then
    bad "the private X desktop did not start"
    tail -n 20 "$tmp"/x/*.log
    exit 1
fi
(cd "$tmp/elsewhere" && exec "$tree/usr/bin/tallimer") >"$tmp/tallimer.log" 2>&1 &
pids+=($!)

window_of() {  # window_of TITLE: the window's id, waiting up to 30 seconds
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
if main=$(window_of "Tallimer by Quorvel Software"); then
    ok "the unpacked program opened its window"
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    # The key goes to the window that has the keyboard: once the server has given it the
    # input focus, the program has its focus-in before the key, in the order the server sent them.
    has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$main" ]]; }
    xdesktop_wait "the keyboard focus in the window" 30 has_focus || bad "the window did not get the keyboard focus"
    xdotool key F1
    if viewer=$(window_of "Tallimer Help"); then
        exe=$(readlink "/proc/$(xdotool getwindowpid "$viewer")/exe")
        if [[ "$exe" == "$tree/usr/bin/tallimer-help" ]]; then
            ok "F1 opened the unpacked viewer ($exe)"
        else
            bad "F1 opened a viewer from $exe, not from the unpacked tree"
        fi
        kill "$(xdotool getwindowpid "$viewer")" 2>/dev/null || true
    else
        bad "F1 opened no help viewer"; cat "$tmp/tallimer.log"
    fi
else
    bad "the unpacked program opened no window"; cat "$tmp/tallimer.log"
fi

exit $fail
