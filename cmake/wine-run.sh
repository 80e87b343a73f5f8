#!/usr/bin/env bash
# Runs a Windows program of a build tree under Wine.
#   wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
# Each build tree has its own prefix (BUILD_DIR/wineprefix), created once, without
# Mono/Gecko prompts or crash dialogs. Without a DISPLAY a private Xvfb is started for
# the build tree and kept for later runs. The prefix's wine session (wineserver and
# the services Wine starts with it) is started detached from our stdio, so callers that
# read our output through a pipe (CTest) see it close when the program ends.
set -euo pipefail
# The session this may start outlives the run: it must not keep a lock the caller holds
# around a test (flock), or the lock stays taken for ever.
for fd in /proc/$$/fd/*; do
  case "$(readlink "$fd" 2>/dev/null || true)" in *.lock) eval "exec ${fd##*/}>&-" ;; esac
done
build=$(cd "$1" && pwd); shift
state="$build/.wine-state"
mkdir -p "$state"

export WINEPREFIX="${TAVIX_WINEPREFIX:-$build/wineprefix}"
export WINEARCH=win64
# Debian's wine wrapper warns about the missing 32-bit loader on every call; use the 64-bit one.
wine() { /usr/lib/wine/wine64 "$@"; }
wineboot() { /usr/lib/wine/wine64 wineboot "$@"; }
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export LC_ALL=C.UTF-8

start_xvfb() {
  # The server picks a free display itself and writes its number once it listens, so two
  # build trees starting at the same moment never share one.
  local number="$state/display.number"
  rm -f "$number"
  # TAVIX_SCREEN: a larger screen for windows at high display scales.
  setsid Xvfb -displayfd 7 -screen 0 "${TAVIX_SCREEN:-1280x1024}x24" -nolisten tcp -ac \
    </dev/null >/dev/null 2>&1 7>"$number" 8>&- 9>&- &
  echo $! >"$state/xvfb.pid"
  local i
  for i in $(seq 1 200); do
    if [ -s "$number" ] && grep -q '^[0-9][0-9]*$' "$number"; then
      echo ":$(cat "$number")" >"$state/display"
      return 0
    fi
    sleep 0.05
  done
  echo "wine-run: could not start Xvfb" >&2
  return 1
}

if [ -z "${DISPLAY:-}" ]; then
  exec 8>"$state/display.lock"
  flock 8
  if [ -f "$state/display" ] && xdpyinfo -display "$(cat "$state/display")" >/dev/null 2>&1; then :
  elif [ -f "$state/display" ] && [ -e "/tmp/.X11-unix/X$(cut -c2- "$state/display")" ]; then :
  else start_xvfb; fi
  DISPLAY=$(cat "$state/display"); export DISPLAY
  exec 8>&-
fi

exec 9>"$state/prefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tavix-ready" ]; then
  rm -rf "$WINEPREFIX"
  # Processes started while a lock is held must not inherit its descriptor (9>&-):
  # wineserver and the services outlive us and would hold the lock for ever.
  wineboot -i </dev/null >"$state/wineboot.log" 2>&1 9>&- || true
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >>"$state/wineboot.log" 2>&1 9>&-
  # Let the tests' windows take focus and keyboard input like a normal desktop.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f </dev/null >>"$state/wineboot.log" 2>&1 9>&-
  wineserver -w 9>&-
  touch "$WINEPREFIX/.tavix-ready"
fi
# Chinese and Korean: the prefix's sans face links to the CJK font for the characters it
# lacks, as Windows links its UI faces; without the link they are drawn (and measured) as boxes.
if [ ! -f "$WINEPREFIX/.tavix-cjk" ]; then
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v 'DejaVu Sans' \
    /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f </dev/null >>"$state/wineboot.log" 2>&1 9>&- &&
    touch "$WINEPREFIX/.tavix-cjk"
fi
# One detached user process keeps the prefix's session (wineserver, services.exe, the
# devices) alive between runs; everything it starts inherits /dev/null, not our pipes.
keeper="$state/keeper.pid"
# The keeper is alive only with both its children (sleep and the wine process): after
# `wineserver -k` the shell lingers with the sleep alone.
if ! { [ -f "$keeper" ] && [ "$(pgrep -c -P "$(cat "$keeper")")" -ge 2 ]; }; then
  [ -f "$keeper" ] && { pkill -P "$(cat "$keeper")"; kill "$(cat "$keeper")"; } 2>/dev/null || true
  setsid sh -c 'exec sleep infinity | exec /usr/lib/wine/wine64 cmd.exe >/dev/null 2>&1' </dev/null >/dev/null 2>&1 9>&- &
  echo $! >"$keeper"
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
fi
# Build trees can add set-up steps for the session (the simulated keyboard, say): they run
# once per session, and again when a step was added or changed.
# (A tree without set-up steps has no wine-setup.d: stat then fails on the bare pattern.)
signature="$(stat -c '%n %Y' "$keeper" "$build"/wine-setup.d/*.sh 2>/dev/null || true)"
if [ "$signature" != "$(cat "$state/setup.stamp" 2>/dev/null)" ]; then
  for hook in "$build"/wine-setup.d/*.sh; do
    [ -f "$hook" ] && bash "$hook" "$build" </dev/null >>"$state/setup.log" 2>&1 9>&-
  done
  echo "$signature" >"$state/setup.stamp"
fi
exec 9>&-

# Wine hands our stdio to whatever it starts on the program's behalf (the desktop's
# explorer.exe, say), and those outlive the program. Give the program a file instead of
# the caller's pipe, then pass the output on, so a caller reading a pipe sees it close.
out=$(mktemp "$state/output.XXXXXX")
set +e
/usr/lib/wine/wine64 "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
