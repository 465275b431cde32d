#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The same build folder and settings as scripts/test.sh, so neither rebuilds the other's work.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQ_BUILD_TESTS=ON
cmake --build build --target tarq-label-parser tarq-label-dump
exec build/src/app/tarq-label-parser "$@"
