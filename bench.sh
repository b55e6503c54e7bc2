#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs them all (or the ones
# whose names are given: ./bench.sh raster; words starting with -- are
# handed to each benchmark). ./bench.sh play measures the real program in
# play under a private Xvfb instead (scripts/play.sh).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qor_install_packages
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF >/dev/null
if [ "${1:-}" = play ]; then
  cmake --build "$build" -j "$(nproc)" --target tarvok game_data
  exec scripts/play.sh "$build/tarvok" "${@:2}"
fi
cmake --build "$build" -j "$(nproc)"
# Words starting with "--" go to every benchmark program; the others name
# the programs to run.
names=()
flags=()
for a in "$@"; do
  case "$a" in
    --*) flags+=("$a") ;;
    *) names+=("$a") ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for b in "$build"/bench_*; do names+=("${b##*/bench_}"); done
fi
for n in "${names[@]}"; do
  echo "== bench_$n"
  "$build/bench_$n" "${flags[@]}"
done
