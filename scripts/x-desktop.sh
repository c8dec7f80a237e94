# shellcheck shell=bash
# A private X desktop: an X server of its own (Xvfb, on a display number it picks itself)
# and a window manager (openbox, so that focus and activation behave as on a desktop).
# Sourced by e2e/session.sh and scripts/package-check.sh. Each step is waited for until it
# answers, never for a fixed time; everything started here is stopped again by the process
# id recorded when it was started, never by name.
#
#   xdesktop_start LOG_DIR [WIDTHxHEIGHT]   starts both and exports DISPLAY; logs in LOG_DIR
#   xdesktop_stop                           stops both (safe to call more than once)
#   xdesktop_wait WHAT SECONDS CMD [ARG...] waits until CMD succeeds; says what did not come up

xdesktop_pids=()

xdesktop_log() { echo "x-desktop: $*" >&2; }

xdesktop_wait() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            xdesktop_log "$what did not come up within ${seconds}s"
            return 1
        fi
        sleep 0.1
    done
}

# Each in a session of its own, so that stopping it by its id also stops what it started.
xdesktop_spawn() { # LOG CMD [ARG...]
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    xdesktop_pids+=($!)
}

xdesktop_wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

xdesktop_start() {
    local logs=$1 size=${2:-1280x1024} fifo number
    fifo=$logs/xvfb-displayfd
    rm -f "$fifo"
    mkfifo "$fifo"
    # The server writes the display number it found free into the pipe once it listens.
    setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$fifo" >"$logs/xvfb.log" 2>&1 </dev/null &
    xdesktop_pids+=($!)
    if ! read -r -t 30 number <"$fifo" || [[ -z "$number" ]]; then
        xdesktop_log "Xvfb gave no display number"
        rm -f "$fifo"
        return 1
    fi
    rm -f "$fifo"
    export DISPLAY=:$number
    xdesktop_wait "the X server" 10 xdpyinfo || return
    xdesktop_spawn "$logs/openbox.log" openbox --sm-disable
    # A window mapped while the window manager is still starting may stay unmapped a long
    # time: it is up once it names its supporting window on the root window.
    xdesktop_wait "the window manager" 10 xdesktop_wm_running || return
    # The first key that xdotool sends switches the server's keyboard to its own device; the
    # window manager then grabs its keys again, and a key pressed in that moment (a shortcut
    # of its own such as Alt+F4) could be lost. One key press here takes that switch.
    xdotool key shift
}

xdesktop_stop() {
    local i pid
    for ((i = ${#xdesktop_pids[@]} - 1; i >= 0; i--)); do
        pid=${xdesktop_pids[i]}
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${xdesktop_pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    xdesktop_pids=()
}
