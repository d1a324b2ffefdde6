#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds the game and plays it in a
# window. Extra arguments go to the game (see: scripts/play.sh --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
build="$root/build/play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUMBOLAX_BENCH=OFF >/dev/null
cmake --build "$build" --target rumbolax rumbolax_assets
exec "$build/rumbolax" "$@"
