#!/usr/bin/env bash
# perf.sh: what the game costs beside the least the same work can cost, one
# row per figure: ours, the floor, and ours over the floor.
#
#   tools/perf/perf.sh [BUILD_DIR]        (make perf: BUILD_DIR is build/)
#   PERF_RUNS=N    window runs whose median each noisy figure is (default 3)
#   PERF_QUICK=1   one run with short phases, for trying a change
#   PERF_OUT=DIR   where the raw measurements go (default perf-out/)
#
# The window figures run the game and tools/perf/floor (tessaroo-floor) under
# a private Xvfb with SDL's software renderer (LIBGL_ALWAYS_SOFTWARE=1), the
# pointer driven by xdotool:
#   - idle: wake-ups a second of the main thread (its voluntary context
#     switches) and CPU of every thread, nothing moving, empty and nearly full board;
#     the music plays, so the floor of its CPU is a bare window whose sound
#     device plays silence in buffers as long as the game's (2048 frames);
#   - drag: CPU of every thread (perf stat task-clock) over the frames presented
#     (uprobes on SDL_RenderPresent and SDL_UpdateWindowSurfaceRects: with
#     SDL's software renderer a frame that changed only in places pushes just
#     those to the window, the other frames present whole; SDL's own present
#     reaches the latter inside the library, where no uprobe sees it, so each
#     frame counts once) while a tray piece sweeps over the board, one
#     pointer step every 12 ms or a little more, as a finger's touches come;
#     each program's frames a second go to the raw values (NAME.fps.values);
#     floor: a window that copies one window-sized texture and presents it;
#   - peak memory: the most resident (VmHWM) 10 s after launch, a drag included;
#     floor: a bare window that presented one frame;
#   - launch: exec to the first present (perf record of both).
# The headless frame is the game's own loop without a window, a piece dragged
# over a nearly full board each frame. The rules figures come from Google
# Benchmark: build/bench/RulesBench against build/bench/RulesFloorBench, run
# in turn; an entry that is not built yet prints n/a.
# Needs (Debian): xvfb xdotool linux-perf time bc jq; make perf installs them.
# The uprobes are added when missing (root or perf_event_paranoid -1) and removed
# at the end if this script added them. The probes are the whole machine's, so
# two runs at once spoil each other's frame counts: run one at a time.
set -u
build=$(realpath "${1:-build}")
out=${PERF_OUT:-./perf-out}
runs=${PERF_RUNS:-3}
drag_seconds=4
idle_seconds=10
settle_seconds=3
session_seconds=10
headless_frames=10000
if [ "${PERF_QUICK:-0}" != 0 ]; then
  runs=1 drag_seconds=2 idle_seconds=3 headless_frames=3000
fi
game=$build/tessaroo
floor=$build/tessaroo-floor
# A returning player past the tutorial and this version's update reward: nothing covers the tray.
player=(--seed 1 --set NeedGuide=0 --set "CAN_GET_VERSION_REWARD1.0.0=0")
empty_board=()
# Every row and column keeps a hole, so nothing clears, and a 3x3 corner is free, so the round goes on.
full_board=(--set "LastBoardInfo=0,1,1,1,1,1,1,1,1,0,1,1,1,1,1,1,1,1,0,1,1,1,1,1,1,1,1,0,1,1,1,1,1,1,1,1,0,1,1,1,1,1,1,1,1,0,0,0,1,1,1,1,1,0,0,0,1,1,1,1,1,0,0,0")
checker_board=(--set "LastBoardInfo=$(for i in $(seq 0 63); do printf '%s' $((((i / 8) + (i % 8)) % 2))$([ "$i" -lt 63 ] && echo ,); done)")

mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
for t in Xvfb xdotool perf bc jq; do
  command -v $t >/dev/null || { echo "perf: $t is missing (make perf installs it)" >&2; exit 2; }
