#!/usr/bin/env bash
# Checks that the C++ files changed since the tree-wide reformat follow .clang-format. The reformat
# commit is the last one named in .git-blame-ignore-revs; when that file is missing, names no commit,
# or its commit is not in this clone (or this is no git clone at all), every C++ file is checked.
# Prints each file that differs with the formatter's own report, and fails if any does.
#   tools/check-format.sh            (from anywhere; CLANG_FORMAT picks the formatter)
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format}
command -v "$FORMAT" >/dev/null || { echo "check-format: $FORMAT not found" >&2; exit 2; }

PATTERNS=('*.cpp' '*.h' '*.c' '*.hpp' '*.cc')
base=""
if git rev-parse --git-dir >/dev/null 2>&1 && [ -f .git-blame-ignore-revs ]; then
  base=$(grep -Eo '^[0-9a-fA-F]{7,40}' .git-blame-ignore-revs | tail -n 1 || true)
  if [ -n "$base" ] && ! git cat-file -e "$base^{commit}" 2>/dev/null; then
    echo "check-format: the reformat $base is not in this clone; checking every file"
    base=""
  fi
fi

files=()
if [ -n "$base" ]; then
  echo "check-format: C++ files changed since the reformat $base"
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(git diff -z --name-only --diff-filter=ACMR "$base" -- "${PATTERNS[@]}")
elif git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-format: every C++ file"
  while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z -- "${PATTERNS[@]}")
else
  echo "check-format: every C++ file (no git clone)"
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(find . -path ./build -prune -o -path './build-*' -prune -o -type f \
          \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.hpp' -o -name '*.cc' \) -print0)
fi

existing=()
for f in "${files[@]}"; do
  [ -f "$f" ] && existing+=("$f")
done
# The formatter reads many files a run, as many runs at once as there are cores: one run a file
# costs more in starting it than in checking the file. Each file that differs is named in the
# formatter's report ("FILE:LINE:COLUMN: error: code should be clang-formatted").
status=0
report=$(printf '%s\0' "${existing[@]}" |
  xargs -0 -r -n 32 -P "$(nproc)" "$FORMAT" --style=file --dry-run --Werror 2>&1 >/dev/null) || status=$?
mapfile -t unformatted < <(sed -nE 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' \
  <<<"$report" | sort -u)
for f in "${unformatted[@]}"; do
  echo "not formatted: $f   (fix with: $FORMAT -i --style=file $f)"
done
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: $FORMAT failed:" >&2
  printf '%s\n' "$report" >&2
  exit 2
fi
echo "check-format: ${#files[@]} files checked, ${#unformatted[@]} not formatted"
[ ${#unformatted[@]} -eq 0 ]
