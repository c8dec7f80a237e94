#!/usr/bin/env bash
# run.sh x11|wayland [-b BUILD_DIR] [-c weston|mutter] [TEST...]: the one runner of both
# end-to-end suites, behind scripts/e2e.sh (x11) and scripts/e2e-wayland.sh (wayland).
# Installs what is missing, builds BUILD_DIR (default build-e2e) if it has no program yet,
# starts the private desktop (e2e/session.sh, or e2e/wayland/session.sh under the
# compositor -c, weston by default), and runs the unittest modules, classes or methods
# TEST of the suite's folder (default: all of them). The X11 suite prints: as root it runs
# under the tests' private print server (scripts/cups-test-server.sh); without root the
# printing test is skipped. E2E_KEEP=1 keeps the session's folder (logs, printed PDFs,
# screenshots); E2E_RUN=SCRIPT.py runs that Python script in the session instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() {
    echo "usage: $0 x11|wayland [-b BUILD_DIR] [-c weston|mutter] [TEST...]" >&2
    exit 2
}

desktop=${1:-}
[[ $desktop == x11 || $desktop == wayland ]] || usage
shift
build=$root/build-e2e
compositor=weston
while (($#)); do
    case $1 in
        -b) (($# >= 2)) || usage; build=$(realpath -m "$2"); shift 2 ;;
        -c)
            if (($# < 2)) || [[ $desktop != wayland ]]; then usage; fi
            compositor=$2
            shift 2
            ;;
        *) break ;;
    esac
done

# shellcheck source=programs.sh
source "$root/e2e/programs.sh"
e2e_prepare_programs "$build"

if [[ $desktop == x11 && -z "${TALLIMER_TEST_PDF_DIR:-}" ]]; then
    if ((EUID == 0)); then
        # The same run again, under the print server; everything is built by now.
        exec env E2E_NO_SETUP=1 "$root/scripts/cups-test-server.sh" -- "$root/e2e/run.sh" x11 -b "$build" "$@"
    fi
    echo "e2e: the private print server needs root: the printing test is skipped" >&2
fi

case $desktop in
    x11)
        # shellcheck source=session.sh
        source "$root/e2e/session.sh"
        e2e_trap_session_end
        session_start
        suite=$root/e2e
        platform=xcb
        ;;
    wayland)
        # shellcheck source=wayland/session.sh
        source "$root/e2e/wayland/session.sh"
        e2e_trap_session_end
        wayland_session_start "$compositor"
        suite=$root/e2e/wayland
        platform=wayland
        ;;
esac

# The regional settings that the expected texts are written for.
export LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=$platform QT_FONT_DPI=96 QT_SCALE_FACTOR=1

cd "$suite"
python=(/usr/bin/python3 -W ignore::DeprecationWarning)
if [[ -n "${E2E_RUN:-}" ]]; then
    "${python[@]}" "$E2E_RUN"
elif (($#)); then
    "${python[@]}" -m unittest -v "$@"
else
    "${python[@]}" -m unittest discover -v -s "$suite" -p 'test_*.py'
fi
