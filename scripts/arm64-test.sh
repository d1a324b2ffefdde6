#!/usr/bin/env bash
# Builds the game core and its suites that need no GL context for 64-bit ARM
# with Debian's cross compiler and runs them under qemu-user: on the phone's
# CPU plain char is unsigned and misaligned reads may fault or be
# miscompiled, which the x86-64 builds never show.
#
#   scripts/arm64-test.sh [NATIVE_BUILD]
#
# The packaged files come from a native build (default build/release; its
# data targets are built when missing). Needs g++-aarch64-linux-gnu and
# qemu-user; about ten minutes on two cores for a clean build, so
# scripts/test.sh does not call it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="${1:-$root/build/release}"
build="$root/build/arm64"
sysroot=/usr/aarch64-linux-gnu
jobs="$(nproc)"

if ! command -v aarch64-linux-gnu-g++ >/dev/null || ! command -v qemu-aarch64 >/dev/null; then
  echo "arm64-test: needs the cross compiler and qemu-user:" >&2
  echo "  sudo apt-get install -y g++-aarch64-linux-gnu qemu-user" >&2
  exit 1
fi

start=$SECONDS
if [ ! -f "$native/tools/assetgen.done" ] || [ ! -f "$native/tools/stagec.done" ]; then
  echo "== arm64: packaged data from the native build $native"
  [ -f "$native/CMakeCache.txt" ] || cmake -S "$root" -B "$native" -G Ninja -DRUMBOLAX_BENCH=OFF >/dev/null
  cmake --build "$native" -j "$jobs" --target rumbolax_assets rumbolax_stages
fi

echo "== arm64: configure and build"
cmake -S "$root/tests/arm64" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DRUMBOLAX_ARM64_DATA_DIR="$native/data" >/dev/null
cmake --build "$build" -j "$jobs"
built=$SECONDS

echo "== arm64: tests under qemu"
log="$build/tests.log"
status=0
(cd "$build" && qemu-aarch64 -L "$sysroot" ./rumbolax_arm64_tests) >"$log" 2>&1 || status=$?
grep -E '^\[  (PASSED|FAILED)  \]|^\[==========\] [0-9]+ tests? from' "$log" || tail -n 20 "$log"
echo "arm64: build $((built - start)) s, tests $((SECONDS - built)) s; full output in $log"
exit "$status"
