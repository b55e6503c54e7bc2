#!/usr/bin/env bash
# Builds everything and runs every test, in five stages; it stops at the
# first that fails:
#   1. the sanitizer build: everything with AddressSanitizer and
#      UndefinedBehaviorSanitizer, in build/test;
#   2. bounded fuzzing: every libFuzzer target of tests/fuzz (scripts/fuzz.sh);
#   3. ThreadSanitizer: the threaded tests once more, in build/tsan;
#   4. the suite: every test program through CTest (the display tests under a
#      private Xvfb), then each virtual-host program again with its tests
#      shuffled;
#   5. the campaigns: the bot through the six level lists in a Release build,
#      then the fair players through them on Easy and Normal
#      (scripts/campaign.sh, scripts/fair.sh).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qor_install_packages

jobs=$(nproc)
build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"

# A private X display for the desktop-host tests, stopped by its own pid.
source scripts/xvfb.sh
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true' EXIT
qor_start_xvfb 90 140

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
# Every fuzz target of tests/fuzz (decoders, sound loaders, ini reader, the
# game's files) under libFuzzer, 20 s each, four at a time.
./scripts/fuzz.sh 20

# The threaded parts (music streaming, events and threads, the shell
# thread) once more under ThreadSanitizer.
tsan=build/tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_TSAN=ON -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$tsan" -j "$jobs" --target test_engine_sound test_platform_core test_engine_system
for t in test_engine_sound test_platform_core test_engine_system; do
  TSAN_OPTIONS=halt_on_error=1 "$tsan/$t" --gtest_brief=1
done

cd "$build"
# The virtual-host tests side by side; then the display tests, which time a
# real program through a real X server, on a machine no longer busy with the
# others.
ctest --output-on-failure -j "$jobs" --timeout 300 -LE display
ctest --output-on-failure --timeout 300 -L display

# Each virtual-host test program once more as a whole, its tests in a random
# order (the seed is printed), so that no test leans on what another left.
find . -maxdepth 1 -type f -executable -name 'test_*' ! -name test_platform_desktop -printf '%f\n' | xargs -P "$jobs" -I{} sh -c \
  './{} --gtest_shuffle --gtest_brief=1 >{}.shuffled.log 2>&1 || { echo "{} failed shuffled:"; cat {}.shuffled.log; exit 255; }'
echo "shuffled runs passed"
cd - >/dev/null

# The bot through both campaigns, in a Release build: the six level lists
# played from level 1 to the ending, one process each.
./scripts/campaign.sh
