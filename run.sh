#!/usr/bin/env bash
# Builds the program (with its data folder, generated beside it) and runs it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qor_install_packages

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/tarvok"
