#!/usr/bin/env bash
# e2e.sh [-b BUILD_DIR] [TEST...]: runs the end-to-end suite, the built program as its own
# process under a private X server, window manager, accessibility bus and print server.
# TEST names unittest modules, classes or methods of e2e/ (default: all of them).
# Installs what is missing; builds BUILD_DIR (default build-e2e) if it has no program yet.
# E2E_KEEP=1 keeps the session's folder (logs, printed PDFs) for a look afterwards.
# E2E_RUN=SCRIPT.py runs that Python script in the session instead (for looking into a test).
# The runner is e2e/run.sh, shared with scripts/e2e-wayland.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/../e2e/run.sh" x11 "$@"
