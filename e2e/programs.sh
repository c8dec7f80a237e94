# Sourced by e2e/run.sh (behind scripts/e2e.sh and scripts/e2e-wayland.sh), with $root
# set: installs what is missing, builds the program and its help viewer in BUILD_DIR when
# it has none yet, and names them for the tests.
e2e_prepare_programs() {  # e2e_prepare_programs BUILD_DIR
    local build=$1
    [[ -n "${E2E_NO_SETUP:-}" ]] || "$root/scripts/setup.sh"
    if [[ ! -x "$build/bin/tallimer" ]]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$build" -j2 --target tallimer tallimer-help
    fi
    export TALLIMER_BIN=$build/bin/tallimer
    export TALLIMER_HELP_BIN=$build/bin/tallimer-help
}

# The session ends however the run does; a step that fails says which one it was (set -E
# carries the trap into the functions). Call it once the session's script is sourced.
e2e_trap_session_end() {
    trap session_stop EXIT
    trap 'session_log "stopped by a signal"; exit 130' INT TERM HUP
    set -E
    trap 'session_log "failed (status $?): line $LINENO: $BASH_COMMAND"' ERR
}
