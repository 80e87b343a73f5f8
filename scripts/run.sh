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
display=${DISPLAY:-$(cat "$build/.wine-state/display")}
cd "$build/bin"
bash ../../../cmake/wine-run.sh .. ./TavixZ38Config.exe &
program=$!
# The program starts hidden in the notification area, as it does at every start. A second
# start is how a user (or the icon's double click) brings its window up.
for _ in $(seq 1 100); do
  DISPLAY=$display xdotool search --name '^Wine System Tray$' >/dev/null 2>&1 && break
  sleep 0.2
done
bash ../../../cmake/wine-run.sh .. ./TavixZ38Config.exe >/dev/null 2>&1 || true
echo "TavixZ38Config is running on display $display; its window is shown."
echo "  Look at it:  DISPLAY=$display import -window root shot.png"
echo "  Use it:      DISPLAY=$display xdotool ... (or any X client on that display)"
echo "  Stop it:     the icon's menu (right click, Exit), or: WINEPREFIX=\$PWD/$build/wineprefix wineserver -k"
wait $program
