# A private Wayland desktop for the program on Qt's Wayland platform: a session bus, the
# accessibility bus and one of two headless compositors. Sourced by e2e/run.sh.
# The buses, the logs and the way everything is stopped again (by process id) are those of
# the X11 session, e2e/session.sh.
#
# - weston (its headless backend draws into memory, so screenshots show the windows). It
#   has no seat: no keyboard or pointer, no window is ever active, no key or click can be
#   sent. It offers no activation protocol either.
# - mutter, GNOME's compositor, headless: new windows are activated as on a GNOME desktop,
#   and it offers the activation protocol (xdg-activation). Its seat has no devices either.
#
# The tests act through the accessibility bus (the buttons' "Press" action), as a screen
# reader or a voice control does.

# shellcheck source=../session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../session.sh"

wayland_session_start_weston() {
    export WAYLAND_DISPLAY=tallimer-e2e-$$
    # --no-config: no weston.ini of the machine's; --idle-time=0: the output never blanks
    # (a blanked output sends no frame callbacks, and the windows would stop drawing);
    # --debug: lets weston-screenshooter take a picture of the output.
    session_spawn weston weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
        --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config --debug
    session_wait_for "the Wayland compositor" 20 weston-info
}

wayland_session_start_mutter() {
    export WAYLAND_DISPLAY=tallimer-e2e-$$
    # It needs the session bus, and finds the rest of a GNOME session missing (it says so
    # in its log, and goes on).
    session_spawn mutter mutter --headless --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
        --virtual-monitor 1280x1024
    session_wait_for "the Wayland compositor" 30 weston-info
}

wayland_session_start() { # weston|mutter
    local compositor=$1
    session_work=$(mktemp -d /tmp/tallimer-e2e-wayland.XXXXXX)
    mkdir -p "$session_work/log" "$session_work/home" "$session_work/run"
    # The compositor and Qt both want the runtime folder to be the user's alone.
    chmod 0700 "$session_work/run"
    export HOME=$session_work/home XDG_RUNTIME_DIR=$session_work/run
    export XDG_CONFIG_HOME=$session_work/home/.config XDG_CACHE_HOME=$session_work/home/.cache
    # Nothing of an X desktop: the program must not fall back to one.
    unset DISPLAY SESSION_MANAGER XAUTHORITY XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
    export E2E_LOG_DIR=$session_work/log E2E_SHOT_DIR=$session_work E2E_COMPOSITOR=$compositor
    session_start_buses || return
    case $compositor in
        weston) wayland_session_start_weston ;;
        mutter) wayland_session_start_mutter ;;
        *) session_log "no such compositor: $compositor"; return 1 ;;
    esac
}
