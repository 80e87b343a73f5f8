#!/usr/bin/env bash
# Clipcam.exe at display scales other than 100 % under Wine: the build tree's prefix gets the
# scale (HKCU\Control Panel\Desktop LogPixels) and a fresh session, a known picture is put on
# the screen, a region is dragged over it from outside (xdotool) and saved. The file must be
# exactly the screen's pixels under the region, while the bar, the magnifier and the size
# label are drawn at the scale. Screenshots land in BUILD/.wine-state/clipcam-dpi-*.png. The
# prefix is put back to 96 DPI at the end, also after a failure.
# The first scale given is the yardstick for the size label's width (96 by default).
#   clipcam_dpi_e2e.sh BUILD_DIR [DPI...]      (default 96 144)
set -u
build=$(cd "$1" && pwd)
shift
[ $# -gt 0 ] && dpis=("$@") || dpis=(96 144)
launcher="$(cd "$(dirname "$0")/../../.." && pwd)/cmake/wine-run.sh"
# shellcheck source=../lib/clipcam.sh
source "$(dirname "$0")/../lib/clipcam.sh"
export WINEPREFIX="$build/wineprefix"
work=$(mktemp -d "$build/.wine-state/clipcam-dpi.XXXXXX")
failures=0
pattern=""

# As the programs round: to the nearest pixel, halves up (MulDiv).
scaled() { echo $((($1 * dpi + 48) / 96)); }

set_dpi() {
  bash "$launcher" "$build" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 </dev/null
  # A fresh session reads the new scale.
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}
stop_pattern() {
  [ -n "$pattern" ] || return 0
  touch "$work/stop"
  wait "$pattern" 2>/dev/null
  rm -f "$work/stop" "$work/geometry.txt"
  pattern=""
}
cleanup() {
  stop_pattern
  set_dpi 96
  rm -rf "$build/.wine-state/clipcam-dpi-failed"
  [ "$failures" = 0 ] || cp -r "$work" "$build/.wine-state/clipcam-dpi-failed"
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM

# X, Y, WIDTH, HEIGHT of a window on the screen.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
shot() { import -window root "$build/.wine-state/clipcam-dpi-$dpi-$1.png" 2>/dev/null; }
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] && pass "$dpi DPI: $1 $2" || fail "$dpi DPI: $1 is $2, expected $3"
}
near() {  # near WHAT ACTUAL EXPECTED TOLERANCE
  local d=$(($2 - $3))
  [ "${d#-}" -le "$4" ] && pass "$dpi DPI: $1 $2" || fail "$dpi DPI: $1 is $2, expected $3 +-$4"
}
yardstick_dpi=""
yardstick_width=""

