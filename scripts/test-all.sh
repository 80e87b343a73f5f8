#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# native (plain, ASan+UBSan, TSan for the threaded parts, short libFuzzer runs),
# win64 under Wine, and
# the win32 build (its programs and setup compiled and linked; this machine cannot run 32-bit
# code); then the win64 setup program, tested in a fresh Wine prefix with the other win64 tests.
# Tests write only under build/: refreshing the user guide's pictures from their
# screenshots is a command of its own (scripts/guide-pictures.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
start=$(date +%s)
jobs=$(nproc)

# Leave no Wine session or virtual display behind.
trap 'bash scripts/stop-wine.sh build/win64; bash scripts/stop-wine.sh build/win64/installer-e2e; bash scripts/stop-wine.sh build/win64/.wine-state/journeys' EXIT

step() { echo; echo "=== $* ($(( $(date +%s) - start )) s)"; }

for preset in native native-asan native-tsan fuzz win64 win32; do
  step "configure and build $preset"
  cmake --preset "$preset" >/dev/null
  targets=()
  # TSan runs only the tests labelled "threads": build just those.
  [ "$preset" = native-tsan ] && targets=(--target device_threads_test framework_ledger_test)
  # Nothing of the 32-bit build runs here: its setup program builds every program it ships.
  [ "$preset" = win32 ] && targets=(--target tavix_setup)
  cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
done

step "setup program win64"
cmake --build --preset win64 --target tavix_setup

for preset in native native-asan native-tsan fuzz win64; do
  step "test $preset"
  ctest --preset "$preset" --no-tests=ignore
done
step "all tests passed"
ls -1 build/win32/installer/*-setup.exe build/win64/installer/*-setup.exe
