#!/usr/bin/env bash
# Holds the whole tree to its layers: every #include in a file under common/, game/, editor/,
# platform/ or tools/ must reach a file of its own layer or of a layer it may include, as the one
# table under "## Layers" of docs/architecture.md gives them (a row's first cell names the folders
# or files of the layer, which may include each other; its second cell the layers it may include,
# and through them what those may include; the lines "- `A` includes `B`" under the table are the
# includes allowed against it). Each include is first resolved to the file it names, as the compiler
# finds it: beside the including file, then from the top of the tree, with "." and ".." steps taken;
# an include that names no file of the tree (a library's header) is left alone. A file no layer
# holds fails, and so does an include of one. Prints each include against the table and fails if
# there is any.
#   tools/check-layers.sh [ROOT]      (ROOT: the tree to check, by default the one holding this script)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
doc=$root/docs/architecture.md
[ -f "$doc" ] || { echo "check-layers: $doc not found" >&2; exit 2; }

# The section of the table: its rows, and the includes allowed against it.
section=$(awk '/^## Layers$/ {on = 1; next} on && /^## / {exit} on {print}' "$doc")
rows=$(grep -E '^\| `' <<<"$section" || true)
[ -n "$rows" ] || { echo "check-layers: no layer table under \"## Layers\" in $doc" >&2; exit 2; }
allowed=$(grep -E '^- `[^`]+` includes `[^`]+`' <<<"$section" || true)

cd "$root"
layered=$(for d in common game editor platform tools; do [ -d "$d" ] && echo "$d"; done)
{
  # Every file of the tree an include could name, then the files the layers hold, then every include.
  find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||' | sort |
    sed 's/^/F /'
  # shellcheck disable=SC2086
  find $layered -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.c' \) |
    sort | sed 's/^/L /'
  # shellcheck disable=SC2086
  { grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' \
      --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' --include='*.c' $layered || true; } |
    sed -E 's|^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">].*|I \1 \2 \3|' | sort
} | awk -v rows="$rows" -v allowed="$allowed" '
  # The backticked names of a table cell.
  function names(cell, out,    n) {
    n = 0
    while (match(cell, /`[^`]+`/)) {
      out[++n] = substr(cell, RSTART + 1, RLENGTH - 2)
      cell = substr(cell, RSTART + RLENGTH)
    }
    return n
  }
  # The path with its "." and ".." steps taken; "" when it climbs out of the tree.
  function normal(path,    parts, n, i, out, depth, stack) {
    n = split(path, parts, "/")
    depth = 0
    for (i = 1; i <= n; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (depth == 0) return ""; --depth; continue }
      stack[++depth] = parts[i]
    }
    out = ""
    for (i = 1; i <= depth; ++i) out = out (i > 1 ? "/" : "") stack[i]
    return out
  }
  function folderOf(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
  # The layer row holding the path: the longest name that is the path or a folder above it.
  function rowOf(path,    best, length_, name) {
    best = 0; length_ = 0
    for (name in row)
      if ((name == path || (name ~ /\/$/ && index(path, name) == 1)) && length(name) > length_) {
        best = row[name]; length_ = length(name); matched = name
      }
    return best
  }
  function shown(name) { sub(/\/$/, "", name); return name }
  BEGIN {
    count = split(rows, line, "\n")
    for (r = 1; r <= count; ++r) {
      split(line[r], cell, "|")
      n = names(cell[2], first)
      for (i = 1; i <= n; ++i) row[first[i]] = r
      uses[r] = cell[3]
    }
    # What each layer may reach: its own, those it names, and on down through them.
    for (r = 1; r <= count; ++r) {
      reach[r, r] = 1
      n = names(uses[r], used)
      for (i = 1; i <= n; ++i) {
        if (!(used[i] in row)) { print "check-layers: docs/architecture.md: " used[i] " names no layer"; ++bad; continue }
        reach[r, row[used[i]]] = 1
      }
    }
    for (k = 1; k <= count; ++k)
      for (i = 1; i <= count; ++i)
        if ((i, k) in reach)
          for (j = 1; j <= count; ++j)
            if ((k, j) in reach) reach[i, j] = 1
    n = split(allowed, exception, "\n")
    for (i = 1; i <= n; ++i)
      if (names(exception[i], pair) == 2) against[pair[1], pair[2]] = 1
  }
  $1 == "F" { exists[$2] = 1; next }
  $1 == "L" {
    if (!rowOf($2)) { print "check-layers: " $2 ": no layer of docs/architecture.md holds it"; ++bad }
    next
  }
  $1 == "I" {
    from = $2; quote = $3; written = $4
    for (i = 5; i <= NF; ++i) written = written " " $i
    # As the compiler finds it: beside the including file first (quoted includes only), then from
    # the top of the tree.
    beside = normal(folderOf(from) "/" written)
    fromTop = normal(written)
    if (quote == "\"" && beside != "" && (beside in exists)) target = beside
    else if (fromTop != "" && (fromTop in exists)) target = fromTop
    else if (fromTop ~ /^(game|editor|platform|tools)\//) target = fromTop
    else next  # a header of a library
    matched = ""; r = rowOf(from); fromName = matched
    if (!r) next  # reported with the file
    matched = ""; t = rowOf(target); toName = matched
    what = from " includes " written (target != written ? " (" target ")" : "")
    if (!t) { print "check-layers: " what ": " folderOf(target) " has no layer in docs/architecture.md"; ++bad; next }
    if ((r, t) in reach || (from, target) in against) next
    print "check-layers: " what ": " shown(fromName) " may not include " shown(toName); ++bad
  }
  END {
    if (bad) { print "check-layers: " bad " includes against the layers"; exit 1 }
    print "check-layers: every include keeps to the layers"
  }'
