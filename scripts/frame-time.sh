#!/usr/bin/env bash
# Wall time of one battle frame on the software rasteriser: a long and a
# short headless run of the same battle, their difference over the frames
# between them, so start-up and loading cancel out. Each run is repeated
# and the fastest kept (other work on the machine only ever adds time).
# Usage:
#   scripts/frame-time.sh [--exe PATH] [--stage N] [--bot] [--short N] [--long N]
#                         [--repeat N] [--cores LIST] [--threads N]
# Defaults: stage 0 standing still (the hero waits, the HUD drawn), 200 and
# 1200 frames (with --bot: 200 and 900, the bot plays and the camera
# scrolls), 3 repeats, on cores 0,1 with 2 rasteriser threads.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="$root/build/release/rumbolax"
stage=0
bot=()
short=200
long=""
repeat=3
cores="0,1"
threads=2
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --stage) stage="$2"; shift 2 ;;
    --bot) bot=(--bot); shift ;;
    --short) short="$2"; shift 2 ;;
    --long) long="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "frame-time: unknown argument $1" >&2; exit 2 ;;
  esac
done
# The bot ends its run shortly after the stage is cleared (stage 0: frame 928).
[ -n "$long" ] || long=$([ ${#bot[@]} -gt 0 ] && echo 900 || echo 1200)
if [ ! -x "$exe" ]; then
  echo "frame-time: no game at $exe (build it, or give --exe)" >&2
  exit 2
fi
if ! [ "$long" -gt "$short" ] 2>/dev/null; then
  echo "frame-time: --long must be more frames than --short" >&2
  exit 2
fi
data="$(dirname "$exe")/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Fastest wall time in seconds of `repeat` runs of N frames.
fastest() {
  local frames="$1" best="" t
  for _ in $(seq "$repeat"); do
    rm -rf "$work/save"
    local start end
    start=$(date +%s.%N)
    LP_NUM_THREADS="$threads" taskset -c "$cores" "$exe" --headless "${bot[@]}" --battle "$stage" \
      --frames "$frames" --seed 1 --clock 1700000000 --save-dir "$work/save" --data "$data" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best="$t"; fi
  done
  echo "$best"
}

a=$(fastest "$short")
b=$(fastest "$long")
awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" -v st="$stage" -v bot="${bot[*]}" -v c="$cores" -v n="$threads" \
  'BEGIN { printf "stage %s%s: %d frames %.2f s, %d frames %.2f s: %.2f ms a frame (cores %s, %s rasteriser threads)\n",
           st, (bot != "" ? " (bot)" : ""), s, a, l, b, (b - a) * 1000 / (l - s), c, n }' 
