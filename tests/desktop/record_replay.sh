#!/usr/bin/env bash
# A recorded window session: the desktop backend (an SDL window with a GLES2
# context) under a virtual X display plays the first stage from key and mouse
# events pushed into SDL's queue, and records them with --record; the
# recording replayed headless with the same seed and clock must give the same
# trace and status. Usage: record_replay.sh EXE WORK_DIR
# Exits 77 (skipped) when no virtual display or window can be had.
set -euo pipefail
exe="$1"; work="$2"
skip=77
if ! command -v xvfb-run > /dev/null; then
  echo "desktop session: skipped, xvfb-run is not installed"
  exit $skip
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Right held with two jumps, a step back, the pause button clicked and the
# resume button clicked.
cat > keys.txt <<'KEYS'
5 keydown right
40 keydown space
42 keyup space
90 keydown space
91 keyup space
150 keyup right
160 keydown left
170 keyup left
175 keydown right
200 began 1230 50 0
201 ended 1230 50 0
230 began 530 480 0
231 ended 530 480 0
300 keyup right
KEYS
common=(--battle 0 --frames 330 --seed 1 --clock 1700000000)
if ! SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$exe" "${common[@]}" \
    --save-dir window-saves --script keys.txt --record recorded.txt --status window.json --trace window.jsonl \
    > window.log 2>&1; then
  if grep -q "cannot open the window\|no OpenGL ES 2.0 context\|cannot start the video system" window.log; then
    echo "desktop session: skipped, no window under the virtual display:"
    cat window.log
    exit $skip
  fi
  echo "desktop session: the window run failed:"
  cat window.log
  exit 1
fi
# Every pushed event must have come back out of SDL's queue into the recording.
pushed=$(grep -c . keys.txt)
recorded=$(grep -vc '^#' recorded.txt || true)
if [ "$pushed" != "$recorded" ]; then
  echo "desktop session: $pushed events pushed, $recorded recorded:"
  cat recorded.txt
  exit 1
fi
"$exe" --headless --size 320x180 "${common[@]}" --save-dir replay-saves --script recorded.txt \
  --status replay.json --trace replay.jsonl > replay.log 2>&1
cmp window.jsonl replay.jsonl
cmp window.json replay.json
echo "desktop session: $recorded events recorded in the window, the replay gives the same trace and status"
