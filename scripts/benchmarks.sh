#!/usr/bin/env bash
# Speed and memory of the whole program, side by side (figures, not pass or fail):
#   - TavixZ38Config start to its notification icon against an empty Win32 program, and its
#     private memory idle in the tray after the window was shown once (win64 under Wine);
#   - the apply's time against the protocol floor (the waits the protocol itself asks for)
#     for 0, 1 and 30 macros (native build);
#   - Clipcam start to its overlay against an empty Win32 program (win64 under Wine).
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
apply=$(build/native/bin/device_apply_cost_benchmark --benchmark_filter=BM_ApplyWithoutWaits 2>/dev/null)
clipcam=$(bash tests/e2e/capture/clipcam_start_bench.sh build/win64 "$rounds" 2>&1 | tail -1)

ratio() { sed -n "s/.*ratio_to_floor=\([0-9.]*\).*/\1/p" <<<"$(grep "BM_ApplyWithoutWaits/$1 " <<<"$apply")"; }
floor() { sed -n "s/.*floor_ms=\([0-9.k]*\).*/\1/p" <<<"$(grep "BM_ApplyWithoutWaits/$1 " <<<"$apply")"; }

echo
echo "figure                                              measured          goal"
printf "%-52s%-18s%s\n" "start to tray icon / empty program (ratio)" \
  "$(sed -n 's/^ratio \([0-9.]*\).*/\1/p' <<<"$startup")" "<= 1.5"
printf "%-52s%-18s%s\n" "private memory idle in the tray (MB)" \
  "$(sed -n 's/^private memory[^:]*: \([0-9.]*\) MB.*/\1/p' <<<"$startup")" "<= 20"
for n in 0 1 30; do
  printf "%-52s%-18s%s\n" "apply, $n macros / protocol floor of $(floor "$n") ms (ratio)" "$(ratio "$n")" "<= 1.03"
done
printf "%-52s%-18s%s\n" "Clipcam start to overlay / empty program (ratio)" \
  "$(sed -n 's/.*ratio \([0-9.]*\).*/\1/p' <<<"$clipcam")" "<= 1.5"
echo
echo "$startup"
echo "$clipcam"
