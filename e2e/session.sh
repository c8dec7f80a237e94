# A private desktop session for driving the program as a person would: an X server, a
# window manager (so that focus and activation behave as on a desktop), a session bus, the
# accessibility bus through which the tests read the window, and a print server with one
# PDF queue. Sourced by scripts/e2e.sh. Everything started here is stopped by the process
# id recorded when it was started, never by name.

session_pids=()
session_work=
session_cups_pdf_conf=

session_log() { echo "e2e-session: $*" >&2; }

# Starts a command in a session of its own, so that stopping it by its id also stops the
# helpers it starts itself (the accessibility bus's daemon and registry, the print filters).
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
# folder is removed, so that a failure on a machine nobody can look at still explains itself.
session_dump_logs() {
    local log
    [[ -n "$session_work" && -d "$session_work/log" ]] || return 0
    for log in "$session_work"/log/*.log "$session_work"/cups/log/*_log; do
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
    [[ -n "$session_cups_pdf_conf" ]] && rm -f "$session_cups_pdf_conf"
    if [[ -n "$session_work" && -z "${E2E_KEEP:-}" ]]; then
        rm -rf "$session_work"
    elif [[ -n "$session_work" ]]; then
        session_log "kept $session_work"
    fi
}

session_start_x() {
    local fifo=$session_work/displayfd
    mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$fifo" >"$session_work/log/xvfb.log" 2>&1 </dev/null &
    session_pids+=($!)
    local n
    read -r -t 20 n <"$fifo" || { session_log "Xvfb gave no display number"; return 1; }
    export DISPLAY=:$n
    session_wait_for "the X server" 10 xdpyinfo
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

session_start_wm() {
    session_spawn openbox openbox --sm-disable
    session_wait_for "the window manager" 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    # The first key that xdotool sends switches the server's keyboard to its own device; the
    # window manager then grabs its keys again, and a shortcut of its own (Alt+F4) pressed in
    # that moment was lost, about one session in four. One key press here takes that switch.
    xdotool key shift
}

# A print server of our own on a private socket, with a PDF queue that is the default
# printer; the PDFs land in $E2E_PDF_DIR.
session_start_cups() {
    local c=$session_work/cups name
    name=tallimer-e2e-$$
    mkdir -p "$c/etc/ppd" "$c/spool/tmp" "$c/cache" "$c/state" "$c/log" "$session_work/pdf" "$session_work/pdf-spool"
    chmod 0755 "$session_work" "$c" "$c/etc" "$c/cache" "$c/state"
    chmod 0710 "$c/spool"; chgrp lp "$c/spool" 2>/dev/null || true
    chmod 1777 "$c/spool/tmp" "$session_work/pdf-spool"
    chmod 0755 "$session_work/pdf"
    cat >"$c/etc/cups-files.conf" <<EOF
ServerRoot $c/etc
RequestRoot $c/spool
TempDir $c/spool/tmp
CacheDir $c/cache
StateDir $c/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $c/log/access_log
ErrorLog $c/log/error_log
PageLog $c/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
EOF
    cat >"$c/etc/cupsd.conf" <<EOF
Listen $c/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
    # The PDF backend reads its settings from a named file beside the system's; this run's
    # own name keeps it apart from any other.
    session_cups_pdf_conf=/etc/cups/cups-pdf-$name.conf
    cat >"$session_cups_pdf_conf" <<EOF
Out $session_work/pdf
AnonDirName $session_work/pdf
Spool $session_work/pdf-spool
Label 0
TitlePref 0
Grp root
UserUMask 0022
AnonUMask 0022
Log $c/log
EOF
    export CUPS_SERVER=$c/cups.sock
    export E2E_PDF_DIR=$session_work/pdf
    session_spawn cupsd cupsd -f -c "$c/etc/cupsd.conf" -s "$c/etc/cups-files.conf"
    # lpstat -r exits 0 whether or not the scheduler answers; only its words tell.
    session_wait_for "the print server" 15 sh -c '[ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]'
    lpadmin -p TallimerPDF -E -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
        2>>"$session_work/log/lpadmin.log"
    lpadmin -d TallimerPDF
    session_wait_for "the PDF queue" 10 sh -c 'lpstat -d | grep -q TallimerPDF'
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
    session_start_x && session_start_buses && session_start_wm && session_start_cups
}
