#!/usr/bin/env bash
# A system that refuses threads (its limit reached, as on a machine running
# many games at once): the game loads and plays a battle with every thread of its
# own refused and with only a few granted, and plays it as it does with all of
# them: the same status and trace. Usage: threads_refused.sh EXE SHIM WORK_DIR
set -euo pipefail
exe="$1"; shim="$2"; work="$3"
rm -rf "$work"
mkdir -p "$work"
# The software rasteriser waits forever for the threads it was refused, so
# it draws on the frame thread here and leaves the refusals to the game.
export LP_NUM_THREADS=0
play() {
  local name="$1"; shift
  if ! env "$@" "$exe" --headless --bot --battle 2 --frames 240 --size 320x180 --seed 1 --clock 1700000000 \
      --save-dir "$work/$name-saves" --status "$work/$name.json" --trace "$work/$name.jsonl" > "$work/$name.log" 2>&1; then
    echo "threads refused: the run '$name' failed:" >&2
    tail -5 "$work/$name.log" >&2
    exit 1
  fi
}
play all
for after in 0 3; do
  play "after$after" LD_PRELOAD="$shim" REFUSE_THREADS_AFTER="$after"
  for file in json jsonl; do
    if ! cmp "$work/all.$file" "$work/after$after.$file"; then
      echo "threads refused: with $after threads granted the run's $file differs" >&2
      exit 1
    fi
  done
done
if ! grep -q "^ImageDecodePool: 0 of [0-9]* decode threads started" "$work/after0.log"; then
  echo "threads refused: no line tells the decode threads were refused" >&2
  exit 1
fi
echo "threads refused: the battle plays the same with 0, 3 and all threads granted"
