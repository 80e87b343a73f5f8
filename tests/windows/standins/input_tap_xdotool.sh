#!/usr/bin/env bash
# Types real keys (xdotool, on the build tree's X display) while input_tap_probe.exe
# watches InputTap.dll's messages under Wine.   input_tap_xdotool.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
launcher="$(cd "$(dirname "$0")/../../.." && pwd)/cmake/wine-run.sh"
work=$(mktemp -d "$build/.wine-state/inputtap.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$build/bin"
# The probe gets a file, not our pipe: the Wine session it may start outlives it.
bash "$launcher" "$build" ../tests/input_tap_probe.exe "$(/usr/lib/wine/wine64 winepath -w "$work" 2>/dev/null || echo "$work")" \
  >"$work/probe.log" 2>&1 </dev/null &
probe=$!
# The launcher picks the display (a private Xvfb without DISPLAY); it is known once the
# probe is up, so it is read when the first keys are typed.
display=${DISPLAY:-}

wait_for() {
  local i
  for i in $(seq 1 600); do
    [ -e "$1" ] && return 0
    kill -0 $probe 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
focus() {
  local id
  id=$(DISPLAY=$display xdotool search --name '^InputTapProbe$' 2>/dev/null | head -1)
  [ -n "$id" ] && DISPLAY=$display xdotool windowfocus --sync "$id" 2>/dev/null
}

if wait_for "$work/phase-1"; then
  [ -n "$display" ] || display=$(cat "$build/.wine-state/display")
  focus
  DISPLAY=$display xdotool key --delay 50 a
  touch "$work/sent-1"
fi
if wait_for "$work/phase-2"; then
  focus
  DISPLAY=$display xdotool keydown Control_L sleep 0.1 keydown c sleep 0.1 keyup c sleep 0.1 keyup Control_L
  touch "$work/sent-2"
fi
wait $probe
status=$?
cat "$work/probe.log"
exit $status
