#!/usr/bin/env bash
# Sets up everything on a fresh machine, then builds and runs every test
# twice: an optimised build with warnings as errors, and an
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="$(nproc)"

run_suite() {
  local name="$1"; shift
  local build="$root/build/$name"
  echo "== $name: configure and build"
  cmake -S "$root" -B "$build" -G Ninja -DRUMBOLAX_WERROR=ON "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $name: tests"
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

run_suite release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DRUMBOLAX_SANITIZE=ON -DRUMBOLAX_BENCH=OFF
echo "== all suites passed"
