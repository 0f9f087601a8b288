#!/usr/bin/env bash
# measure.sh: what the window costs, measured from outside with public tools.
#
#   tools/perf/measure.sh [BINARY] [OUT_DIR] [-- GAME_ARG...]
#       defaults: build/tessaroo (make build: Release), ./perf-out
#
# Runs the game once under a private Xvfb with Mesa's software renderer
# (LIBGL_ALWAYS_SOFTWARE=1) and prints:
#   - CPU per frame while a piece is dragged over the board for 4 s: perf stat
#     task-clock of every thread of the game divided by the frames it presented;
#   - idle CPU over 30 s with nothing moving and no input, as a share of one core;
#   - launch to first frame: perf record of the exec and of the first
#     SDL_RenderPresent, beside the game's own loading time (the same start-up
#     headless, one frame, no window);
#   - peak memory: /usr/bin/time -v, maximum resident set size.
# Needs (Debian): xvfb xdotool linux-perf time bc. Frames are counted with a
# uprobe on SDL_RenderPresent, added here when missing (root or
# perf_event_paranoid -1) and removed again at the end if this script added it.
set -u
bin=$(realpath "${1:-build/tessaroo}")
out=${2:-./perf-out}
shift $(($# < 2 ? $# : 2))
[ "${1:-}" = "--" ] && shift
# A returning player by default: a new one gets the tutorial, whose piece is not where the drag starts.
extra=("$@")
[ ${#extra[@]} -gt 0 ] || extra=(--set NeedGuide=0)
size=450x800
drag_seconds=4
idle_seconds=30
mkdir -p "$out"
out=$(realpath "$out")
data=$(mktemp -d)
for t in Xvfb xdotool perf /usr/bin/time bc; do
  command -v $t >/dev/null || { echo "measure: $t is missing" >&2; exit 2; }
done
[ -x "$bin" ] || { echo "measure: no program at $bin" >&2; exit 2; }

sdl=$(ldd "$bin" | awk '/libSDL2-2.0.so/ {print $3}')
sdl=$(realpath "$sdl")
probe=probe_libSDL2:SDL_RenderPresent
added_probe=""
if ! perf probe -l 2>/dev/null | grep -q "$probe"; then
  perf probe -q -x "$sdl" SDL_RenderPresent || { echo "measure: cannot add a uprobe on $sdl" >&2; exit 2; }
  added_probe=yes
fi

w=${size%x*} h=${size#*x}
for n in $(seq 150 199); do [ -e /tmp/.X11-unix/X$n ] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 $((w + 64))x$((h + 64))x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  [ -n "$added_probe" ] && perf probe -q -d "$probe"
  rm -rf "$data"
}
trap cleanup EXIT
sleep 0.8
export DISPLAY=$disp LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

# The game's own loading: the same start-up and first frame without a window.
perf stat -x, -e task-clock -o "$out/headless.txt" -- \
  "$bin" --headless --frames 1 --data-dir "$data/headless" --seed 1 "${extra[@]}" >/dev/null 2>&1
headless_ms=$(awk -F, '/task-clock/ {print $1}' "$out/headless.txt")
/usr/bin/time -f %e -o "$out/headless-wall.txt" \
  "$bin" --headless --frames 1 --data-dir "$data/headless2" --seed 1 "${extra[@]}" >/dev/null 2>&1
headless_wall=$(tail -n 1 "$out/headless-wall.txt")

# The window: exec and presents recorded from the start; time -v around the game only.
perf record -q -e sched:sched_process_exec -e "$probe" -o "$out/start.data" -- \
  /usr/bin/time -v -o "$out/time.txt" "$bin" --data-dir "$data/window" --seed 1 --size "$size" "${extra[@]}" \
  >"$out/program.log" 2>&1 &
perfpid=$!
game=""
for i in $(seq 1 100); do
  timepid=$(pgrep -P "$perfpid" | head -n 1)
  [ -n "$timepid" ] && game=$(pgrep -P "$timepid" | head -n 1)
  [ -n "$game" ] && break
  sleep 0.05
done
[ -n "$game" ] || { echo "measure: the game did not start (see $out/program.log)" >&2; exit 1; }
wid=""
for i in $(seq 1 100); do wid=$(xdotool search --pid "$game" 2>/dev/null | tail -n 1); [ -n "$wid" ] && break; sleep 0.05; done
xdotool windowmove "$wid" 0 0 2>/dev/null
sleep 3  # door open, tray dealt

# Drag: press on the first tray piece and sweep over the board until told to stop.
xdotool mousemove 97 625 mousedown 1
(
  end=$(echo "$(date +%s.%N) + $drag_seconds + 1.5" | bc -l)
  k=0
  while [ "$(echo "$(date +%s.%N) < $end" | bc -l)" = 1 ]; do
    x=$((100 + (k * 7) % 250)) y=$((300 + (k * 5) % 300))
    xdotool mousemove $x $y
    k=$((k + 1))
    sleep 0.012
  done
  xdotool mousemove 60 760 mouseup 1  # over no board cell: the piece goes back
) &
dragger=$!
sleep 0.5
# utime + stime of the main thread alone, in clock ticks: the game, the engine
# and SDL's front end, without the renderer's rasterising threads.
main_ticks() { awk '{print $14 + $15}' "/proc/$game/task/$game/stat"; }
main_before=$(main_ticks)
perf stat -x, -e task-clock -e "$probe" -p "$game" -o "$out/drag.txt" -- sleep "$drag_seconds"
main_after=$(main_ticks)
wait "$dragger"

sleep 2  # the piece glides home, then nothing moves
perf stat -x, -e task-clock -e "$probe" -p "$game" -o "$out/idle.txt" -- sleep "$idle_seconds"

kill -TERM "$game"
wait "$perfpid" 2>/dev/null

drag_ms=$(awk -F, '/task-clock/ {print $1}' "$out/drag.txt")
drag_frames=$(awk -F, -v p="$probe" '$3 == p {print $1}' "$out/drag.txt")
idle_ms=$(awk -F, '/task-clock/ {print $1}' "$out/idle.txt")
idle_frames=$(awk -F, -v p="$probe" '$3 == p {print $1}' "$out/idle.txt")
perf script -i "$out/start.data" -F comm,time,event 2>/dev/null >"$out/start.txt"
exec_t=$(awk '$1 == "tessaroo" && /sched_process_exec/ {sub(":", "", $2); print $2; exit}' "$out/start.txt")
first_t=$(awk '/SDL_RenderPresent/ {sub(":", "", $2); print $2; exit}' "$out/start.txt")
peak_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out/time.txt")

if [ "${drag_frames:-0}" -eq 0 ]; then
  echo "measure: no frame presented during the drag: it missed the tray piece (see $out/program.log)" >&2
  exit 1
fi
printf 'drag:   %d frames presented in %s s, %.1f ms CPU => %.3f ms CPU per frame (%.1f fps)\n' \
  "$drag_frames" "$drag_seconds" "$drag_ms" "$(echo "$drag_ms / $drag_frames" | bc -l)" \
  "$(echo "$drag_frames / $drag_seconds" | bc -l)"
printf '        main thread alone %.0f ms CPU => %.3f ms per frame\n' \
  "$(echo "($main_after - $main_before) * 1000 / $(getconf CLK_TCK)" | bc -l)" \
  "$(echo "($main_after - $main_before) * 1000 / $(getconf CLK_TCK) / $drag_frames" | bc -l)"
printf 'idle:   %.1f ms CPU in %s s = %.2f %% of one core, %d frames presented\n' \
  "$idle_ms" "$idle_seconds" "$(echo "$idle_ms / ($idle_seconds * 10)" | bc -l)" "$idle_frames"
printf 'launch: exec to first frame %.0f ms; the game alone (headless, 1 frame) %.0f ms wall, %.0f ms CPU\n' \
  "$(echo "($first_t - $exec_t) * 1000" | bc -l)" "$(echo "$headless_wall * 1000" | bc -l)" "$headless_ms"
printf 'memory: peak resident %.1f MB\n' "$(echo "$peak_kb / 1024" | bc -l)"
