#!/usr/bin/env bash
# Builds one libFuzzer target per picture decoder with clang and runs them
# side by side for a bounded time. Skipped when clang's fuzzer runtime is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang's libFuzzer is not installed; skipped"
  exit 0
fi
out=build/fuzz
mkdir -p "$out"
flags=$(pkg-config --cflags --libs libpng zlib)
pids=()
for pair in bmp:1 jpeg:3 png:4 tga:7; do
  name=${pair%%:*}; code=${pair##*:}
  clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQOR_FUZZ_FORMAT="$code" -I. tests/fuzz/decode_fuzz.cpp platform/imaging/*.cpp \
    $flags -ljpeg -o "$out/fuzz_$name" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
pids=()
for name in bmp jpeg png tga; do
  mkdir -p "$out/corpus_$name"
  "$out/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
    "$out/corpus_$name" >"$out/fuzz_$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    failed=1
  fi
done
for name in bmp jpeg png tga; do
  if grep -q "ERROR: \|runtime error" "$out/fuzz_$name.log"; then
    echo "fuzz_$name found a fault:"; tail -40 "$out/fuzz_$name.log"; failed=1
  else
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs' "$out/fuzz_$name.log" | tail -1)"
  fi
done
exit $failed
