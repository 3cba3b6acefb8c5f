#!/usr/bin/env bash
# Runs a command on the X display $DISPLAY under a window manager, as a
# desktop session frames the program's windows: scripts/x_session.sh WM
# COMMAND... WM is the window manager's program (openbox), or "none" for a
# bare display, where windows have no frame and keep the focus given them.
set -euo pipefail
wm=$1; shift
[ "$wm" = none ] && exec "$@"

"$wm" >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
# The window manager has taken the display once it names itself on the root
# window; windows mapped before that would be left unframed.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
