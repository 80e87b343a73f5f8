#!/usr/bin/env bash
# Clipcam.exe end to end under Wine, driven from outside with real input (xdotool on the
# build tree's X display): known pictures on the screen, captures of each kind, the bar,
# the file dialog typed into, and the written files decoded with ImageMagick.
#   clipcam_e2e.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
launcher="$(cd "$(dirname "$0")/../../.." && pwd)/cmake/wine-run.sh"
# shellcheck source=../lib/clipcam.sh
source "$(dirname "$0")/../lib/clipcam.sh"
work=$(mktemp -d "$build/.wine-state/clipcam.XXXXXX")
failures=0
pattern=""
cleanup() {
  touch "$work/stop"
  [ -n "$pattern" ] && wait "$pattern" 2>/dev/null
  # The files of a failed run stay for a look.
  rm -rf "$build/.wine-state/clipcam-failed"
  [ "$failures" = 0 ] || cp -r "$work" "$build/.wine-state/clipcam-failed"
  rm -rf "$work"
}
trap cleanup EXIT

# The pattern program starts the Wine session (and the private display) for us.
(cd "$build/bin" && exec bash "$launcher" "$build" ../tests/capture_pattern.exe "$(winpath "$work/geometry.txt")" \
  >"$work/pattern.log" 2>&1 </dev/null) &
pattern=$!
for _ in $(seq 1 1200); do [ -e "$work/geometry.txt" ] && break; sleep 0.05; done
[ -e "$work/geometry.txt" ] || { cat "$work/pattern.log"; echo "FAIL: the pattern program did not start"; exit 1; }
export DISPLAY=${DISPLAY:-$(cat "$build/.wine-state/display")}
read -r _ wl wt wr wb < <(grep '^window' "$work/geometry.txt")
read -r _ gl gt gr gb < <(grep '^group' "$work/geometry.txt")
read -r _ bl bt br bb < <(grep '^button' "$work/geometry.txt")
wait_screen_steady || fail "the pattern keeps changing"
import -window root "$work/reference.png"

