#!/usr/bin/env bash
# The benchmark suite in one table: each row its figure and its goal.
#
#   bench/run.sh [BUILD_DIR]     default build/ (./sniper.sh bench builds it first)
#
# Google Benchmark rows come from BUILD_DIR/bench/sniper_bench; the start-up
# and scene-load rows time scripted sessions as a whole (median of 5 runs);
# the client's frame rows need a display (Xvfb is used when present). A row
# whose benchmark is not in this build says "not built yet".
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$here/build}")"
bench="$build/bench/sniper_bench"
sniper="$build/sniper"
work="$(mktemp -d "${TMPDIR:-/tmp}/sniper-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

[ -x "$bench" ] || { echo "bench: $bench is missing; build first (./sniper.sh bench)" >&2; exit 2; }

# ---- Google Benchmark figures, headless --------------------------------------------------
# One process a benchmark: some leave process-wide state (the installed store,
# shared flags) that the next one would trip over.
: >"$work/headless.csv"
for name in BM_MissionThirtyFrame BM_RifleMissionThirtyFrame PhysicsStep/Living PhysicsRaycast \
            BM_SqlitePrefs_GetInt BM_SqlitePrefs_SetInt BM_FrameOfThousandComponents/1000; do
  "$bench" --benchmark_filter="^${name}\$" --benchmark_out="$work/one.csv" --benchmark_out_format=csv \
    --benchmark_min_time=0.5 >>"$work/headless.txt" 2>&1 && cat "$work/one.csv" >>"$work/headless.csv" || true
  rm -f "$work/one.csv"
done

# The client in a window: an empty clear-and-swap loop, the demo town, and
# mission 30 (three views, 10 s each, beside the same window's empty loop) at
# high on every core and at low pinned to two cores.
display_note=""
in_window() {  # command... : runs it on the display, or on a virtual screen of its own
  if [ -n "${DISPLAY:-}" ]; then "$@"
  else sh "$here/scripts/on-display.sh" 1280x720 "$@"; fi
}
if [ -n "${DISPLAY:-}" ] || command -v Xvfb >/dev/null; then
  in_window "$bench" --benchmark_filter='^Render(ClearAndSwap|DemoTown)' \
    --benchmark_out="$work/render.csv" --benchmark_out_format=csv >"$work/render.txt" 2>&1 || true
  load_menu="$(cut -d' ' -f1-3 /proc/loadavg)"
  in_window "$bench" --benchmark_filter='^MenuIdle' \
    --benchmark_out="$work/menu_idle.csv" --benchmark_out_format=csv >"$work/menu_idle.txt" 2>&1 || true
  load_high="$(cut -d' ' -f1-3 /proc/loadavg)"
  in_window "$bench" --benchmark_filter='^RenderMissionThirty/2' \
    --benchmark_out="$work/m30_high.csv" --benchmark_out_format=csv >"$work/m30_high.txt" 2>&1 || true
  load_low="$(cut -d' ' -f1-3 /proc/loadavg)"
  in_window env LP_NUM_THREADS=2 taskset -c 0,1 "$bench" --benchmark_filter='^RenderMissionThirty/0' \
    --benchmark_out="$work/m30_low.csv" --benchmark_out_format=csv >"$work/m30_low.txt" 2>&1 || true
else
  display_note="no display and no Xvfb"
fi

# Counter COLUMN of the first data row of a Google Benchmark CSV, or nothing.
counter() {
  local file="$1" column="$2"
  [ -f "$file" ] || return 0
  awk -F, -v c="$column" '/^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == c) k = i }; next }
                          k && $k != "" { print $k; exit }' "$file"
}
# "fps / median ms" of one view of a mission-30 run, in microseconds for the goal check.
m30_us() { local ms; ms="$(counter "$1" "${2}_ms")"; [ -n "$ms" ] && awk -v m="$ms" 'BEGIN { printf "%.3f", m * 1000 }'; }

# Time in microseconds of benchmark NAME from a CSV file, or nothing.
figure_us() {
  local file="$1" name="$2"
  [ -f "$file" ] || return 0
  awk -F, -v n="\"$name\"" '$1 == n && $3 != "" {
      t = $3; u = $5
      if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1000000
      printf "%.3f\n", t; exit }' "$file"
}

# ---- scripted sessions timed as a whole -----------------------------------------------------
cat >"$work/menu.script" <<'EOF'
launch
pref set FirstTime int -1
pref set init int 1
frames 1
press StrtGameBtn
until scene UI_MainMenu 30
EOF
cat >"$work/mission.script" <<'EOF'
launch
pref set FirstTime int -1
pref set init int 1
pref set energy int 10
pref set currentmission int 30
frames 1
set flag MainMenuScript.leveltoload 1
set flag Loading.once false
press StrtGameBtn
until scene MissionScene 30
EOF

