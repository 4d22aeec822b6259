#!/usr/bin/env bash
# Runs a command on a private Xvfb screen of its own and ends the screen with it:
#
#   scripts/on-xvfb.sh COMMAND [ARGS...]
#
# The screen is 1600x1000x24 at KERRIN_XVFB_DPI dots per inch (96 unless set). Xvfb picks a
# free display number itself (-displayfd), so many of these run side by side without racing
# for one. With KERRIN_XVFB_WM=openbox, openbox manages the windows (for tests that need
# activation or maximising) and the command starts once it is running.
set -euo pipefail

dpi=${KERRIN_XVFB_DPI:-96}
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "1600x1000x24" -dpi "$dpi" -nolisten tcp -noreset -extension GLX \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r number <"$work/display"; then
  echo "on-xvfb: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

if [ "${KERRIN_XVFB_WM:-}" = "openbox" ]; then
  mkfifo "$work/wm"
  openbox --startup "sh -c 'echo ready > $work/wm'" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  if ! read -r _ <"$work/wm"; then
    echo "on-xvfb: openbox did not start:" >&2
    cat "$work/wm.log" >&2
    exit 1
  fi
fi

status=0
"$@" || status=$?
exit "$status"