clipcam_exe="$build/bin/Clipcam.exe"
start_clipcam() {
  (cd "$build/bin" && exec bash "$launcher" "$build" "$clipcam_exe" "$@" >"$work/clipcam.log" 2>&1 </dev/null) &
  clipcam=$!
}
# Presses the bar's Save, types the path into the file dialog and presses Enter.
save_through_dialog() {
  local bar X Y
  bar=$(wait_window "Clipcam Save") || { fail "no confirmation bar"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$bar")"
  click_at $((X + 30)) $((Y + 15))
  type_file_name "$@"
}
type_file_name() {
  local dialog X Y
  dialog=$(wait_window "Save As") || { fail "no file dialog"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # The pointer over the dialog: it takes the keys then.
  xdotool mousemove $((X + 300)) $((Y + 150))
  wait_pointer_in "$dialog" || fail "the file dialog does not get the keys"
  xdotool key End shift+Home
  xdotool type --delay 15 "$(winpath "$1")"
  # The type list follows the name: Down picks the next type.
  if [ "${2:-0}" -gt 0 ]; then
    xdotool key Tab
    for _ in $(seq 1 "$2"); do xdotool key Down; done
  fi
  xdotool key Return
}
# check_picture WHAT FILE WIDTH HEIGHT LEFT TOP [FORMAT]: the file decodes to exactly those
# screen pixels (JPEG: to nearly those).
check_picture() {
  local what=$1 file=$2 w=$3 h=$4 x=$5 y=$6 format=${7:-PNG} size diff
  [ -f "$file" ] || { fail "$what: no file $file"; return; }
  size=$(identify -format '%m %wx%h' "$file" 2>/dev/null)
  [ "$size" = "$format ${w}x${h}" ] || { fail "$what: $size, expected $format ${w}x${h}"; return; }
  convert "$work/reference.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/expected.png"
  if [ "$format" = JPEG ]; then
    # Root mean square error as a fraction of full scale.
    diff=$(compare -metric RMSE "$file" "$work/expected.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v d="$diff" 'BEGIN { exit !(d < 0.12) }' || { fail "$what: JPEG error $diff"; return; }
  else
    diff=$(compare -metric AE "$file" "$work/expected.png" null: 2>&1)
    [ "$diff" = "0" ] || { fail "$what: $diff pixels differ"; return; }
  fi
  pass "$what: ${w}x${h} at $x,$y"
}
looked_at() { import -window root "$work/../clipcam-$1.png" 2>/dev/null; }

# Region: two clicks and Save.
start_clipcam -t region -p
wait_window "Clipcam Capture" >/dev/null || fail "region: no overlay"
click_at 300 500
xdotool mousemove 420 560
wait_screen_steady
looked_at region-dragging
click_at 500 620
looked_at region-bar
save_through_dialog "$work/region"
wait_clipcam_end || fail "region: still running"
check_picture "region" "$work/region.png" 200 120 300 500

# The other three types, chosen in the dialog's type list, over the same region.
for choice in "1 jpg JPEG" "2 bmp BMP3" "3 gif GIF"; do
  read -r downs extension format <<<"$choice"
  start_clipcam -t region
  wait_window "Clipcam Capture" >/dev/null || fail "$format: no overlay"
  click_at 300 500
  click_at 500 620
  save_through_dialog "$work/typed" "$downs"
  wait_clipcam_end || fail "$format: still running"
  check_picture "region as $format" "$work/typed.$extension" 200 120 300 500 "$format"
done

# A name that already ends in an extension of the chosen type gets none appended.
start_clipcam -t region
wait_window "Clipcam Capture" >/dev/null || fail "named .jpeg: no overlay"
click_at 300 500
click_at 500 620
save_through_dialog "$work/named.jpeg" 1
wait_clipcam_end || fail "named .jpeg: still running"
[ -e "$work/named.jpeg.jpg" ] && fail "named.jpeg got .jpg appended"
check_picture "JPEG named .jpeg" "$work/named.jpeg" 200 120 300 500 JPEG

# A region drawn backwards, saved as JPEG; the name exists already once the extension is
# added, so the program asks, and "No" returns to the file dialog with JPEG still chosen.
cp "$work/typed.jpg" "$work/taken.jpg"
start_clipcam -t region
wait_window "Clipcam Capture" >/dev/null || fail "backwards: no overlay"
click_at 1000 900
click_at 900 800
save_through_dialog "$work/taken" 1
if box=$(wait_window "Clipcam"); then
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + 20)) $((Y + 20))
  wait_pointer_in "$box" || fail "the question does not get the keys"
  xdotool key n
  if wait_window "Save As" >/dev/null; then
    wait_screen_steady
    looked_at save-again
  fi
  type_file_name "$work/backwards"
else
  fail "no question before replacing taken.jpg"
fi
wait_clipcam_end || fail "backwards: still running"
cmp -s "$work/typed.jpg" "$work/taken.jpg" && pass "taken.jpg kept" || fail "taken.jpg was replaced"
[ -e "$work/backwards.png" ] && fail "the file dialog came back with PNG chosen"
check_picture "backwards region, JPEG kept" "$work/backwards.jpg" 100 100 900 800 JPEG

# The magnifier lets the mouse through: a quick move into the corner where it stands, and a
# click there, reach the overlay (which moves the magnifier away) and anchor the region.
start_clipcam -t region
wait_window "Clipcam Capture" >/dev/null || fail "magnifier: no overlay"
if magnifier=$(wait_window "Clipcam Magnifier"); then
  eval "$(xdotool getwindowgeometry --shell "$magnifier")"
  [ "$X,$Y" = "0,0" ] || fail "the magnifier starts at $X,$Y, not in the top-left corner"
  xdotool mousemove 48 32 click 1
  wait_screen_steady
  looked_at magnifier-through
  click_at 208 142
  save_through_dialog "$work/corner"
  wait_clipcam_end || fail "magnifier: still running"
  check_picture "region started on the magnifier" "$work/corner.png" 160 110 48 32
else
  fail "no magnifier"
  xdotool key Escape
  wait_clipcam_end
fi

# A failed write is reported in the language chosen in the configuration program, whose
# language files lie beside the tool.
mkdir -p "$work/german/skins" "$work/blocked.png"
cp "$build/bin/Clipcam.exe" "$work/german/"
cp -r "$build/bin/language" "$work/german/"
printf '[languagetype]\r\nvalue=5\r\n' >"$work/german/skins/languagetype.ini"
clipcam_exe="$work/german/Clipcam.exe"
start_clipcam -t region
clipcam_exe="$build/bin/Clipcam.exe"
wait_window "Clipcam Capture" >/dev/null || fail "German: no overlay"
click_at 300 500
click_at 500 620
save_through_dialog "$work/blocked"
if question=$(wait_window "Clipcam"); then
  eval "$(xdotool getwindowgeometry --shell "$question")"
  xdotool mousemove $((X + 20)) $((Y + 20))
  wait_pointer_in "$question" || fail "the question does not get the keys"
  xdotool key y  # replace blocked.png, which is a folder: the write fails
  report=""
  for _ in $(seq 1 200); do
    report=$(bash "$launcher" "$build" "$build/tests/window_texts.exe" Clipcam 2>/dev/null </dev/null)
    case "$report" in *gespeichert*) break ;; esac
    sleep 0.1
  done
  looked_at failed-german
  case "$report" in
    *"Das Bild konnte nicht gespeichert werden:"*blocked.png*) pass "the failed write is reported in German" ;;
    *) fail "the failure report reads: $report" ;;
  esac
  xdotool key Return
