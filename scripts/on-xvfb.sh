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
number=""
# Xvfb is asked to end and given a bounded time for it: a server that missed its signal would
# otherwise hold the caller (and a test's whole run) until an outer timeout, saying nothing.
end_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || return 0
  mkfifo "$work/guard"
  (
    # A read that nothing answers times the guard out without a process of its own, which
    # would outlive the guard and hold the caller's output open.
    read -r -t 10 _ <>"$work/guard" || true
    echo "on-xvfb: Xvfb (:$number) did not end 10 s after TERM; killing it" >&2
    kill -KILL "$xvfb_pid" 2>/dev/null
  ) &
  local guard=$!
  wait "$xvfb_pid" 2>/dev/null || true
  kill "$guard" 2>/dev/null || true
}
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && end_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
# The server's own output goes to its log, never to the caller's: it must not keep a pipe of
# the caller's open.
Xvfb -displayfd 3 -screen 0 "1600x1000x24" -dpi "$dpi" -nolisten tcp -noreset -extension GLX \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
