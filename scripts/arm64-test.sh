#!/usr/bin/env bash
# Builds the game core and its suites that need no GL context for ARM with
# Debian's cross compiler and runs them under qemu-user: on the phone's CPU
# plain char is unsigned and misaligned reads may fault or be miscompiled,
# which the x86-64 builds never show. The phone's library is linked from
# its sources too, with nothing left undefined.
#
#   scripts/arm64-test.sh [--armv7] [NATIVE_BUILD]
#
# 64-bit ARM (the phone's arm64-v8a) by default; --armv7 builds for 32-bit
# ARM instead (armeabi-v7a's word sizes). The packaged files come from a
# native build (default build/release; its data targets are built when
# missing). Needs g++-aarch64-linux-gnu (or g++-arm-linux-gnueabihf) and
# qemu-user; a clean build takes about ten minutes on two cores, so
# scripts/test.sh does not call it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
triple=aarch64-linux-gnu qemu=qemu-aarch64 name=arm64
if [ "${1:-}" = "--armv7" ]; then
  triple=arm-linux-gnueabihf qemu=qemu-arm name=armv7
  shift
fi
native="${1:-$root/build/release}"
build="$root/build/$name"
jobs="$(nproc)"

if ! command -v "$triple-g++" >/dev/null || ! command -v "$qemu" >/dev/null; then
  echo "arm64-test: needs the cross compiler and qemu-user:" >&2
  echo "  sudo apt-get install -y g++-$triple qemu-user" >&2
  exit 1
fi

start=$SECONDS
if [ ! -f "$native/tools/assetgen.done" ] || [ ! -f "$native/tools/stagec.done" ]; then
  echo "== $name: packaged data from the native build $native"
  [ -f "$native/CMakeCache.txt" ] || cmake -S "$root" -B "$native" -G Ninja -DRUMBOLAX_BENCH=OFF >/dev/null
  cmake --build "$native" -j "$jobs" --target rumbolax_assets rumbolax_stages
fi

echo "== $name: configure and build"
cmake -S "$root/tests/arm" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$triple.cmake" \
  -DRUMBOLAX_ARM_DATA_DIR="$native/data" >/dev/null
cmake --build "$build" -j "$jobs"
built=$SECONDS

echo "== $name: tests under $qemu"
log="$build/tests.log"
status=0
(cd "$build" && "$qemu" -L "/usr/$triple" ./rumbolax_arm_tests) >"$log" 2>&1 || status=$?
grep -E '^\[  (PASSED|FAILED)  \]|^\[==========\] [0-9]+ tests? from' "$log" || tail -n 20 "$log"
echo "$name: build $((built - start)) s, tests $((SECONDS - built)) s; full output in $log"
exit "$status"
