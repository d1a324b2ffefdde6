#!/usr/bin/env bash
# Plays stages with the bot, headless and at a small frame size, and writes
# a summary table. Usage:
#   scripts/campaign.sh [--exe PATH] [--out DIR] [--frames N] [--hero N] [STAGE...]
# Stages are 0-based; without any, every stage that has a map is played.
# Each stage is its own run on a fresh save, with its status, trace and
# contact sheet in the output folder; the table goes to DIR/summary.txt
# and to the screen.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="$root/build/dev/rumbolax"
out="campaign"
frames=5400  # three minutes of play
hero=()
stages=()
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --hero) hero=(--hero "$2"); shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) stages+=("$1"); shift ;;
  esac
done
if [ ! -x "$exe" ]; then
  echo "campaign: no game at $exe (build it, or give --exe)" >&2
  exit 2
fi
data="$(dirname "$exe")/data"
if [ ${#stages[@]} -eq 0 ]; then
  # The maps the build packaged: tile_stageNN.txt plays stage NN - 1.
  for map in "$data"/tile_stage[0-9][0-9].txt; do
    [ -e "$map" ] || continue
    n="${map##*tile_stage}"; n="${n%.txt}"
    stages+=("$((10#$n - 1))")
  done
fi
mkdir -p "$out"
summary="$out/summary.txt"
printf '%-6s %-8s %7s %7s %6s %10s %8s %8s\n' stage cleared frames deaths falls continues score gold > "$summary"
failed=0
for stage in "${stages[@]}"; do
  run="$out/stage$stage"
  rm -rf "$run-saves"
  if ! "$exe" --headless --bot --battle "$stage" "${hero[@]}" --frames "$frames" --size 320x180 \
      --seed 1 --clock 1700000000 --save-dir "$run-saves" --status "$run.json" --trace "$run.jsonl" \
      --bot-sheet "$run.png" > "$run.log" 2>&1; then
    echo "campaign: stage $stage: the run failed (see $run.log)" >&2
    failed=1
    continue
  fi
  python3 - "$run.json" "$stage" >> "$summary" <<'PY'
import json, sys
status = json.load(open(sys.argv[1]))
stages = status.get("bot", {}).get("stages", [])
if not stages:
    print("%-6s %-8s" % (sys.argv[2], "no-run"))
for s in stages:
    print("%-6d %-8s %7d %7d %6d %10d %8.0f %8.0f" % (s["stage"], "yes" if s["cleared"] else "no", s["frames"],
          s["deaths"], s["falls"], s["continues"], s["score"], s["gold"]))
PY
done
cat "$summary"
exit $failed