done
for b in "$game" "$floor"; do
  [ -x "$b" ] || { echo "perf: no program at $b (make perf builds it)" >&2; exit 2; }
done

sdl=$(realpath "$(ldd "$game" | awk '/libSDL2-2.0.so/ {print $3}')")
probe=probe_libSDL2:SDL_RenderPresent
pushed=probe_libSDL2:SDL_UpdateWindowSurfaceRects
added_probes=()
for p in "$probe" "$pushed"; do
  if ! perf probe -l 2>/dev/null | grep -q "$p "; then
    perf probe -q -x "$sdl" "${p#probe_libSDL2:}" || { echo "perf: cannot add a uprobe on $sdl" >&2; exit 2; }
    added_probes+=("$p")
  fi
done

# Xvfb picks a free display itself, so parallel runs never share one.
Xvfb -displayfd 3 -screen 0 1144x1984x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
program=""
recorder=""
stop_program() {
  [ -n "$program" ] && kill -TERM "$program" 2>/dev/null
  [ -n "$recorder" ] && wait "$recorder" 2>/dev/null
  program="" recorder=""
}
cleanup() {
  stop_program
  kill "$xvfb" 2>/dev/null
  for p in "${added_probes[@]}"; do perf probe -q -d "$p"; done
  rm -rf "$work"
}
trap cleanup EXIT
for i in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "perf: Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(head -n 1 "$work/display") LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

