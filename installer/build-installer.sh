#!/usr/bin/env bash
# Builds the setup program of one Windows build:
#   build-installer.sh BIN_DIR OUT_EXE ARCH VERSION ICON STRIP
# ARCH is x86 (the shipped 32-bit build) or amd64. The files to install are staged in
# OUT_EXE's folder (stage/files: the program folder as installed, programs stripped;
# stage/driver: the simulated keyboard's driver when the build has one), and the
# uninstaller's list is written from the stage, so that it removes exactly what was
# installed and never the user's data kept beside the program.
set -euo pipefail
bin=$(realpath "$1") out=$(realpath -m "$2") arch=$3 version=$4 icon=$(realpath "$5") strip=$6
here=$(cd "$(dirname "$0")" && pwd)
stage="$(dirname "$out")/stage"
rm -rf "$stage"
mkdir -p "$stage/files" "$stage/driver"

for file in TavixZ38Config.exe InputTap.dll DevProbe.dll; do
  [ -f "$bin/$file" ] || { echo "build-installer: $bin/$file is missing" >&2; exit 1; }
done
for folder in skins language; do
  [ -d "$bin/$folder" ] || { echo "build-installer: $bin/$folder/ is missing" >&2; exit 1; }
done

for file in TavixZ38Config.exe Clipcam.exe InputTap.dll DevProbe.dll; do
  if [ -f "$bin/$file" ]; then "$strip" --strip-all -o "$stage/files/$file" "$bin/$file"; fi
done
[ -f "$stage/files/Clipcam.exe" ] || echo "build-installer: no Clipcam.exe in $bin; the setup goes without it"
# A language setting left in the build tree by a test run is not part of the product.
cp -r "$bin/skins" "$bin/language" "$stage/files/"
rm -f "$stage/files/skins/languagetype.ini"
driver=()
# The simulated keyboard comes with its control tool, for pressing its keys by hand.
if [ -f "$bin/kvdrvx.sys" ]; then
  cp "$bin/kvdrvx.sys" "$stage/driver/"
  "$strip" --strip-all -o "$stage/files/kvctl.exe" "$bin/kvctl.exe"
  driver=(-DDRIVER)
fi

# Files first, then folders deepest first: RMDir removes a folder only when it is empty.
{
  echo "; Written by build-installer.sh: what the setup puts into the program folder."
  echo "!macro RemoveInstalledFiles"
  (cd "$stage/files" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  (cd "$stage/files" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
  echo "!macroend"
} >"$stage/installed_files.nsh"

# Windows wants four numbers in a file version: 1.0 is 1.0.0.0.
quad=$version
while [ "$(tr -cd . <<<"$quad" | wc -c)" -lt 3 ]; do quad="$quad.0"; done
makensis -V2 -INPUTCHARSET UTF8 \
  -DARCH="$arch" -DVERSION="$version" -DVERSION_QUAD="$quad" -DSTAGE="$stage" -DOUTFILE="$out" -DICON="$icon" "${driver[@]}" \
  "$here/TavixZ38Config.nsi"
