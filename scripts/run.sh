#!/usr/bin/env bash
# Installs what is missing, builds the Windows programs and starts TavixZ38Config under
# Wine: on the current display, or on a private virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)"
build=build/win64
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: the program runs on a private Xvfb display of $build."
fi
# The launcher prepares the prefix (and the simulated keyboard, when built) first.
bash cmake/wine-run.sh "$build" cmd.exe /c exit </dev/null >/dev/null 2>&1
if [ -z "${DISPLAY:-}" ]; then
  d=$(cat "$build/.wine-state/display")
  echo "Virtual display $d. See it with:  DISPLAY=$d import -window root shot.png"
  echo "TavixZ38Config starts hidden, as it does at every start; it runs until told to exit."
  echo "Stop it with: WINEPREFIX=\$PWD/$build/wineprefix wineserver -k"
fi
cd "$build/bin"
exec bash ../../../cmake/wine-run.sh .. ./TavixZ38Config.exe
