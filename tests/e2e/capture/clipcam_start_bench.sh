#!/usr/bin/env bash
# Start-up and paint figures (a benchmark: it prints, it does not pass or fail), under one
# Wine session:
# - the time from starting Clipcam.exe -t region to its overlay being on the screen,
#   against an empty Win32 program's time to its first window;
# - the time the overlay takes to repaint for one step of a region drag, against the
#   repaint of a plain screen-sized window that copies one picture of the screen, timed the
#   same way (clipcam_paint_bench.exe). The overlay draws the frozen screen once around
#   what it draws on it, so a step should cost about one copy (the aim: at most 1.5).
#   clipcam_start_bench.sh BUILD_DIR [RUNS]
set -u
build=$(cd "$1" && pwd)
runs=${2:-5}
launcher="$(cd "$(dirname "$0")/../../.." && pwd)/cmake/wine-run.sh"
bash "$launcher" "$build" cmd.exe /c exit >/dev/null 2>&1  # session and display up
export DISPLAY=${DISPLAY:-$(cat "$build/.wine-state/display")}
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all

# Milliseconds from the start of PROGRAM to a visible window named NAME.
time_to_window() {
  local name=$1 start now pid
  shift
  start=$(date +%s%N)
  /usr/lib/wine/wine64 "$@" >/dev/null 2>&1 </dev/null &
  pid=$!
  until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do sleep 0.005; done
  now=$(date +%s%N)
  echo $(((now - start) / 1000000))
  xdotool key Escape >/dev/null 2>&1
  wait $pid
}
# One round first that is not counted: the first start of each program in a session also
# fills caches that every later start finds filled.
time_to_window EmptyWindow "$build/tests/empty_window.exe" >/dev/null
xdotool mousemove 640 500
time_to_window "Clipcam Capture" "$build/bin/Clipcam.exe" -t region >/dev/null
total_clipcam=0
total_empty=0
for _ in $(seq 1 "$runs"); do
  e=$(time_to_window EmptyWindow "$build/tests/empty_window.exe")
  xdotool mousemove 640 500
  c=$(time_to_window "Clipcam Capture" "$build/bin/Clipcam.exe" -t region)
  echo "empty program: $e ms   Clipcam overlay: $c ms"
  total_empty=$((total_empty + e))
  total_clipcam=$((total_clipcam + c))
done
awk -v c="$total_clipcam" -v e="$total_empty" -v n="$runs" \
  'BEGIN { printf "mean: empty %.0f ms, Clipcam %.0f ms, ratio %.2f\n", e / n, c / n, c / e }'

ratios=()
for _ in $(seq 1 "$runs"); do
  line=$(/usr/lib/wine/wine64 "$build/tests/clipcam_paint_bench.exe" </dev/null 2>/dev/null | tr -d '\r')
  echo "$line"
  ratio=${line##*ratio }
  [[ $ratio =~ ^[0-9.]+$ ]] && ratios+=("$ratio")
done
if ((${#ratios[@]} > 0)); then
  printf '%s\n' "${ratios[@]}" | sort -n |
    awk '{ r[NR] = $1 } END { printf "median of %d runs: a drag step repaints in %.2f copies of the screen\n", NR, r[int((NR + 1) / 2)] }'
fi
