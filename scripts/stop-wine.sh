#!/usr/bin/env bash
# Ends a build tree's Wine session and its private Xvfb display (the launcher starts both).
set -u
build=$(cd "${1:-build/win64}" 2>/dev/null && pwd) || exit 0
state="$build/.wine-state"
[ -d "$build/wineprefix" ] && WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null
if [ -f "$state/keeper.pid" ]; then
  pkill -P "$(cat "$state/keeper.pid")" 2>/dev/null
  kill "$(cat "$state/keeper.pid")" 2>/dev/null
  rm -f "$state/keeper.pid"
fi
if [ -f "$state/xvfb.pid" ]; then
  kill "$(cat "$state/xvfb.pid")" 2>/dev/null
  rm -f "$state/xvfb.pid"
fi
if [ -f "$state/display" ]; then
  pkill -f "^Xvfb $(cat "$state/display") " 2>/dev/null
  rm -f "$state/display"
fi
exit 0
