#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# native (plain, ASan+UBSan, TSan for the threaded parts, short libFuzzer runs),
# win64 under Wine, and
# the win32 build (compiled and linked; this machine cannot run 32-bit code).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
start=$(date +%s)
jobs=$(nproc)

# Leave no Wine session or virtual display behind.
trap 'bash scripts/stop-wine.sh build/win64' EXIT

step() { echo; echo "=== $* ($(( $(date +%s) - start )) s)"; }

for preset in native native-asan native-tsan fuzz win64 win32; do
  step "configure and build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

for preset in native native-asan native-tsan fuzz win64; do
  step "test $preset"
  ctest --preset "$preset" --no-tests=ignore
done
step "all tests passed"
