#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then fuzzes
# the server library for a minute so that its harness cannot rot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
cd ..
bash scripts/fuzz.sh 60
