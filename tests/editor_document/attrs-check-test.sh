#!/usr/bin/env bash
# The build's check of attrs.xml against the game's block tables passes the editor's own file and
# fails copies with one difference planted each, naming it.
#   attrs-check-test.sh ATTRSCHECK ATTRS_XML
set -uo pipefail
check=$1
attrs=$2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

out=$("$check" "$attrs" 2>&1) || fail "the editor's attrs.xml differs from the tables: $out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# sed expression planted | a piece of the report
cases=(
  's/value name="Ground"/value name="Earth"/|"Earth", the table'"'"'s is "Ground"'
  's/name="Demon" style="image:images\/blocks\/creature_demon.png/name="Demon" style="image:images\/blocks\/creature_rabbit.png/|its style shows "images/blocks/creature_rabbit.png"'
  's/icon="images\/icons\/pickup_1.png"/icon="images\/icons\/pickup_2.png"/|its icon is "images/icons/pickup_2.png"'
  's/tile_flip.png;red:0.7;green:0.85;blue:1;/tile_flip.png;/|its style'"'"'s red is not the table'"'"'s tint'
  's/<value name="Either" style="" \/>//|2 values for the table'"'"'s 3'
  's/attr name="music" help="Music file name (one word)" type="stringtext"/attr name="music" help="Music" type="text"/|is a number, the column a text'
  's/levelinfo name="levelDescription" default="" type="multiline"/levelinfo name="levelDescription" default=""/|must be multiline'
  's/<levelinfo name="rain"[^>]*>//|no header item "rain"'
)
for entry in "${cases[@]}"; do
  expression=${entry%%|*}
  expected=${entry#*|}
  sed "$expression" "$attrs" >"$work/attrs.xml"
  if cmp -s "$attrs" "$work/attrs.xml"; then
    fail "the planted difference $expression changed nothing"
    continue
  fi
  if out=$("$check" "$work/attrs.xml" 2>&1); then
    fail "$expression passed"
  elif ! grep -qF "$expected" <<<"$out"; then
    fail "$expression: the report lacks \"$expected\": $out"
  fi
done

[ $failures -eq 0 ] && echo "attrs check: every case as expected"
exit $((failures > 0))
