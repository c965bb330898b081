#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test, checks that the other
# compiler makes the same media, then builds the fuzz targets with clang and runs each for a bounded time under ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${GRAVEMOOR_FUZZ_SECONDS:-60}

scripts/install-deps.sh
scripts/build.sh -DGRAVEMOOR_WERROR=ON
# Unit and rendering tests in parallel; the end-to-end runs one at a time, each on an X server of its
# own, so that servers never race for a display number and a busy machine cannot starve them.
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 -LE e2e
ctest --test-dir build --output-on-failure -j 1 --timeout 600 -L e2e
# The same media from the other compiler, where it is installed.
scripts/compare-compilers.sh build

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGRAVEMOOR_FUZZ=ON -DGRAVEMOOR_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_all
for target in build-fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  echo "fuzzing $name for ${fuzz_seconds}s"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${args[@]}" 2>"build-fuzz/$name.log" || { tail -n 60 "build-fuzz/$name.log"; exit 1; }
  grep -E 'stat::number_of_executed_units' "build-fuzz/$name.log" || true
done
echo "all tests passed"
