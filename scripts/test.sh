#!/usr/bin/env bash
# Sets up everything on a fresh machine, then builds and runs every test
# twice: an optimised build with warnings as errors, and an
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="$(nproc)"
# ctest runs a test a core, and each game's software rasteriser would start
# a thread a core as well: on a machine of many cores the tests together
# would come near the system's limit on threads. Pixels do not depend on it.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

run_suite() {
  local name="$1"; shift
  local build="$root/build/$name"
  echo "== $name: configure and build"
  cmake -S "$root" -B "$build" -G Ninja -DRUMBOLAX_WERROR=ON "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $name: tests"
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

# Neither suite needs full debug information, and writing it is a good part
# of compiling: the optimised build keeps -O2 and NDEBUG without -g, the
# sanitizer build keeps line tables so its reports still name files and
# lines. The test files are compiled in unity batches.
run_suite release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUMBOLAX_UNITY_TESTS=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
# With clang the sanitizer build also builds and briefly runs the fuzz
# targets; without it that build stays on the default compiler.
sanitize_compiler=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
if command -v clang++-14 >/dev/null && command -v clang-14 >/dev/null; then
  sanitize_compiler=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DRUMBOLAX_FUZZ=ON
                     -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only)
else
  echo "== sanitize: no clang++-14, the fuzz targets are skipped"
fi
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DRUMBOLAX_SANITIZE=ON -DRUMBOLAX_BENCH=OFF -DRUMBOLAX_UNITY_TESTS=ON \
  "${sanitize_compiler[@]}"
echo "== all suites passed"