calc() { echo "$1" | bc -l; }
# scaled N SCALE: N times a decimal SCALE, cut to whole pixels as bc and cut
# would, in the shell's own integers.
scaled() {
  local whole=${2%%.*} decimals=""
  [[ $2 == *.* ]] && decimals=${2#*.}
  local unit=$((10 ** ${#decimals}))
  echo $(($1 * (${whole:-0} * unit + 10#${decimals:-0}) / unit))
}
now() { date +%s.%N; }

# launch NAME PROGRAM ARG...: starts it under perf record (its exec and its
# presents), sets $program to its pid and moves its window to the top-left;
# fails, said why, when no window shows within a busy machine's patience.
launch() {
  local name=$1
  shift
  perf record -q -e sched:sched_process_exec -e "$probe" -o "$out/$name.start.data" -- "$@" \
    >"$out/$name.log" 2>&1 &
  recorder=$!
  launched_at=$(now)
  program=""
  local i wid=""
  for i in $(seq 1 200); do
    program=$(pgrep -P "$recorder" | head -n 1)
    [ -n "$program" ] && break
    sleep 0.02
  done
  [ -n "$program" ] || { echo "perf: $name did not start (see $out/$name.log)" >&2; return 1; }
  # Looking for the window asks the X server about every window while the
  # program is still setting its own up: polling from the start made the
  # first frame come 45 -> 76 ms after exec (median of 10). The first frame
  # is long shown a second in.
  sleep 1
  for i in $(seq 1 500); do
    wid=$(xdotool search --pid "$program" 2>/dev/null | tail -n 1)
    [ -n "$wid" ] && break
    sleep 0.02
  done
  if [ -z "$wid" ]; then
    echo "perf: $name opened no window (see $out/$name.log); its figures are left out" >&2
    stop_program
    return 1
  fi
  xdotool windowmove "$wid" 0 0 2>/dev/null
}

# Sleeps until SECONDS after the launch.
until_after_launch() {
  local left
  left=$(calc "$launched_at + $1 - $(now)")
  [ "$(calc "$left > 0")" = 1 ] && sleep "$left"
}

# The drag at a scale of the 450x800 layout: press on a tray piece (X: 97 the
# first, 352 the third), sweep over the board, let go where no cell is, so the
# piece goes home.
drag_start() {
  local scale=$1 seconds=$2 piece=$3 k steps
  # One xdotool for the whole sweep: a process (or a calculator) started for
  # every step would load the machine under both programs and slow the sweep.
  # Steps of at least 12 ms outlast the measurement, which starts 0.5 s in.
  steps=$(calc "($seconds + 1) / 0.012" | cut -d. -f1)
  local sweep=()
  for k in $(seq 0 "$steps"); do
    sweep+=(mousemove "$(scaled $((100 + (k * 7) % 250)) "$scale")"
      "$(scaled $((300 + (k * 5) % 300)) "$scale")" sleep 0.012)
  done
  xdotool mousemove "$(scaled "$piece" "$scale")" "$(scaled 625 "$scale")" mousedown 1
  xdotool "${sweep[@]}" mousemove "$(scaled 60 "$scale")" "$(scaled 760 "$scale")" mouseup 1 &
  dragger=$!
  sleep 0.5
}

# CPU ms and presents of the program over SECONDS: "ms frames".
cpu_and_frames() {
  perf stat -x, -e task-clock -e "$probe" -e "$pushed" -p "$program" -o "$work/stat.txt" -- sleep "$1"
  awk -F, -v p="$probe" -v q="$pushed" '/task-clock/ {ms = $1} $3 == p || $3 == q {f += $1}
    END {print ms + 0, f + 0}' "$work/stat.txt"
}

# Voluntary context switches of the main thread: each is one sleep, so one wake-up.
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$program/task/$program/status"; }

peak_mb() { awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$program/status"; }

# Launch to first present in ms, from the recording of the stopped program.
first_frame_ms() {
  perf script -i "$out/$1.start.data" -F time,event 2>/dev/null |
    awk '/sched_process_exec/ && !e {sub(":", "", $1); e = $1}
         /SDL_RenderPresent/ && e {sub(":", "", $1); printf "%.1f", ($1 - e) * 1000; exit}'
}

# drag_per_frame NAME SCALE [PIECE_X]: ms CPU per presented frame of the running program.
drag_per_frame() {
  drag_start "$2" "$drag_seconds" "${3:-97}"
  read -r ms frames < <(cpu_and_frames "$drag_seconds")
  wait "$dragger"
  # A figure per frame means little without the frame rate it was taken at.
  record "$1.fps" "$(calc "$frames / $drag_seconds")"
  if [ "$frames" -eq 0 ]; then
    echo "perf: $1 presented no frame during the drag (see $out/$1.log)" >&2
    echo n/a
  else
    calc "$ms / $frames"
  fi
}

# idle NAME: "wake-ups-a-second cpu-percent" of the running program.
idle() {
  local before after ms frames
  before=$(wakeups)
  read -r ms frames < <(cpu_and_frames "$idle_seconds")
  after=$(wakeups)
  echo "$(calc "($after - $before) / $idle_seconds") $(calc "$ms / ($idle_seconds * 10)")"
}

record() { echo "$2" >>"$out/$1.values"; }

rm -f "$out"/*.values
# One session each; a session whose window did not show leaves its figures out.
session_empty() {
  launch game-empty "$game" --data-dir "$1/empty" --size 450x800 "${player[@]}" "${empty_board[@]}" || return
  until_after_launch "$settle_seconds"
  record drag_empty "$(drag_per_frame game-empty 1)"
  until_after_launch "$session_seconds"
  record peak_game "$(peak_mb)"
  read -r w c < <(idle)
  record wake_empty "$w"
  record idle_empty "$c"
  stop_program
  record first_game "$(first_frame_ms game-empty)"
}
session_full() {
  launch game-full "$game" --data-dir "$1/full" --size 450x800 "${player[@]}" "${full_board[@]}" || return
  # As long after launch as the empty board's idle, so the start-up's delayed
  # calls (the ad network's first load) are over on both.
  until_after_launch "$session_seconds"
  read -r w c < <(idle)
  record wake_full "$w"
  record idle_full "$c"
  stop_program
}
session_checker() {
  launch game-checker "$game" --data-dir "$1/checker" --size 450x800 "${player[@]}" "${checker_board[@]}" || return
  until_after_launch "$settle_seconds"
  # The checkerboard takes only the third piece, a single cell.
  record drag_checker "$(drag_per_frame game-checker 1 352)"
  stop_program
}
session_big() {
  launch game-big "$game" --data-dir "$1/big" --size 1080x1920 "${player[@]}" "${empty_board[@]}" || return
  until_after_launch "$settle_seconds"
  record drag_big "$(drag_per_frame game-big 2.4)"
  stop_program
}
session_floor_bare() {
  launch floor-bare "$floor" bare --size 450x800 || return
  until_after_launch "$session_seconds"
  record peak_floor "$(peak_mb)"
  read -r w c < <(idle)
  record wake_floor "$w"
  stop_program
  record first_floor "$(first_frame_ms floor-bare)"
}
session_floor_sound() {
  launch floor-sound "$floor" bare --size 450x800 --sound 2048 || return
  until_after_launch "$settle_seconds"
  read -r w c < <(idle)
  record idle_sound_floor "$c"
  stop_program
}
# session_floor_copy NAME SIZE SCALE VALUES
session_floor_copy() {
  launch "$1" "$floor" copy --size "$2" || return
  sleep 0.5
  record "$4" "$(drag_per_frame "$1" "$3")"
  stop_program
}

for run in $(seq 1 "$runs"); do
  echo "perf: window run $run of $runs" >&2
  session_empty "$work/data$run"
  session_full "$work/data$run"
  session_checker "$work/data$run"
  session_big "$work/data$run"
  session_floor_bare
  session_floor_sound
  session_floor_copy floor-copy 450x800 1 drag_floor
  session_floor_copy floor-copy-big 1080x1920 2.4 drag_big_floor
done

# The headless frame: the same script with and without its dragged frames, so
# start-up and loading cancel out. Each drag step is one frame. Each run starts
# from a data folder of its own, as the other does; start-up still varies by a
# few ms from run to run, which is why there are thousands of frames.
headless_script() {
  echo "round board oooooooo/o.oooooo/oo.ooooo/ooo.oooo/oooo.ooo/ooooo.../ooooo.../ooooo..."
  echo "wait 1.5"
  echo "down 97 625"
  local k
  for k in $(seq 1 "$1"); do echo "drag $((100 + (k * 7) % 250)) $((300 + (k * 5) % 300))"; done
  echo "up 60 760"
}
headless_ms() {
  perf stat -x, -e task-clock -o "$work/headless.txt" -- "$game" --headless --script "$1" \
    --data-dir "$work/headless-$2" "${player[@]}" >>"$out/headless.log" 2>&1
  awk -F, '/task-clock/ {print $1}' "$work/headless.txt"
}
headless_script "$headless_frames" >"$work/frames.txt"
headless_script 0 >"$work/none.txt"
for run in $(seq 1 "$runs"); do
  with=$(headless_ms "$work/frames.txt" "$run-with")
  without=$(headless_ms "$work/none.txt" "$run-without")
  record headless "$(calc "($with - $without) * 1000 / $headless_frames")"
done

median() {
  [ -s "$out/$1.values" ] || { echo n/a; return; }
  grep -v n/a "$out/$1.values" | sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_once PROGRAM ENTRY per-item|per-second: one run of a benchmark entry,
# in ns per item (or per iteration) or items a second; n/a when missing.
bench_once() {
  local program=$build/bench/$1 entry=$2 kind=$3
  [ -x "$program" ] || { echo n/a; return; }
  local file=$work/bench-$(echo "$entry" | tr / -).json
  "$program" --benchmark_filter="^$entry\$" --benchmark_format=json >"$file" 2>/dev/null ||
    { echo n/a; return; }
  jq -r --arg name "$entry" --arg kind "$kind" '
    [.benchmarks[] | select(.name == $name)][0] // empty |
    (if .time_unit == "ms" then 1e6 elif .time_unit == "us" then 1e3 elif .time_unit == "s" then 1e9 else 1 end) as $unit |
    if .items_per_second then
      (if $kind == "per-second" then .items_per_second else 1e9 / .items_per_second end)
    else
      (if $kind == "per-second" then 1e9 / (.cpu_time * $unit) else .cpu_time * $unit end)
    end' "$file" | grep . || echo n/a
}

# bench_pair NAME ENTRY FLOOR_ENTRY per-item|per-second: three rounds of our
# entry and then the floor's, their medians in NAME.values and
# NAME_floor.values. This machine's speed can change by a third from one
# minute to the next; taking the two in turn keeps each pair in one state.
bench_pair() {
  local round
  for round in 1 2 3; do
    record "$1" "$(bench_once RulesBench "$2" "$4")"
    record "$1_floor" "$(bench_once RulesFloorBench "$3" "$4")"
  done
}

# row LABEL UNIT OURS FLOOR GOAL: the ratio is ours over the floor.
row() {
  local ratio=n/a
  if [ "$3" != n/a ] && [ "$4" != n/a ] && [ "$(calc "$4 != 0")" = 1 ]; then
    ratio=$(printf '%.1fx' "$(calc "$3 / $4")")
  fi
  fmt() { [ "$1" = n/a ] && echo n/a || printf '%.*f' "$2" "$1"; }
  printf '%-48s %10s %10s %8s  %s\n' "$1 ($2)" "$(fmt "$3" "$6")" "$(fmt "$4" "$6")" "$ratio" "$5"
}

echo "perf: rules benchmarks" >&2
bench_pair line LineClear/Mask LineClear/Floor per-item
bench_pair deal Deal/Mask Deal/Floor per-item
bench_pair move MoveGen/Mask MoveGen/Floor per-item
bench_pair greedy GreedyStep/Mask GreedyStep/Floor per-second

echo
echo "Tessaroo against the floor: software renderer under Xvfb, 450x800 unless named; medians of $runs"
printf '%-48s %10s %10s %8s  %s\n' "figure" "ours" "floor" "ratio" "goal"
row "idle wake-ups a second, empty board" "/s" "$(median wake_empty)" "$(median wake_floor)" "0" 1
row "idle wake-ups a second, nearly full board" "/s" "$(median wake_full)" "$(median wake_floor)" "0" 1
row "idle CPU, empty board" "% core" "$(median idle_empty)" "$(median idle_sound_floor)" "<= 0.1" 3
row "idle CPU, nearly full board" "% core" "$(median idle_full)" "$(median idle_sound_floor)" "<= 0.1" 3
row "headless frame, nearly full board, drag" "us" "$(median headless)" n/a "<= 25" 1
row "drag CPU per frame, empty board" "ms" "$(median drag_empty)" "$(median drag_floor)" "<= 0.8" 3
row "drag CPU per frame, checkerboard" "ms" "$(median drag_checker)" "$(median drag_floor)" "<= 0.8" 3
row "drag CPU per frame at 1080x1920" "ms" "$(median drag_big)" "$(median drag_big_floor)" "<= 2.5" 3
row "peak memory, 10 s with a drag" "MB" "$(median peak_game)" "$(median peak_floor)" "<= 35" 1
row "launch to first frame" "ms" "$(median first_game)" "$(median first_floor)" "<= 65" 0
row "LineClear" "ns" "$(median line)" "$(median line_floor)" "<= 17" 1
row "Deal" "ns" "$(median deal)" "$(median deal_floor)" "<= 100" 0
row "MoveGen, per next board" "ns" "$(median move)" "$(median move_floor)" "<= 5" 1
row "GreedyStep" "drops/s" "$(median greedy)" "$(median greedy_floor)" ">= 1200000" 0
echo "(raw values: $out/*.values, program logs: $out/*.log)"
