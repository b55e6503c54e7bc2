#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#
# Usage: scripts/fuzz.sh [seconds per target, default 20] [target names...]
#
# Adding a target needs no change here:
#   - tests/fuzz/<name>_fuzz.cpp defines LLVMFuzzerTestOneInput; it becomes
#     build/fuzz/fuzz_<name>, linked with the project's own libraries on the
#     virtual host (and with qor_game when it includes a game header) and
#     with tests/support. Loaders that read files see each input through
#     qorfuzz::InputFile (tests/fuzz/input_file.h).
#   - tests/fuzz/<name>_seeds.cpp (optional) is a program that writes a few
#     valid inputs into the folder it is given (tests/fuzz/seeds.h); they
#     start the corpus, with any files of tests/fuzz/seeds/<name>/.
# The build is build/fuzz (clang, -DQOR_FUZZ=ON: AddressSanitizer and
# UndefinedBehaviorSanitizer). Each target runs with a per-input time-out
# and memory limits; its corpus grows in build/fuzz/corpus/<name>, a failing
# input lands in build/fuzz/crashes/ and the whole report is shown.
# Fails when clang's fuzzer runtime is missing (packages.txt installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang's libFuzzer is not installed (clang and libclang-rt-14-dev)" >&2
  exit 1
fi
out=build/fuzz
jobs=${QOR_FUZZ_JOBS:-4}

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for src in tests/fuzz/*_fuzz.cpp; do
    n=$(basename "$src" _fuzz.cpp)
    names+=("$n")
  done
fi

CC=clang CXX=clang++ cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_FUZZ=ON \
  -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF >/dev/null
targets=()
for n in "${names[@]}"; do
  targets+=("fuzz_$n")
  [ -f "tests/fuzz/${n}_seeds.cpp" ] && targets+=("seeds_$n")
done
cmake --build "$out" -j "${QOR_JOBS:-$(nproc)}" --target "${targets[@]}" >"$out/build.log" 2>&1 || {
  echo "fuzz: the build failed:"; grep -E "error|Error" "$out/build.log" | head -40; exit 1
}

mkdir -p "$out/crashes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
run_one() {
  local n=$1 corpus="$out/corpus/$1"
  mkdir -p "$corpus"
  [ -x "$out/seeds_$n" ] && "$out/seeds_$n" "$corpus"
  [ -d "tests/fuzz/seeds/$n" ] && cp -n "tests/fuzz/seeds/$n"/* "$corpus"/ 2>/dev/null
  # -timeout: one input may take 10 s at most (a hang is a fault);
  # -rss_limit_mb and -malloc_limit_mb: no input may make the process grow
  # past 2 GiB or ask for 1 GiB at once.
  "$out/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$out/crashes/$n-" -print_final_stats=0 "$corpus" >"$out/fuzz_$n.log" 2>&1
}

failed=0
pids=()
pidnames=()
for n in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
  run_one "$n" &
  pids+=($!)
  pidnames+=("$n")
done
for i in "${!pids[@]}"; do
  n=${pidnames[$i]}
  if wait "${pids[$i]}" && ! grep -q "ERROR: \|runtime error" "$out/fuzz_$n.log"; then
    echo "fuzz_$n: $(grep -o 'Done [0-9]* runs' "$out/fuzz_$n.log" | tail -1), corpus $(ls "$out/corpus/$n" | wc -l) inputs"
  else
    echo "fuzz_$n found a fault (input in $out/crashes/, log $out/fuzz_$n.log):"
    # The whole report: everything but libFuzzer's progress lines.
    grep -v '^#[0-9]' "$out/fuzz_$n.log"
    failed=1
  fi
done
exit $failed
