#!/usr/bin/env bash
# Refreshes the user guide's pictures (docs/pictures) from the screenshots the last test run
# left in the build tree (the end-to-end tests of the configuration program, among them the
# display-scale test that takes scale-150.png, and of Clipcam),
# so the guide shows the windows as they are. The tests themselves never write there; run
# this after a test run when the windows changed, and commit the pictures with the change.
# A picture no test took this time keeps its last copy (and is named).
#   guide-pictures.sh [BUILD_DIR]   (default build/win64)
set -u
cd "$(dirname "$0")/.."
build=${1:-build/win64}
mkdir -p docs/pictures
for name in $(grep -o 'pictures/[A-Za-z0-9_-]*\.png' docs/user-guide.md | sort -u | sed 's|pictures/||'); do
  found=""
  for source in "$build/e2e-shots/$name" "$build/.wine-state/$name"; do
    [ -f "$source" ] && { found=$source; break; }
  done
  if [ -z "$found" ]; then
    echo "guide-pictures: no test took $name this time; the guide keeps its last copy" >&2
    continue
  fi
  cp "$found" "docs/pictures/$name"
done
exit 0
