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
display=""
for n in $(seq 90 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY="$display"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xdo() { timeout 20 xdotool "$@"; }
# The visible window of that name, once found the same twice in a row.
find_window() {
  local last="" id
  for _ in $(seq 60); do
    id=$(xdo search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [ -n "$id" ] && [ "$id" = "$last" ]; then echo "$id"; return 0; fi
    last=$id
    sleep 0.4
  done
  return 1
}
ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
now() { date +%s.%N; }
status() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game_pid/status"; }
# The CPU share of one core over the given seconds.
cpu_over() {
  local t0 w0 t1 w1
  t0=$(ticks); w0=$(now)
  sleep "$1"
  t1=$(ticks); w1=$(now)
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v w0="$w0" -v w1="$w1" \
    'BEGIN { printf "%.1f", 100 * t / hz / (w1 - w0) }'
}
report() {
  printf '%-6s CPU %5s %% of one core, resident %s MB (peak %s MB), %s threads\n' "$1" "$2" \
    "$(( $(status VmRSS) / 1024 ))" "$(( $(status VmHWM) / 1024 ))" "$(status Threads)"
}

(cd "$folder" && exec ./tarvok) >/dev/null 2>&1 &
game_pid=$!

dialog=$(find_window "Welcome to Tarvok !") || { echo "no start dialog"; exit 1; }
sleep 0.3
xdo mousemove --window "$dialog" 307 200 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1
game=$(find_window "^Tarvok$") || { echo "no game window"; exit 1; }
sleep 2
xdo mousemove --window "$game" 400 300
sleep 1
report title "$(cpu_over "$idle_seconds")"

# Play on the title (hover, then a click), the way as it stands, then play.
xdo mousemove --window "$game" 400 470 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1
sleep 1.5
xdo windowfocus --sync "$game" key Return
sleep 1.5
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
