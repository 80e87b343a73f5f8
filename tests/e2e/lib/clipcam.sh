# Helpers the Clipcam end-to-end scripts share; sourced after they have set `failures` and
# `clipcam` (the process of the capture under way).
# shellcheck shell=bash

winpath() { local p=${1//\//\\}; echo "Z:$p"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# Waits (20 s at most) for a visible window of that title and prints its id.
wait_window() {
  local i id
  for i in $(seq 1 400); do
    id=$(window_id "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
# Waits for the capture to end; one that hangs is ended so that the next step starts clean.
# shellcheck disable=SC2154  # clipcam is set by the sourcing script
wait_clipcam_end() {
  local i
  for i in $(seq 1 400); do
    kill -0 "$clipcam" 2>/dev/null || return 0
    sleep 0.05
  done
  pkill -P "$clipcam" 2>/dev/null
  return 1
}
# A hand's click: move there, rest a moment, click.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool mousemove "$1" "$2" click 1
  sleep 0.2
}
