#!/usr/bin/env bash
# Installs what is missing, builds the Windows programs and starts TavixZ38Config under
# Wine: on the current display, or on a private virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/win64
# Only what the run uses: the two programs, the stand-ins for the keyboard's own parts and
# the pictures and language files beside them (the tests are built by the test command).
targets=(TavixZ38Config Clipcam InputTap DevProbe kvctl kvdrvx tavix_pictures tavix_language_files)
log=$build/run-build.log
mkdir -p "$build"
echo "Building the programs (a first build takes a few minutes; its output goes to $log)..."
if ! { cmake --preset win64 && cmake --build --preset win64 -j "$(nproc)" --target "${targets[@]}"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "The build failed; the whole output is in $log."
  exit 1
fi
# The launcher prepares the prefix (and the simulated keyboard) first.
echo "Starting Wine (the first start sets up its prefix: a minute or so)..."
bash cmake/wine-run.sh "$build" cmd.exe /c exit </dev/null >/dev/null 2>&1
display=${DISPLAY:-$(cat "$build/.wine-state/display")}
cd "$build/bin"
bash ../../../cmake/wine-run.sh .. ./TavixZ38Config.exe </dev/null >/dev/null 2>&1 &
program=$!
# The program starts hidden in the notification area, as it does at every start. A second
# start is how a user (or the icon's double click) brings its window up.
for _ in $(seq 1 100); do
  DISPLAY=$display xdotool search --name '^Wine System Tray$' >/dev/null 2>&1 && break
  sleep 0.2
done
bash ../../../cmake/wine-run.sh .. ./TavixZ38Config.exe </dev/null >/dev/null 2>&1 || true
for _ in $(seq 1 100); do
  DISPLAY=$display xdotool search --onlyvisible --name '^Tavix Z38 Keybord Driver Program$' >/dev/null 2>&1 && break
  sleep 0.2
done
echo "TavixZ38Config is running on display $display; its window is shown."
echo "  Look at it:  DISPLAY=$display import -window root shot.png"
echo "  Use it:      DISPLAY=$display xdotool ... (or any X client on that display)"
echo "  Stop it:     the icon's menu (right click, Exit), or: WINEPREFIX=\$PWD/$build/wineprefix wineserver -k"
wait $program
