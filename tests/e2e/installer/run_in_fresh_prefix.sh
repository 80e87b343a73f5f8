#!/usr/bin/env bash
# Runs the setup's test in a Wine prefix of its own, made anew for every run: the setup
# must bring everything the programs need, the keyboard driver included.
#   run_in_fresh_prefix.sh STATE_DIR TEST.exe SETUP.exe [TEST ARGS...]
# STATE_DIR holds the prefix (and a private display without DISPLAY); it is kept after
# the run for a look, and its Wine session is ended.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
state=$1 test=$2 setup=$3
shift 3
unset TAVIX_WINEPREFIX
bash "$root/scripts/stop-wine.sh" "$state"
rm -rf "$state"
mkdir -p "$state"
trap 'bash "$root/scripts/stop-wine.sh" "$state"' EXIT
export TAVIX_SETUP="Z:${setup//\//\\}"
bash "$root/cmake/wine-run.sh" "$state" "$test" "$@"
