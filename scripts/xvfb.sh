#!/usr/bin/env bash
# A private X display for the scripts that run the real program, and the
# window look-up they drive it by. Sourced by test.sh, scripts/play.sh and
# scripts/mix_check.sh.

# Starts Xvfb on the first free display number from FIRST to LAST, exports
# DISPLAY and sets xvfb_pid (the caller stops it by that pid); waits until
# the server's socket is there.
qor_start_xvfb() {
  local n
  display=""
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number from $1 to $2"; return 1; }
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  export DISPLAY="$display"
}

# The first visible window of that name, once found the same twice in a row
# (SDL may replace the first window it shows).
qor_find_window() {
  local last="" id
  for _ in $(seq 60); do
    id=$(timeout 10 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [ -n "$id" ] && [ "$id" = "$last" ]; then echo "$id"; return 0; fi
    last=$id
    sleep 0.4
  done
  return 1
}
