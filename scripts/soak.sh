#!/usr/bin/env bash
# A long headless run through every view: from the logo, random touches
# (mostly on the controls, now and then anywhere), the title's start, the
# shop's play button and the first zone tapped every 600 frames,
# a rare back key and a trip to the background; the bot plays each battle
# it meets and the run goes on after each stage. Usage:
#   scripts/soak.sh [--exe PATH] [--out DIR] [--frames N] [--seed N]
# Writes DIR/soak.txt: frames, the views and stages played, the resident
# memory at the start, after the first stage and at the end, and the
# sanitizer reports in the log (a sanitizer build reports; others print 0).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="$root/build/dev/rumbolax"
out="soak"
frames=100000
seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ ! -x "$exe" ]; then
  echo "soak: no game at $exe (build it, or give --exe)" >&2
  exit 2
fi
mkdir -p "$out"
rm -rf "$out/saves" "$out/trace.jsonl"

python3 - "$frames" "$seed" > "$out/input.txt" <<'PY'
import random, sys
frames, seed = int(sys.argv[1]), int(sys.argv[2])
rnd = random.Random(seed)
# Design coordinates (1280 x 720, y down): the title's start, the shop's
# play button, the first zone of the mission page.
flow = [(640, 475), (1100, 620), (300, 360)]
fingers = [None, None, None]
for frame in range(1, frames):
    for touch, at in enumerate(fingers):
        if at is None and rnd.random() < 0.04:
            if rnd.random() < 0.8:
                x = rnd.randrange(0, 400) if rnd.random() < 0.6 else rnd.randrange(880, 1280)
                y = rnd.randrange(480, 720)
            else:
                x, y = rnd.randrange(0, 1280), rnd.randrange(0, 720)
            fingers[touch] = (x, y)
            print(frame, "began", x, y, touch)
        elif at is not None and rnd.random() < 0.15:
            print(frame, "ended" if rnd.random() < 0.9 else "cancelled", at[0], at[1], touch)
            fingers[touch] = None
        elif at is not None and rnd.random() < 0.3:
            x = min(1279, max(0, at[0] + rnd.randrange(-120, 120)))
            y = min(719, max(0, at[1] + rnd.randrange(-120, 120)))
            fingers[touch] = (x, y)
            print(frame, "moved", x, y, touch)
    # The way into a battle as a burst: start, play, then the zone.
    step = frame % 600
    if step in (300, 360, 375):
        x, y = flow[(300, 360, 375).index(step)]
        print(frame, "began", x, y, 5)
        print(frame + 1, "ended", x, y, 5)
    if rnd.random() < 0.0005:
        print(frame, "back")
    if frame % 20000 == 10000:
        print(frame, "background")
        print(frame + 5, "foreground")
PY

# Resident memory with the frames traced so far, once a second.
"$exe" --headless --bot --bot-endless --frames "$frames" --size 320x180 --seed "$seed" --clock 1700000000 \
  --save-dir "$out/saves" --script "$out/input.txt" --trace "$out/trace.jsonl" --status "$out/status.json" \
  > "$out/log.txt" 2>&1 &
pid=$!
: > "$out/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  lines=0
  [ -e "$out/trace.jsonl" ] && lines=$(wc -l < "$out/trace.jsonl")
  [ -n "$rss" ] && echo "$lines $rss" >> "$out/rss.txt"
  sleep 1
done
code=0
wait "$pid" || code=$?

python3 - "$out" "$code" <<'PY' | tee "$out/soak.txt"
import json, sys
out, code = sys.argv[1], int(sys.argv[2])
views, stages, first_stage_end, last = {}, [], None, None
in_battle = False
with open(out + "/trace.jsonl") as trace:
    for line in trace:
        t = json.loads(line)
        views[t["view"]] = views.get(t["view"], 0) + 1
        battle = "stage" in t
        if battle:
            s = t["stage"]["index"]
            if not stages or stages[-1] != s:
                stages.append(s)
            if len(stages) > 1 and first_stage_end is None:
                first_stage_end = t["frame"]
        elif in_battle and first_stage_end is None:
            first_stage_end = t["frame"]
        in_battle = battle
        last = t["frame"]
# Samples once the first frame is drawn (before it the process is still starting).
samples = [tuple(map(int, l.split())) for l in open(out + "/rss.txt") if len(l.split()) == 2]
samples = [s for s in samples if s[0] > 0]
def rss_at(frame):
    after = [kb for f, kb in samples if f >= frame]
    return after[0] if after else (samples[-1][1] if samples else 0)
log = open(out + "/log.txt", errors="replace").read()
reports = log.count("ERROR: AddressSanitizer") + log.count("ERROR: LeakSanitizer") + log.count("runtime error:")
names = {1: "battle", 2: "shop", 3: "title", 4: "logo"}
print("exit code", code)
print("frames", (last + 1) if last is not None else 0)
print("views", ", ".join(f"{names.get(v, v)} {n}" for v, n in sorted(views.items())))
print("stages in order", " ".join(map(str, stages)))
print("distinct stages", len(set(stages)))
if samples:
    print("rss_kb start", samples[0][1], "after first stage",
          rss_at(first_stage_end) if first_stage_end is not None else "-", "(frame", first_stage_end, ")",
          "max", max(kb for _, kb in samples), "end", samples[-1][1])
print("sanitizer reports", reports)
PY
exit "$code"