run_at() {
  set_dpi "$dpi"
  (cd "$build/bin" && exec bash "$launcher" "$build" ../tests/capture_pattern.exe "$(winpath "$work/geometry.txt")" \
    >"$work/pattern.log" 2>&1 </dev/null) &
  pattern=$!
  for _ in $(seq 1 1200); do [ -e "$work/geometry.txt" ] && break; sleep 0.05; done
  [ -e "$work/geometry.txt" ] || { cat "$work/pattern.log"; fail "$dpi DPI: the pattern program did not start"; return; }
  export DISPLAY=${DISPLAY:-$(cat "$build/.wine-state/display")}
  wait_screen_steady || fail "$dpi DPI: the pattern keeps changing"
  import -window root "$work/reference.png"
  local sw sh
  read -r sw sh < <(identify -format '%w %h' "$work/reference.png")

  start_clipcam -t region
  wait_window "Clipcam Capture" >/dev/null || { fail "$dpi DPI: no overlay"; return; }
  local magnifier="" X Y WIDTH HEIGHT
  if magnifier=$(wait_window "Clipcam Magnifier"); then
    geometry "$magnifier"
    expect "magnifier" "${WIDTH}x$HEIGHT at $X,$Y" "$(scaled 242)x$(scaled 204) at 0,0"
  else
    fail "$dpi DPI: no magnifier"
  fi
  # Corners off the scale's grid: a selection that went through 96-DPI units would be off
  # by a pixel here.
  local left=203 top=499 right=539 bottom=641
  click_at "$left" "$top"
  xdotool mousemove "$right" "$bottom"
  wait_screen_steady
  shot selecting
  # The magnifier went to the other corner as the cursor came near it.
  [ -n "$magnifier" ] && geometry "$magnifier" &&
    expect "magnifier while selecting at" "$X,$Y" "$((sw - $(scaled 242))),$((sh - $(scaled 204)))"
  # The size label, white on black, is the system font at the scale: 16 pixels high at 100 %
  # (the font's cell may round a pixel), and as wide, for the scale, as at the first scale.
  local label_width label_height
  read -r label_width label_height < <(convert "$build/.wine-state/clipcam-dpi-$dpi-selecting.png" \
    -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -fill white +opaque black -trim \
    -format '%w %h\n' info: 2>/dev/null)
  near "size label height" "${label_height:-0}" "$(scaled 16)" 1
  if [ -z "$yardstick_width" ]; then
    yardstick_dpi=$dpi
    yardstick_width=${label_width:-0}
  else
    # Hinting moves glyph widths by a few percent between sizes; a font kept at its 100 %
    # width would be a third too narrow at 150 %.
    local wide=$(((yardstick_width * dpi + yardstick_dpi / 2) / yardstick_dpi))
    near "size label width" "${label_width:-0}" "$wide" $((wide / 12 + 1))
  fi
  click_at "$right" "$bottom"
  # Below the region, its scaled gap away.
  save_from_bar region "$left" $((bottom + $(scaled 2)))
  check_file "region" region $((right - left)) $((bottom - top)) "$left" "$top"

  # Window kind: the button of the pattern's dialog, its rectangle from the dialog itself.
  local bl bt br bb
  read -r _ bl bt br bb < <(grep '^button' "$work/geometry.txt")
  start_clipcam -t window
  wait_window "Clipcam Capture" >/dev/null || fail "$dpi DPI: window kind, no overlay"
  xdotool mousemove $(((bl + br) / 2)) $(((bt + bb) / 2))
  sleep 0.3  # a hand resting on the button
  click_at $(((bl + br) / 2 + 1)) $(((bt + bb) / 2))
  save_from_bar button "$bl" $((bb + $(scaled 2)))
  check_file "window kind" button $((br - bl)) $((bb - bt)) "$bl" "$bt"

  # Desktop kind: the bar comes by itself, centred at the top; the file is the whole screen.
  start_clipcam -t desktop
  save_from_bar desktop $(((sw - $(scaled 148)) / 2)) "$(scaled 2)"
  check_file "desktop kind" desktop "$sw" "$sh" 0 0
  stop_pattern
}

start_clipcam() {
  (cd "$build/bin" && exec bash "$launcher" "$build" "$build/bin/Clipcam.exe" "$@" >"$work/clipcam.log" 2>&1 </dev/null) &
  clipcam=$!
}
# save_from_bar NAME X Y: the bar is at its scaled size where expected; its Save leads to the
# file dialog, which gets WORK/NAME.
save_from_bar() {
  local bar dialog X Y WIDTH HEIGHT
  if ! bar=$(wait_window "Clipcam Save"); then
    fail "$dpi DPI: $1, no confirmation bar"
    xdotool key Escape
    wait_clipcam_end
    return
  fi
  wait_screen_steady
  shot "$1-bar"
  geometry "$bar"
  expect "$1, bar" "${WIDTH}x$HEIGHT at $X,$Y" "$(scaled 154)x$(scaled 29) at $2,$3"
  click_at $((X + $(scaled 30))) $((Y + $(scaled 15)))
  if dialog=$(wait_window "Save As"); then
    geometry "$dialog"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    wait_pointer_in "$dialog" || fail "$dpi DPI: $1, the file dialog does not get the keys"
    xdotool key End shift+Home
    xdotool type --delay 15 "$(winpath "$work/$1")"
    xdotool key Return
  else
    fail "$dpi DPI: $1, no file dialog"
  fi
  wait_clipcam_end || fail "$dpi DPI: $1, Clipcam still running"
}
# check_file WHAT NAME WIDTH HEIGHT LEFT TOP: WORK/NAME.png is exactly those screen pixels.
check_file() {
  local file="$work/$2.png" size diff
  if [ ! -f "$file" ]; then
    fail "$dpi DPI: $1, no file"
    return
  fi
  size=$(identify -format '%m %wx%h' "$file" 2>/dev/null)
  expect "$1, saved picture" "$size" "PNG $3x$4"
  convert "$work/reference.png" -crop "$3x$4+$5+$6" +repage "$work/expected.png"
  diff=$(compare -metric AE "$file" "$work/expected.png" null: 2>&1)
  expect "$1, pixels differing from the screen" "$diff" 0
  rm -f "$file"
}

for dpi in "${dpis[@]}"; do run_at; done
echo "$failures failure(s) in $SECONDS s"
[ "$failures" = 0 ]
