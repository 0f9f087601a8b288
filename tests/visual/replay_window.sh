#!/usr/bin/env bash
# A window session recorded and replayed (run under Xvfb, driven by xdotool):
# the player drags a piece onto the board, opens and closes the settings
# popup with the back key, turns the sound off, closes the popup and the window; the recording played back
# headless leaves the same store and the same analytics.
#   tests/visual/replay_window.sh BINARY SHOTS_DIR
set -euo pipefail
bin=$(realpath "$1")
shots=$(realpath "${2:-.}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Waits (at most 20 s) for the session's trace to show a line with all the given texts.
traced() {
  local deadline=$((SECONDS + 20))
  until grep -F "$1" "$work/trace.jsonl" 2>/dev/null | grep -qF "$2"; do
    [ $SECONDS -lt $deadline ] || { echo "replay: waited in vain for $1 $2"; exit 1; }
    sleep 0.1
  done
}

# A player past the tutorial and this version's update reward, so no popup covers the drop.
"$bin" --data-dir "$work/played" --size 450x800 --set NeedGuide=0 \
  --set CAN_GET_VERSION_REWARD1.0.0=0 --record "$work/session.rec" --trace "$work/trace.jsonl" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^Tessaroo$' | head -1)
[ -n "$window" ] || { echo "replay: no window appeared"; kill "$pid"; exit 1; }
traced '"kind":"round"' '"name":"ready"'  # the door is open and the pieces take a drag
xdotool mousemove --window "$window" 225 625 mousedown 1
for y in 600 560 520 480 440 425; do xdotool mousemove --window "$window" 225 "$y"; sleep 0.05; done
sleep 0.3
xdotool mouseup 1
traced '"DropDown"' '"sound"'
xdotool key --window "$window" Escape
traced '"SettingView"' '"open"'
sleep 0.5
import -window "$window" "$shots/replay-session.png"
xdotool mousemove --window "$window" 112 293 click 1  # sound off
sleep 0.3
xdotool mousemove --window "$window" 381 180 click 1  # the popup's close button
traced '"SettingView"' '"closed"'
kill -TERM "$pid"
wait "$pid"

out=$("$bin" --headless --replay "$work/session.rec" --data-dir "$work/replayed")
echo "$out"
case "$out" in *"the store and analytics as recorded"*) ;; *) echo "replay: no match"; exit 1 ;; esac
sqlite3 "$work/played/tessaroo.db" .dump >"$work/played.sql"
sqlite3 "$work/replayed/tessaroo.db" .dump >"$work/replayed.sql"
cmp "$work/played.sql" "$work/replayed.sql" || { echo "replay: the stores differ"; exit 1; }
cmp "$work/played/analytics.jsonl" "$work/replayed/analytics.jsonl" ||
  { echo "replay: the analytics differ"; exit 1; }
grep -q '"name":"SettingView"' "$work/trace.jsonl"
[ "$(sqlite3 "$work/replayed/tessaroo.db" "select value from store where key = 'SoundEnable'")" = 0 ] ||
  { echo "replay: the replayed sound switch is not off"; exit 1; }
score=$(sqlite3 "$work/replayed/tessaroo.db" "select value from store where key = 'ClassicCurScore'")
[ "${score:-0}" -gt 0 ] || { echo "replay: the replayed drop scored nothing"; exit 1; }
echo "replay: $(grep -c '"input"' "$work/session.rec") inputs over $(tail -1 "$work/session.rec" | sed 's/.*"end":\([0-9]*\).*/\1/') frames; the same store (score $score) and analytics"
