#!/usr/bin/env bash
# Fuzzes one target for a while: scripts/fuzz.sh parse_road|rawtext_roundtrip|linebreaks|syntax|streamed_json SECONDS
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/.
# The corpus grows in fuzz/corpus/TARGET; a crash is saved in fuzz/findings/TARGET (keep
# each as a regression case in fuzz/regressions/TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target: parse_road, rawtext_roundtrip, linebreaks, syntax or streamed_json}
seconds=${2:-60}
scripts/install-deps.sh
if ! command -v clang++-14 >/dev/null || ! dpkg-query -W libclang-rt-14-dev >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get install -y -q --no-install-recommends clang-14 libclang-rt-14-dev
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARQ_FUZZ=ON -DTARQ_BUILD_TESTS=OFF -DTARQ_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_$target"
mkdir -p "fuzz/corpus/$target" "fuzz/findings/$target"
seeds=(fuzz/seeds "fuzz/regressions/$target")
xmlconf=../shared/testdata/xmlconf
[ -d "$xmlconf" ] && [ "$target" != linebreaks ] && seeds+=("$xmlconf")
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="fuzz/findings/$target/" \
  "fuzz/corpus/$target" "${seeds[@]}"
