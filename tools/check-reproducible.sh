#!/usr/bin/env bash
# Builds the source and binary packages twice, from two clean clones of one commit in folders of
# different names and depths, with one SOURCE_DATE_EPOCH (the date of the commit's debian/changelog
# entry, as Debian's builders take it), and checks that every file they make is the same byte for
# byte. No compiler cache takes part. On a difference it names the files and, where diffoscope is
# installed, writes its report beside them.
#   tools/check-reproducible.sh [commit]     (HEAD by default; the work folder is kept on failure)
# Needs the packages of debian/control's Build-Depends, dpkg-dev and git; each build runs with half
# of the machine's cores, both at once.
set -euo pipefail
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
work=$(mktemp -d "${TMPDIR:-/tmp}/korvanth-reproducible.XXXXXX")
changelog=$(git -C "$repo" show "$commit:debian/changelog")
version=$(dpkg-parsechangelog -l- -S Version <<<"$changelog")
upstream=${version%-*}
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l- -S Timestamp <<<"$changelog")
jobs=$((($(nproc) + 1) / 2))
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
echo "check-reproducible: korvanth $version at ${commit:0:12}, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, in $work"

# Each clone in a folder of its own, so the packages land beside it: first/korvanth and
# the-second-build/of/korvanth.
folders=("$work/first" "$work/the-second-build/of")
build() {
  local folder=$1
  mkdir -p "$folder"
  git clone -q --no-local --no-checkout "$repo" "$folder/korvanth"
  git -C "$folder/korvanth" checkout -q "$commit"
  # The upstream tarball, as a release is made: the tree without debian/.
  git -C "$folder/korvanth" archive --prefix="korvanth-$upstream/" "$commit" ":!debian" | xz -T1 >"$folder/korvanth_$upstream.orig.tar.xz"
  (cd "$folder/korvanth" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc) >"$folder/build.log" 2>&1
}
pids=()
for folder in "${folders[@]}"; do
  build "$folder" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "check-reproducible: the build in ${folders[$i]} failed; the end of its log:" >&2
    tail -n 30 "${folders[$i]}/build.log" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1

# What dpkg-buildpackage made: the source package and the binary packages (the .buildinfo and
# .changes name the build folder and machine, so they are left out).
differ=0
count=0
for made in "${folders[0]}"/*.deb "${folders[0]}"/*.dsc "${folders[0]}"/*.debian.tar.xz; do
  name=$(basename "$made")
  other=${folders[1]}/$name
  count=$((count + 1))
  if [ ! -f "$other" ]; then
    echo "check-reproducible: $name was made only in ${folders[0]}" >&2
    differ=1
  elif cmp -s "$made" "$other"; then
    echo "same  $(sha256sum "$made" | cut -c1-16)  $name"
  else
    echo "DIFFERENT  $name" >&2
    differ=1
    if command -v diffoscope >/dev/null; then
      diffoscope --text "$work/$name.diffoscope.txt" "$made" "$other" >/dev/null 2>&1 || true
      echo "  diffoscope's report: $work/$name.diffoscope.txt" >&2
    fi
  fi
done
if [ $differ -ne 0 ]; then
  echo "check-reproducible: the two builds differ (work folder kept: $work)" >&2
  exit 1
fi
echo "check-reproducible: $count files the same byte for byte"
rm -rf "$work"
