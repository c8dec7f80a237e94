#!/usr/bin/env bash
# e2e-wayland.sh [-b BUILD_DIR] [-c weston|mutter] [TEST...]: runs the program and its help
# viewer on Qt's Wayland platform under a private headless compositor (weston by default,
# or mutter, GNOME's), read back and driven through the accessibility bus. TEST names
# unittest modules, classes or methods of e2e/wayland/ (default: all of them). Installs
# what is missing; builds BUILD_DIR (default build-e2e) if it has no program yet.
# E2E_KEEP=1 keeps the session's folder (logs, screenshots).
# The runner is e2e/run.sh, shared with scripts/e2e.sh.
exec "$(dirname "${BASH_SOURCE[0]}")/../e2e/run.sh" wayland "$@"
