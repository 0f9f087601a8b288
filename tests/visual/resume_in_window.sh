#!/usr/bin/env bash
# A returning player in the real window (run under Xvfb, driven by xdotool):
# a piece dragged from the tray lands and scores; the window is closed; the
# next start shows the same board, pieces and score.
#   tests/visual/resume_in_window.sh BINARY SHOTS_DIR
set -euo pipefail
bin=$(realpath "$1")
shots=$(realpath "${2:-.}")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
saved() { sqlite3 "$data/tessaroo.db" "select value from store where key = '$1'" 2>/dev/null; }

# Polls a condition until it holds, for at most SECONDS; says what it waited for.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "resume: no $what within $seconds s"; return 1; }
    sleep 0.1
  done
}
# The round's "ready" line in the trace: the door is open and the pieces take a drag.
round_ready() { grep -q '"kind":"round","name":"ready"' "$1" 2>/dev/null; }
scored() { [ "$(saved ClassicCurScore)" -gt 0 ] 2>/dev/null; }

play() {
  local trace="$data/trace-$1.jsonl"
  # A player past the tutorial and this version's update reward: nothing covers the drag.
  "$bin" --data-dir "$data" --seed 1 --size 450x800 --set NeedGuide=0 \
    --set CAN_GET_VERSION_REWARD1.0.0=0 --trace "$trace" &
  local pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --name '^Tessaroo$' | head -1)
  [ -n "$window" ] || { echo "resume: no window appeared"; kill "$pid"; exit 1; }
  wait_for 30 "round ready (past the loading bar and the door)" round_ready "$trace" ||
    { kill "$pid"; exit 1; }
  if [ "$1" = drag ]; then
    # The bar of three in the first slot, held 156 px under where it should land.
    # The pauses pace the gesture as a finger would; nothing waits on them.
    xdotool mousemove --window "$window" 97 625 mousedown 1
    for y in 600 560 520 490 472; do xdotool mousemove --window "$window" 85 "$y"; sleep 0.05; done
    sleep 0.3
    xdotool mouseup 1
    # Each drop commits the round to the store.
    wait_for 20 "score in the store after the drop" scored || { kill "$pid"; exit 1; }
  fi
  import -window "$window" "$shots/resume-$1.png"
  kill -TERM "$pid"  # a quit counts as losing focus: the round is saved
  wait "$pid"
}

play drag
score=$(saved ClassicCurScore)
board=$(saved LastBoardInfo)
pieces=$(saved LastBlocksInfo)
[ "$score" -gt 0 ] || { echo "resume: the drop scored nothing ($score)"; exit 1; }
case "$board" in *1*) ;; *) echo "resume: no cell saved on the board"; exit 1 ;; esac
echo "resume: saved score $score, pieces $pieces"

play look
[ "$(saved ClassicCurScore)" = "$score" ] || { echo "resume: the score changed"; exit 1; }
[ "$(saved LastBoardInfo)" = "$board" ] || { echo "resume: the board changed"; exit 1; }
[ "$(saved LastBlocksInfo)" = "$pieces" ] || { echo "resume: the pieces changed"; exit 1; }
echo "resume: the same board, pieces and score after a restart"
