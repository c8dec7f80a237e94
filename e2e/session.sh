# shellcheck shell=bash
# A private desktop session for driving the program as a person would: an X server and a
# window manager (scripts/x-desktop.sh, so that focus and activation behave as on a
# desktop), a session bus, and the accessibility bus through which the tests read the
# window. The print server is the tests' one private server (scripts/cups-test-server.sh),
# which e2e/run.sh runs the suite under. Sourced by e2e/run.sh; e2e/wayland/session.sh
# builds on it. Everything started here is stopped by the process id recorded when it was
# started, never by name; nothing is written outside the session's temporary folder.

# shellcheck source=../scripts/x-desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/x-desktop.sh"

session_pids=()
session_work=

session_log() { echo "e2e-session: $*" >&2; }

# Starts a command in a session of its own, so that stopping it by its id also stops the
# helpers it starts itself (the accessibility bus's daemon and registry).
session_spawn() { # LOGNAME CMD [ARG...]
    local log=$1; shift
    setsid "$@" >"$session_work/log/$log.log" 2>&1 </dev/null &
    session_pids+=($!)
}

session_wait_for() { # WHAT SECONDS CMD [ARG...]
    local what=$1 seconds=$2; shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            session_log "$what did not come up within ${seconds}s"
            return 1
        fi
        sleep 0.1
    done
}

# When the run failed, the ends of the session's logs go to standard error before the
# folder is removed, so that a failure on a machine nobody can look at still explains
# itself. (The print server prints the end of its own log when the run under it failed.)
session_dump_logs() {
    local log
    [[ -n "$session_work" && -d "$session_work/log" ]] || return 0
    for log in "$session_work"/log/*.log; do
        [[ -s "$log" ]] || continue
        echo "----- ${log#"$session_work"/} (last lines) -----" >&2
        tail -n 40 "$log" >&2
    done
}

session_stop() {
    local status=$? i pid
    ((status == 0)) || { session_log "failed with exit status $status"; session_dump_logs; }
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        pid=${session_pids[i]}
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${session_pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    session_pids=()
    xdesktop_stop
    if [[ -n "$session_work" && -z "${E2E_KEEP:-}" ]]; then
        rm -rf "$session_work"
    elif [[ -n "$session_work" ]]; then
        session_log "kept $session_work"
    fi
}

session_start_buses() {
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$session_work/session-bus
    session_spawn dbus dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS"
    session_wait_for "the session bus" 10 \
        dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus org.freedesktop.DBus.ListNames
    session_spawn at-spi /usr/libexec/at-spi-bus-launcher --launch-immediately
    session_wait_for "the accessibility bus" 10 \
        dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress
}

# The print server's PDF queue, when the run has one: its PDFs land in $E2E_PDF_DIR.
# Without one, nothing of the session reaches the machine's print system: it is asked at
# a socket nobody listens on.
session_use_print_server() {
    if [[ -n "${TALLIMER_TEST_PDF_DIR:-}" && -n "${CUPS_SERVER:-}" ]]; then
        export E2E_PDF_DIR=$TALLIMER_TEST_PDF_DIR
    else
        unset E2E_PDF_DIR
        export CUPS_SERVER=$session_work/no-print-server.sock
    fi
}

session_start() {
    session_work=$(mktemp -d /tmp/tallimer-e2e.XXXXXX)
    mkdir -p "$session_work/log" "$session_work/home" "$session_work/run"
    chmod 0700 "$session_work/run"
    # A fresh home and runtime folder: nothing of the person's own desktop leaks in.
    export HOME=$session_work/home XDG_RUNTIME_DIR=$session_work/run
    export XDG_CONFIG_HOME=$session_work/home/.config XDG_CACHE_HOME=$session_work/home/.cache
    unset SESSION_MANAGER WAYLAND_DISPLAY
    export E2E_LOG_DIR=$session_work/log
    session_use_print_server
    # E2E_SCREEN gives another screen size (the details window's placement is tried at
    # the sizes people have).
    xdesktop_start "$session_work/log" "${E2E_SCREEN:-1280x1024}" && session_start_buses
}
