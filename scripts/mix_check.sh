#!/usr/bin/env bash
# The mix as the real program plays it: builds the program in a Release
# build, runs it under a private Xvfb display with SDL's disk audio driver
# writing what the mixer hands to the sound card into a file, and drives it
# with xdotool through the start dialog, 10 s of the title, the way screen
# and 15 s of play with fire (Space) and the electro shield (Left Shift)
# held. Then it prints the levels of the title's stretch (the music alone)
# and of the held stretch (music and effects): samples at full scale, the
# longest run of them, peak and RMS in dBFS and the loudness in LUFS.
#
# One run for each pair of master volumes given (music,effects); the
# default is a first start (no preferences file: both masters at 100, the
# loudest setting), the effects alone there (music 0), the volumes a saved
# preferences file holds by default (music 100, effects 80) and the effects
# alone at those.
#
#   scripts/mix_check.sh [MUSIC,EFFECTS ...]   (build folder build/mix)
#   QOR_MIX_BUILD=dir QOR_MIX_DATA=dir QOR_MIX_WAY=tiger scripts/mix_check.sh
# QOR_MIX_DATA plays another generated data folder with this build's program;
# QOR_MIX_WAY picks the way (eagle, the default, tiger or dragon) and so the
# level list of scene set 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QOR_MIX_BUILD:-build/mix}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQOR_SANITIZE=OFF -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 8 --target tarvok game_data >/dev/null
data=$(realpath "${QOR_MIX_DATA:-$build/data}")
out="$build/mix"
mkdir -p "$out"
g++ -O2 -std=c++17 -o "$out/pcm_levels" scripts/pcm_levels.cpp
case ${QOR_MIX_WAY:-eagle} in
  eagle) rights=0 ;; tiger) rights=1 ;; dragon) rights=2 ;;
  *) echo "QOR_MIX_WAY: eagle, tiger or dragon"; exit 2 ;;
esac
settings=("$@")
[ ${#settings[@]} -gt 0 ] || settings=(first 0,100 100,80 0,80)

# A private X display, stopped by its own pid.
source scripts/xvfb.sh
xvfb_pid=""
program_pid=""
root=""
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$root" ] || rm -rf "$root"
}
trap cleanup EXIT
qor_start_xvfb 150 199

xdo() { timeout 30 xdotool "$@"; }
size() { stat -c %s "$pcm"; }
# Little-endian 16-bit value as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8)); }

for setting in "${settings[@]}"; do
  root=$(mktemp -d /tmp/tarvok-mix-XXXXXX)
  cp "$build/tarvok" "$root/tarvok"
  mkdir "$root/data"
  for sub in gfx audio sprites kamikaze help levels; do ln -s "$data/$sub" "$root/data/$sub"; done
  if [ "$setting" != first ]; then
    # A preferences file: Normal, these volumes, Eagle, the default best
    # scores, scene set 1.
    music=${setting%,*} effects=${setting#*,}
    {
      printf "$(le16 2)$(le16 "$music")$(le16 "$effects")$(le16 1)"
      for _ in 1 2 3 4 5 6; do printf "$(le16 1000)\\0\\0$(le16 1100)\\0\\0$(le16 1200)\\0\\0"; done
      printf "$(le16 1)\\0\\0"
    } >"$root/preferences.raw"
  fi
  name=${setting/,/-}
  pcm="$out/$name.pcm"
  rm -f "$pcm"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$pcm" "$root/tarvok" >"$out/$name.log" 2>&1 &
  program_pid=$!

  dialog=$(qor_find_window "Welcome to Tarvok !") || { echo "$setting: no start dialog"; exit 1; }
  sleep 0.3
  xdo mousemove --window "$dialog" 307 200 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1
  window=$(qor_find_window "^Tarvok\$") || { echo "$setting: no game window"; exit 1; }
  # The title's music: 10 s from 2 s after the window showed.
  sleep 2
  title0=$(size)
  sleep 10
  title1=$(size)
  # Play, the way on the way screen (Eagle first), then the level's banner.
  xdo mousemove --window "$window" 400 470 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1
  sleep 2
  for _ in $(seq "$rights"); do
    xdo windowfocus --sync "$window" keydown Right sleep 0.3 keyup Right sleep 0.3
  done
  xdo windowfocus --sync "$window" keydown Return sleep 0.3 keyup Return
  sleep 3
  play0=$(size)
  xdo windowfocus --sync "$window" keydown space keydown Shift_L sleep 15 keyup Shift_L keyup space
  play1=$(size)
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  # The way played, as the program saved it at its end (1 Eagle, 2 Tiger,
  # 3 Dragon).
  played=$(od -An -tu2 -j6 -N2 "$root/preferences.raw" 2>/dev/null | tr -d ' ' || true)
  rm -rf "$root"
  root=""
  echo "masters music,effects = ${setting/first/100,100 (first start)}, way ${played:-unknown}"
  "$out/pcm_levels" "$pcm" "$title0" "$title1" title
  "$out/pcm_levels" "$pcm" "$play0" "$play1" play
done
