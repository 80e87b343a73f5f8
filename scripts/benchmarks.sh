#!/usr/bin/env bash
# Speed and memory of the whole program, side by side (figures, not pass or fail):
#   - TavixZ38Config start to its notification icon against an empty Win32 program, its
#     private memory idle in the tray after the window was shown once, and the time to
#     bring the window back from the tray (win64 under Wine);
#   - the apply through the simulated keyboard against the protocol floor (the waits the
#     protocol itself asks for) for 0, 1 and 30 macros, timed by the keyboard's record of
#     the frames (win64 under Wine); beside it the apply's own work without any wait
#     (native build), the part of that figure the program's code adds;
#   - Clipcam start to its overlay against an empty Win32 program (win64 under Wine);
#   - a linked program brought to the front: time until the keyboard has the last frame of
#     its profile, against the protocol's own waits for that apply (win64 under Wine).
# Builds what it needs first. Usage: bash scripts/benchmarks.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
bash scripts/install-deps.sh
for preset in native win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
done
trap 'bash scripts/stop-wine.sh build/win64' EXIT
root=$(pwd)

startup=$(cd tests/e2e/shell && ROUNDS=$rounds python3 startup_benchmark.py "$root/build/win64" 2>&1)
driver=$(bash cmake/wine-run.sh build/win64 build/win64/tests/apply_benchmark.exe "$rounds" 2>&1)
work=$(build/native/bin/device_apply_cost_benchmark --benchmark_filter=BM_ApplyWithoutWaits 2>/dev/null)
clipcam=$(bash tests/e2e/capture/clipcam_start_bench.sh build/win64 "$rounds" 2>&1 | tail -1)
link=$(cd tests/e2e/shell && python3 link_switch_benchmark.py "$root/build/win64" "$rounds" 2>&1 | tail -1)

# apply_benchmark.exe: "MACROS FRAMES FLOOR_MS WALL_MS RATIO ..."
driver_field() { awk -v n="$1" -v f="$2" '$1 == n && NF >= 5 { print $f }' <<<"$driver"; }
work_ratio() { sed -n "s/.*ratio_to_floor=\([0-9.]*\).*/\1/p" <<<"$(grep "BM_ApplyWithoutWaits/$1 " <<<"$work")"; }
startup_field() { sed -n "s/$1/\1/p" <<<"$startup"; }
row() { printf "%-68s%-10s%s\n" "$@"; }

echo
row "figure" "measured" "goal"
row "start to tray icon / empty program (ratio)" "$(startup_field '^ratio \([0-9.]*\).*')" "<= 1.3"
row "private memory idle in the tray after one show (MB)" \
  "$(startup_field '^private memory[^:]*: \([0-9.]*\) MB.*')" "<= 16"
row "window back from the tray / empty program's first window" "$(startup_field '^show ratio \([0-9.]*\).*')" \
  "<= 1.2"
for n in 0 1 30; do
  row "apply through the simulated keyboard, $n macros / floor $(driver_field "$n" 3) ms" \
    "$(driver_field "$n" 5)" "<= 1.01"
done
for n in 0 1 30; do
  row "  the apply's own work without waits (native), $n macros" "$(work_ratio "$n")" ""
done
row "Clipcam start to overlay / empty program (ratio)" "$(sed -n 's/.*ratio \([0-9.]*\).*/\1/p' <<<"$clipcam")" \
  "<= 1.3"
row "linked program in front -> keyboard holds its profile (ms)" \
  "$(sed -n 's/.*median \([0-9]*\) ms.*/\1/p' <<<"$link")" \
  "<= $(sed -n 's/.*goal <= \([0-9]*\) ms.*/\1/p' <<<"$link")"
echo
echo "$startup"
echo "$driver"
echo "$clipcam"
echo "$link"
