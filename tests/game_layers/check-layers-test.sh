#!/usr/bin/env bash
# The layer check passes on the tree as it is, fails on a copy with a back-edge planted (naming the
# file and the edge), and lets the folders of one layer include each other.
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
  fail "the tree breaks its own layer order:"
  echo "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file to plant into | include planted | expected: "pass" or a piece of the failure's report
cases=(
  "game/core/Grid.h|game/screens/PlayState.h|game/core/Grid.h includes game/screens/PlayState.h"
  "game/render/LevelScenery.cpp|game/tiles/Tile.h|game/render may not reach up to game/tiles"
  "game/hud/MessageDisplay.cpp|game/screens/ScreenOverlays.h|game/hud may not reach up to game/screens"
  "game/camera/FollowCamera.cpp|game/level/Level.h|game/camera may not reach up to game/level"
  "game/tiles/GateTile.cpp|game/level/Level.h|pass"
  "game/scene/SceneContext.cpp|game/render/SceneSpeedUps.h|pass"
  "game/core/Grid.h|game/nowhere/Thing.h|game/nowhere has no layer"
)
mkdir -p "$work/tree/docs"
cp -r "$source_dir/game" "$work/tree/" && cp "$source_dir/docs/architecture.md" "$work/tree/docs/"
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  cp "$work/tree/$file" "$work/kept"
  printf '#include "%s"\n' "$include" >>"$work/tree/$file"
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

# A folder of game/ that the table does not name is refused, whatever it includes.
rm -rf "$work/tree" && mkdir -p "$work/tree/docs" "$work/tree/game/extra"
cp "$source_dir/docs/architecture.md" "$work/tree/docs/"
printf '#include "game/core/Grid.h"\n' >"$work/tree/game/extra/Extra.cpp"
"$check" "$work/tree" >/dev/null 2>&1 && fail "a folder with no layer passed"

[ $failures -eq 0 ] && echo "layer check: every case as expected"
exit $((failures > 0))
