#!/usr/bin/env bash
# One stage of the bot's campaign as a test. Usage:
#   play_stage.sh EXE STAGE OUT_DIR [--twice]
# Plays the stage with scripts/campaign.sh (headless, small frame, fixed
# seed and clock, fresh save) and fails unless the bot cleared it. With
# --twice it plays it again into a second folder and fails unless the
# status and the trace are byte for byte the same.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
exe="$1"; stage="$2"; out="$3"; twice="${4:-}"
rm -rf "$out"
"$root/scripts/campaign.sh" --exe "$exe" --out "$out/first" "$stage"
python3 - "$out/first/stage$stage.json" "$stage" <<'PY'
import json, sys
status = json.load(open(sys.argv[1]))
stages = status.get("bot", {}).get("stages", [])
if not stages or not stages[0].get("cleared"):
    sys.exit("campaign: the bot did not clear stage %s: %s" % (sys.argv[2], json.dumps(stages)))
PY
if [ "$twice" = "--twice" ]; then
  "$root/scripts/campaign.sh" --exe "$exe" --out "$out/again" "$stage" > /dev/null
  for file in "stage$stage.json" "stage$stage.jsonl"; do
    if ! cmp "$out/first/$file" "$out/again/$file"; then
      echo "campaign: stage $stage played twice with the same seed gave a different $file" >&2
      exit 1
    fi
  done
  echo "campaign: stage $stage played twice: the same status and trace"
fi
