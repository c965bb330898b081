#!/usr/bin/env bash
# The media must not depend on the compiler: builds only the media with the other compiler (clang
# beside a gcc build, gcc beside a clang build), in the same build type, and compares the two
# archives byte for byte. Skipped, with a word, where the other compiler is not installed.
#   scripts/compare-compilers.sh [BUILD_DIR]   (default build/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build}
jobs=${GRAVEMOOR_JOBS:-$(nproc 2>/dev/null || echo 2)}
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null |
  head -n 1)
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$compiler" in
  GNU) other_cc=clang other_cxx=clang++ ;;
  Clang) other_cc=gcc other_cxx=g++ ;;
  *) echo "compare-compilers: $build is not a gcc or clang build"; exit 1 ;;
esac
if ! command -v "$other_cxx" >/dev/null; then
  echo "compare-compilers: $other_cxx is not installed; media not compared"
  exit 0
fi
other="$build-$other_cc-media"
CC=$other_cc CXX=$other_cxx cmake -S . -B "$other" -DCMAKE_BUILD_TYPE="$type" >/dev/null
# The asset tool and what it links, nothing else.
cmake --build "$other" -j "$jobs" --target gravemoor_media_files >/dev/null
status=0
for archive in MediaData_452.rar MediaData_453.rar; do
  if ! cmp -s "$build/media/$archive" "$other/media/$archive"; then
    echo "compare-compilers: $archive differs between $compiler and $other_cxx ($type):"
    diff <("$build/bin/gravemoor-archive" list "$build/media/$archive") \
         <("$build/bin/gravemoor-archive" list "$other/media/$archive") || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "compare-compilers: the media of $compiler and $other_cxx ($type) are the same"
exit "$status"
