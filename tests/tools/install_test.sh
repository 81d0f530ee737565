#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere, and plays a level from
# there with the source tree hidden (an empty folder mounted over it) and no $VESSAR_ASSETS: the
# installed programs must find their assets beside themselves and play as the build does.
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
expected=(bin/vessar-sim share/vessar/assets/Scenes/Vessar_Demo_FixedPath.json)
if [[ -x "$build/vessar" ]]; then
  expected+=(bin/vessar share/applications/vessar.desktop share/icons/hicolor/scalable/apps/vessar.svg)
fi
for file in "${expected[@]}"; do
  [[ -e "$work/prefix/$file" ]] || { echo "install: $file is missing from the prefix" >&2; exit 1; }
done
mv "$work/prefix" "$work/moved"

level=(--scene Vessar_Demo_FixedPath --seed 1 --seconds 30)
"$build/vessar-sim" --assets "$source/assets" "${level[@]}" >"$work/built.txt"

# The run from the prefix, in a mount namespace where the source tree is an empty folder.
cat >"$work/play.sh" <<PLAY
set -eu
mount -t tmpfs none '$source'
[ -z "\$(ls -A '$source')" ]
cd /
'$work/moved/bin/vessar-sim' ${level[*]} >'$work/installed.txt'
if [ -x '$work/moved/bin/vessar' ]; then '$work/moved/bin/vessar' --help >'$work/help.txt'; fi
PLAY
hidden=yes
if [[ $(id -u) -eq 0 ]] && unshare --mount true 2>/dev/null; then
  env -u VESSAR_ASSETS unshare --mount sh "$work/play.sh"
elif unshare --mount --map-root-user true 2>/dev/null; then
  env -u VESSAR_ASSETS unshare --mount --map-root-user sh "$work/play.sh"
else
  hidden=no
  sed -i '/mount -t tmpfs/d; /ls -A/d' "$work/play.sh"
  env -u VESSAR_ASSETS sh "$work/play.sh"
fi

diff "$work/built.txt" "$work/installed.txt" >&2 || { echo "install: the installed run differs" >&2; exit 1; }
grep -q "scene    loaded Vessar_Demo_FixedPath" "$work/installed.txt"
if [[ -f "$work/help.txt" ]]; then
  grep -q "$work/moved/share/vessar/assets" "$work/help.txt" ||
    { echo "install: vessar does not name its own assets as the default" >&2; exit 1; }
fi
echo "install: played from a moved prefix (source tree hidden: $hidden)"
