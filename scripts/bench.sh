#!/usr/bin/env bash
# Installs what is missing, builds for speed into build-bench/ and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARQ_BUILD_TESTS=OFF -DTARQ_BUILD_BENCHMARKS=ON
cmake --build build-bench
exec python3 bench/run.py --build build-bench "$@"
