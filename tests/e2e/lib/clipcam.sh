# The end-to-end helpers for shell scripts (the Clipcam suites): windows waited for by title,
# hands that click, rest and type, pictures that have stopped changing. Sourced after the
# script has set `failures` and `clipcam` (the process of the capture under way).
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
# Waits (10 s at most) until the screen's pixels stop changing between two looks: a picture
# taken then shows what was drawn, not a frame on the way.
wait_screen_steady() {
  local last="" now
  for _ in $(seq 1 50); do
    now=$(import -window root rgb:- 2>/dev/null | md5sum)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.1
  done
  return 1
}
# Waits (10 s at most) until the pointer is over the X window of that id (or one inside it):
# the display has no window manager and its input focus follows the pointer, so what is typed
# then reaches that window.
wait_pointer_in() {
  local WINDOW
  for _ in $(seq 1 200); do
    WINDOW=""
    eval "$(xdotool getmouselocation --shell 2>/dev/null | grep '^WINDOW=')"
    [ "$WINDOW" = "$1" ] && return 0
    [ -n "$WINDOW" ] && xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$WINDOW") " && return 0
    sleep 0.05
  done
  return 1
}