# Median wall time in microseconds of five runs of a script; nothing when it fails.
session_us() {
  local script="$1" times=() i start end
  for i in 1 2 3 4 5; do
    rm -f "$work/prefs.sqlite"*
    start=$(date +%s%N)
    XDG_DATA_HOME="$work" "$sniper" --headless --script "$script" --prefs "$work/prefs.sqlite" >/dev/null 2>&1 ||
      return 0
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
menu_us="$(session_us "$work/menu.script")"
mission_us="$(session_us "$work/mission.script")"
load_us=""
if [ -n "$menu_us" ] && [ -n "$mission_us" ]; then load_us=$((mission_us - menu_us)); fi

# ---- the table ------------------------------------------------------------------------------
show() {  # value in microseconds -> "1.23 ms" / "4.5 us" / "120 ns"
  awk -v t="$1" 'BEGIN {
    if (t >= 1000) printf "%.2f ms", t / 1000; else if (t >= 1) printf "%.2f us", t; else printf "%.0f ns", t * 1000 }'
}
printf '\n%-58s %14s   %s\n' "what" "figure" "goal"
printf '%-58s %14s   %s\n' "----" "------" "----"
row() {  # label, figure in us (or empty), goal text, goal in us, missing note
  local label="$1" us="$2" goal="$3" limit="$4" missing="${5:-not built yet}" mark=""
  if [ -z "$us" ]; then
    printf '%-58s %14s   %s\n' "$label" "$missing" "$goal"
    return
  fi
  mark=$(awk -v a="$us" -v b="$limit" 'BEGIN { print (a <= b) ? "met" : "MISSED" }')
  printf '%-58s %14s   %s (%s)\n' "$label" "$(show "$us")" "$goal" "$mark"
}
row "frame of mission 30 headless, sniper front end" "$(figure_us "$work/headless.csv" BM_MissionThirtyFrame)" "< 0.5 ms" 500
row "frame of mission 30 headless, rifle front end" "$(figure_us "$work/headless.csv" BM_RifleMissionThirtyFrame)" "< 0.5 ms" 500
row "physics step, every figure animated" "$(figure_us "$work/headless.csv" PhysicsStep/Living)" "< 1 ms" 1000
row "ray cast, 500 m across the level" "$(figure_us "$work/headless.csv" PhysicsRaycast)" "< 5 us" 5
row "mission scene load (mission 30; start-to-mission - to-menu)" "$load_us" "< 1 s" 1000000 "session failed"
row "process start to the main menu (scripted, headless)" "$menu_us" "< 1 s" 1000000 "session failed"
row "store read (getInt)" "$(figure_us "$work/headless.csv" BM_SqlitePrefs_GetInt)" "< 200 ns" 0.2
row "store write (setInt, written behind)" "$(figure_us "$work/headless.csv" BM_SqlitePrefs_SetInt)" "< 200 ns" 0.2
row "engine frame of 1000 components" "$(figure_us "$work/headless.csv" BM_FrameOfThousandComponents/1000)" "< 100 us" 100
render_missing="${display_note:-not built yet}"
row "client frame, empty clear-and-swap loop (1280x720)" "$(figure_us "$work/render.csv" RenderClearAndSwap/min_time:3.000/real_time)" "< 16.7 ms" 16667 "$render_missing"
row "client frame, demo town, quality 2 (high, 1280x720)" "$(figure_us "$work/render.csv" RenderDemoTown/2/min_time:3.000/real_time)" "< 16.7 ms (60 fps)" 16667 "$render_missing"
row "client frame, demo town, quality 0 (low, 1280x720)" "$(figure_us "$work/render.csv" RenderDemoTown/0/min_time:3.000/real_time)" "< 16.7 ms (60 fps)" 16667 "$render_missing"
menu_cpu_us=""
menu_cores="$(counter "$work/menu_idle.csv" cpu_cores)"
[ -n "$menu_cores" ] && menu_cpu_us="$(awk -v c="$menu_cores" 'BEGIN { printf "%.3f", c * 1000000 }')"
row "idle main menu: CPU time of a second of free play" "$menu_cpu_us" "< 1 s (one core)" 1000000 "$render_missing"
for run in high low; do
  csv="$work/m30_$run.csv"
  if [ "$run" = high ]; then what="high, all cores"; else what="low, 2 pinned cores"; fi
  m30_missing="$render_missing"
  [ -z "$display_note" ] && [ ! -s "$csv" ] && m30_missing="session failed"
  row "mission 30 $what: empty loop (median)" "$(m30_us "$csv" empty)" "< 16.7 ms" 16667 "$m30_missing"
  for view in scoped_out scoped_in bullet_camera; do
    row "mission 30 $what: ${view//_/ } (median)" "$(m30_us "$csv" "$view")" "< 16.7 ms (60 fps)" 16667 "$m30_missing"
  done
done
echo
for run in high low; do
  csv="$work/m30_$run.csv"
  [ -s "$csv" ] || continue
  load="$load_high"; [ "$run" = low ] && load="$load_low"
  printf 'mission 30 at %s, frames a second:' "$run"
  for view in empty scoped_out scoped_in bullet_camera; do
    printf ' %s %.1f' "$view" "$(counter "$csv" "${view}_fps")"
  done
  printf ' (load average before the run: %s)\n' "$load"
done
if [ -s "$work/menu_idle.csv" ]; then
  printf 'idle main menu: %s frames a second, %s drawn (load average before the run: %s)\n' \
    "$(counter "$work/menu_idle.csv" fps)" "$(counter "$work/menu_idle.csv" drawn)" "$load_menu"
fi
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1), load average now $(cut -d' ' -f1-3 /proc/loadavg)"