else
  fail "no question before replacing blocked.png"
fi
wait_clipcam_end || fail "German: still running"
[ -d "$work/blocked.png" ] || fail "the folder blocked.png was replaced"

# Window: the button inside the group box, then the window itself.
start_clipcam -t window -p
wait_window "Clipcam Capture" >/dev/null || fail "window: no overlay"
xdotool mousemove $(((bl + br) / 2)) $(((bt + bb) / 2))
sleep 0.3  # a hand resting on the button
xdotool mousemove $(((bl + br) / 2 + 1)) $(((bt + bb) / 2))
wait_screen_steady
looked_at window-button
click_at $(((bl + br) / 2 + 1)) $(((bt + bb) / 2))
save_through_dialog "$work/button"
wait_clipcam_end || fail "button: still running"
check_picture "window kind, button" "$work/button.png" $((br - bl)) $((bb - bt)) "$bl" "$bt"

start_clipcam -t window
wait_window "Clipcam Capture" >/dev/null || fail "window: no overlay"
xdotool mousemove $((wr - 20)) $((wb - 20))
sleep 0.3  # a hand resting on the window
click_at $((wr - 21)) $((wb - 20))
save_through_dialog "$work/window"
wait_clipcam_end || fail "window: still running"
check_picture "window kind, window" "$work/window.png" $((wr - wl)) $((wb - wt)) "$wl" "$wt"

# Desktop: the bar appears by itself; the file is the frozen screen.
start_clipcam -t desktop
wait_window "Clipcam Save" >/dev/null && wait_screen_steady
looked_at desktop-bar
save_through_dialog "$work/desktop"
wait_clipcam_end || fail "desktop: still running"
read -r sw sh < <(identify -format '%w %h' "$work/reference.png")
check_picture "desktop" "$work/desktop.png" "$sw" "$sh" 0 0

# Escape and a right click cancel: no file dialog, nothing written.
for how in Escape right-click; do
  start_clipcam -t region -p
  wait_window "Clipcam Capture" >/dev/null || fail "$how: no overlay"
  xdotool mousemove 640 400
  overlay=$(window_id "Clipcam Capture")
  [ -n "$overlay" ] && wait_pointer_in "$overlay"
  if [ "$how" = Escape ]; then xdotool key Escape; else xdotool click 3; fi
  wait_clipcam_end && pass "$how ends the capture" || fail "$how did not end the capture"
  [ -z "$(window_id "Save As")" ] || fail "$how: a file dialog is open"
done

# Tails that end the program without any window.
for tail in "-t screen" ""; do
  # shellcheck disable=SC2086
  start_clipcam $tail
  seen=""
  for _ in $(seq 1 200); do
    kill -0 "$clipcam" 2>/dev/null || break
    [ -n "$(xdotool search --onlyvisible --name '^Clipcam' 2>/dev/null)" ] && seen=yes
    sleep 0.05
  done
  if kill -0 "$clipcam" 2>/dev/null; then fail "tail '$tail': still running"; continue; fi
  [ -z "$seen" ] && pass "tail '$tail' ends without a window" || fail "tail '$tail' showed a window"
done

count=$(find "$work" -maxdepth 1 -name '*.part' | wc -l)
[ "$count" = 0 ] || fail "temporary files left"
echo "$failures failure(s) in $SECONDS s"
[ "$failures" = 0 ]
