#!/usr/bin/env bash
# Checks that the editor's includes follow its layers (docs/architecture.md), lowest first:
#   editor/framework   the engine: world, entities, sprites, GL, images, xml
#   editor/document    the level document and the editing entity that shows and edits it
#   editor/ui/kit      the window kit (platform only)
#   editor/ui          the windows
# A file includes from its own layer and from the layers below it only. The one include upward is
# the engine state holding the level document (editor/framework/CEngineState.h includes
# editor/document/LevelDocument.h); no other framework file reaches the document.
#   tools/check-editor-layers.sh [root]   checks the tree at root (default: this checkout)
#   tools/check-editor-layers.sh --self-test   fails a planted back-edge, passes without it
set -euo pipefail

check() {
  local root=$1 bad=0
  # layer folder, then the include prefixes it may not use
  local -a rules=(
    "editor/framework|editor/document/ editor/ui/"
    "editor/document|editor/ui/"
    "editor/ui/kit|editor/framework/ editor/document/ editor/ui/[^k]"
  )
  for rule in "${rules[@]}"; do
    local folder=${rule%%|*} banned=${rule#*|}
    [ -d "$root/$folder" ] || continue
    for prefix in $banned; do
      while IFS= read -r hit; do
        case $hit in
          "$root/editor/framework/CEngineState.h:"*'"editor/document/LevelDocument.h"'*) continue ;;
        esac
        echo "layer break: ${hit#"$root"/}"
        bad=1
      done < <(grep -rnE "^#include \"$prefix" "$root/$folder" --include='*.h' --include='*.cpp' || true)
    done
  done
  return $bad
}

if [ "${1:-}" = "--self-test" ]; then
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  mkdir -p "$tree/editor/document" "$tree/editor/framework"
  echo '#include "editor/framework/CWorld.h"' > "$tree/editor/document/Down.cpp"
  echo '#include "editor/document/LevelDocument.h"' > "$tree/editor/framework/CEngineState.h"
  check "$tree" > /dev/null || { echo "self-test: a tree without back-edges failed"; exit 1; }
  echo '#include "editor/ui/MainWinClass.h"' > "$tree/editor/document/Up.cpp"
  if check "$tree" > /dev/null; then
    echo "self-test: a planted back-edge passed"
    exit 1
  fi
  echo "self-test: passed"
  exit 0
fi

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
check "$root" && echo "check-editor-layers: the editor's includes follow its layers"
