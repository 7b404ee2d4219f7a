#!/usr/bin/env bash
# Holds the game's layers: every #include of a game header from a file under game/ must reach its
# own layer or one below it, in the order the table "Layers of the game" of docs/architecture.md
# gives (one row a layer, top down; the folders named in a row's first cell form the layer, and may
# include each other). A folder of game/ the table does not name fails too, so a new one gets a place.
# Prints each include against the order and fails if there is any.
#   tools/check-layers.sh [ROOT]      (ROOT: the tree to check, by default the one holding this script)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
doc=$root/docs/architecture.md
[ -f "$doc" ] || { echo "check-layers: $doc not found" >&2; exit 2; }

# The layer of each folder (or file directly in game/): its row in the table, counted from the top.
layers=$(awk '/^## Layers of the game/ {on = 1; next} on && /^## / {exit}
              on && /^\| `game\// {print}' "$doc")
[ -n "$layers" ] || { echo "check-layers: no layer table under \"## Layers of the game\" in $doc" >&2; exit 2; }

cd "$root"
# Every game file, then every include of a game header as "file include", read in one pass.
{
  find game -type f \( -name '*.cpp' -o -name '*.h' \) | sort
  grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' --include='*.cpp' --include='*.h' game |
    sed -E 's|^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*|\1 \2|' | sort
} | awk -v layers="$layers" '
  BEGIN {
    rows = split(layers, line, "\n")
    for (r = 1; r <= rows; ++r) {
      rest = line[r]
      while (match(rest, /`game\/[A-Za-z0-9_.]+/)) {
        layer[substr(rest, RSTART + 6, RLENGTH - 6)] = r
        rest = substr(rest, RSTART + RLENGTH)
      }
    }
  }
  function unit(path) { sub(/^game\//, "", path); sub(/\/.*/, "", path); return path }
  NF == 1 {
    if (!(unit($1) in layer)) {
      print "check-layers: " $1 ": game/" unit($1) " has no layer in docs/architecture.md"; ++bad
    }
    next
  }
  {
    from = unit($1); to = unit($2)
    if (!(from in layer)) next  # reported above
    if (!(to in layer)) {
      print "check-layers: " $1 " includes " $2 ": game/" to " has no layer in docs/architecture.md"; ++bad
    } else if (layer[to] < layer[from]) {
      print "check-layers: " $1 " includes " $2 ": game/" from " may not reach up to game/" to; ++bad
    }
  }
  END {
    if (bad) { print "check-layers: " bad " includes against the layer order"; exit 1 }
    print "check-layers: every include of game/ keeps to the layer order"
  }'
