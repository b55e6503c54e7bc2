#!/usr/bin/env bash
# The real program's cost in play: starts the given program (default
# build/bench/tarvok, with its data folder beside it) in a folder of its own
# under a private Xvfb, goes through the start dialog to the title with
# xdotool, measures the idle title, then plays with fire held and the mouse
# sweeping, and prints the CPU time as a share of one core, the resident size
# and the thread count, read from /proc.
#
#   scripts/play.sh [program] [seconds of play, default 10]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/bench/tarvok}")
seconds=${2:-10}
idle_seconds=5
data="$(dirname "$program")/data"
[ -x "$program" ] && [ -d "$data/gfx" ] || { echo "no program with its data at $program"; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 1; }

# A program folder of its own: the settings files are written into it.
folder=$(mktemp -d /tmp/tarvok-play-XXXXXX)
cp "$program" "$folder/tarvok"
mkdir "$folder/data"
for sub in gfx audio sprites kamikaze help levels; do ln -s "$data/$sub" "$folder/data/$sub"; done

# A private X display (the first free number from 90), stopped by its pid.
source "$root/scripts/xvfb.sh"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
qor_start_xvfb 90 160
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xdo() { timeout 20 xdotool "$@"; }
# The counts of the nearly black and the nearly white pixels in [x1, x2) x [y1, y2) of a window
# (read through libX11 from python3; "-" without python3).
pixels() {
  command -v python3 >/dev/null || { echo "-"; return; }
  python3 - "$@" <<'PY' 2>/dev/null || echo "-"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
window, x1, y1, x2, y2 = map(int, sys.argv[1:6])
image = x.XGetImage(x.XOpenDisplay(None), window, x1, y1, x2 - x1, y2 - y1, 0xFFFFFFFF, 2)
p = [x.XGetPixel(image, i, j) & 0xFFFFFF for j in range(y2 - y1) for i in range(x2 - x1)]
channels = [(c >> 16, c >> 8 & 255, c & 255) for c in p]
print(sum(max(c) < 16 for c in channels), sum(min(c) > 239 for c in channels))
PY
}
# The screen the game shows: the title (white at the top left), the way
# screen (the captions of the ways not chosen blacked out), or another.
screen() {
  local top box
  top=$(pixels "$game" 0 0 100 100)
  box=$(pixels "$game" 330 500 490 570)
  if [ "$top" = "-" ]; then echo unknown
  elif [ "${top#* }" = 10000 ]; then echo title
  elif [ "${box% *}" = 11200 ]; then echo way
  else echo other; fi
}
# Waits up to 20 s for the screen to be (or, with !, to leave) the one named.
wait_screen() {
  local s
  for _ in $(seq 100); do
    s=$(screen)
    [ "$s" = unknown ] && { sleep 2; return 0; }
    if [ "${1#!}" != "$1" ]; then [ "$s" != "${1#!}" ] && return 0; else [ "$s" = "$1" ] && return 0; fi
    sleep 0.2
  done
  echo "the screen never became $1 (it shows: $s; $(pixels "$game" 0 0 100 100) / $(pixels "$game" 330 500 490 570))"; exit 1
}
ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
now() { date +%s.%N; }
status() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game_pid/status"; }
share() {
  awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v w0="$2" -v w1="$3" 'BEGIN { printf "%.1f", 100 * t / hz / (w1 - w0) }'
}
# The CPU share of one core over the given seconds, and that of each second.
cpu_over() {
  local t0 w0 t w tp wp slices=""
  t0=$(ticks); w0=$(now); tp=$t0; wp=$w0
  for _ in $(seq "$1"); do
    sleep 1
    t=$(ticks); w=$(now)
    slices+=" $(share $((t - tp)) "$wp" "$w")"
    tp=$t; wp=$w
  done
  echo "$(share $((t - t0)) "$w0" "$w")|$slices"
}
report() {
  printf '%-6s CPU %5s %% of one core, resident %s MB (peak %s MB), %s threads; each second:%s\n' "$1" \
    "${2%%|*}" "$(( $(status VmRSS) / 1024 ))" "$(( $(status VmHWM) / 1024 ))" "$(status Threads)" "${2#*|}"
}

(cd "$folder" && exec ./tarvok) >/dev/null 2>&1 &
game_pid=$!

dialog=$(qor_find_window "Welcome to Tarvok !") || { echo "no start dialog"; exit 1; }
sleep 0.3
xdo mousemove --window "$dialog" 307 200 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1
game=$(qor_find_window "^Tarvok$") || { echo "no game window"; exit 1; }
wait_screen title
xdo mousemove --window "$game" 400 300
sleep 1
report title "$(cpu_over "$idle_seconds")"

# Play on the title (hover, then a click), the way as it stands, then play;
# keys and buttons are held for a few frames, as the game reads them once a
# frame.
xdo mousemove --window "$game" 400 470 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1
wait_screen way
sleep 0.5
xdo windowfocus --sync "$game" keydown Return sleep 0.3 keyup Return
wait_screen '!way'
sleep 1.5
[ "$(screen)" = other ] || [ "$(screen)" = unknown ] || { echo "play never showed"; exit 1; }
# Fire held, the pointer sweeping across the field and back, 20 moves a
# second, for a little longer than the measure.
sweep=()
steps=$(( (seconds + 2) * 20 ))
for i in $(seq 0 "$steps"); do
  x=$(( 100 + (i * 30) % 1200 ))
  [ "$x" -gt 700 ] && x=$(( 1400 - x ))
  sweep+=(mousemove --window "$game" "$x" $(( 380 + (i * 7) % 120 )) sleep 0.05)
done
xdo mousemove --window "$game" 100 400 mousedown 1 >/dev/null
timeout $((seconds + 30)) xdotool "${sweep[@]}" mouseup 1 >/dev/null 2>&1 &
sweeper=$!
sleep 0.5
report play "$(cpu_over "$seconds")"
wait "$sweeper" 2>/dev/null || true
maps=$(grep -c -E 'swrast_dri|llvmpipe|libLLVM|libGLX_mesa' "/proc/$game_pid/maps" || true)
echo "GL driver libraries mapped: $maps"
