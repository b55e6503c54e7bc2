#!/usr/bin/env bash
# Builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qor_install_packages

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/tarvok" ]; then
  exec "$build/tarvok"
fi
echo "Built the engine libraries. The program itself (build/release/tarvok) is not part of the tree yet;"
echo "once it is, this command runs it."
