#!/usr/bin/env bash
# The layer check passes on the tree as it is; on a copy with an include planted against the table
# it fails, naming the file and the edge, whether the include is written from the top of the tree,
# relative to the including file or with ".." steps: a back-edge within the game, the game reaching
# into the editor or the platform layer, the platform layer into a program, the editor's kit and
# document past their layers, the editor or a tool into the game, the shared library into either
# program. Includes the table allows pass.
#   check-layers-test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
check=$source_dir/tools/check-layers.sh
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! out=$("$check" "$source_dir" 2>&1); then
  fail "the tree breaks its own layers:"
  echo "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file to plant into | include planted (with its quotes or brackets) | expected: "pass" or a piece of
# the failure's report
cases=(
  'game/core/Grid.h|"game/screens/PlayState.h"|game/core/Grid.h includes game/screens/PlayState.h: game/core may not include game/screens'
  'game/core/Grid.h|"../screens/PlayState.h"|includes ../screens/PlayState.h (game/screens/PlayState.h): game/core may not include game/screens'
  'common/level/LevelFile.h|"../../game/level/Level.h"|(game/level/Level.h): common may not include game/level'
  'common/WholeFile.cpp|"game/core/Grid.h"|common may not include game/core'
  'common/RegularFile.cpp|"editor/framework/CWorld.h"|common may not include editor/framework'
  'editor/framework/CWorld.cpp|"game/core/Grid.h"|editor/framework may not include game/core'
  'editor/document/LevelFile.cpp|"../../game/core/profile/MapList.h"|(game/core/profile/MapList.h): editor/document may not include game/core'
  'tools/levelpictures/main.cpp|"game/core/Grid.h"|tools may not include game/core'
  'game/core/Grid.h|"game/core/../screens/PlayState.h"|(game/screens/PlayState.h): game/core may not include game/screens'
  'game/core/Grid.h|<game/screens/PlayState.h>|game/core may not include game/screens'
  'game/render/LevelScenery.cpp|"game/tiles/Tile.h"|game/render may not include game/tiles'
  'game/hud/MessageDisplay.cpp|"game/screens/ScreenOverlays.h"|game/hud may not include game/screens'
  'game/camera/FollowCamera.cpp|"game/level/Level.h"|game/camera may not include game/level'
  'game/level/Level.cpp|"editor/document/LevelDocument.h"|game/level may not include editor/document'
  'game/core/Grid.h|"../../editor/framework/CWorld.h"|(editor/framework/CWorld.h): game/core may not include editor/framework'
  'game/app/Entry.cpp|"platform/win32/win32.h"|game/app may not include platform/win32'
  'platform/win32/Clock.cpp|"editor/framework/CWorld.h"|platform/win32 may not include editor/framework'
  'platform/fltk/FltkBackend.cpp|"game/core/Grid.h"|platform/fltk may not include game/core'
  'platform/win32/Clock.cpp|"../fltk/FileDialog.h"|platform/win32 may not include platform/fltk'
  'editor/document/LevelFile.cpp|"editor/ui/MainWinClass.h"|editor/document may not include editor/ui'
  'editor/ui/kit/Application.cpp|"editor/document/LevelDocument.h"|editor/ui/kit may not include editor/document'
  'editor/framework/CWorld.cpp|"editor/document/LevelDocument.h"|editor/framework may not include editor/document'
  'editor/framework/CWorld.cpp|"game/level/Level.h"|editor/framework may not include game/level'
  'tools/levelpictures/main.cpp|"game/screens/PlayState.h"|tools may not include game/screens'
  'game/core/Grid.h|"game/nowhere/Thing.h"|game/nowhere has no layer'
  'editor/framework/CEngineState.h|"editor/document/LevelDocument.h"|pass'
  'editor/document/LevelFile.cpp|"common/level/LevelFile.h"|pass'
  'editor/ui/MainWinClass.cpp|"../../platform/win32/win32.h"|pass'
  'game/tiles/GateTile.cpp|"game/level/Level.h"|pass'
  'game/scene/SceneContext.cpp|"game/render/SceneSpeedUps.h"|pass'
  'common/level/LevelFile.cpp|"../BlockFamilies.h"|pass'
  'game/core/profile/MapList.cpp|"common/WholeFile.h"|pass'
  'tools/levelpictures/main.cpp|"common/level/GapEdges.h"|pass'
  'tools/soundgen/main.cpp|"Synth.h"|pass'
  'tools/attrscheck/main.cpp|"editor/document/Catalogue.h"|pass'
)
mkdir -p "$work/tree/docs"
for part in common game editor platform tools; do cp -r "$source_dir/$part" "$work/tree/"; done
cp "$source_dir/docs/architecture.md" "$work/tree/docs/"
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  cp "$work/tree/$file" "$work/kept"
  printf '#include %s\n' "$include" >>"$work/tree/$file"
  out=$("$check" "$work/tree" 2>&1)
  status=$?
  cp "$work/kept" "$work/tree/$file"
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || fail "$file including $include was refused: $out"
  elif [ $status -eq 0 ]; then
    fail "$file including $include passed"
  elif ! grep -qF "$expected" <<<"$out"; then
    fail "$file including $include: the report lacks \"$expected\": $out"
  fi
done

# A file the table holds in no layer is refused, whatever it includes.
mkdir -p "$work/tree/game/extra"
printf '#include "game/core/Grid.h"\n' >"$work/tree/game/extra/Extra.cpp"
out=$("$check" "$work/tree" 2>&1) && fail "a folder with no layer passed"
grep -qF "game/extra/Extra.cpp: no layer of docs/architecture.md holds it" <<<"$out" ||
  fail "a folder with no layer: the report lacks the file: $out"

[ $failures -eq 0 ] && echo "layer check: every case as expected"
exit $((failures > 0))
