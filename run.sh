#!/usr/bin/env bash
# Korvanth and its level editor: install what is missing, build, then play or test.
#   ./run.sh play            build and start the game
#   ./run.sh play editor     build and start the level editor (extra arguments go to the editor)
#   ./run.sh test            build and run every test under a virtual X display: the suites, then
#                            the "sanitize" suites under ASan/UBSan (build-asan/), then each fuzz
#                            target of the file readers for KORV_FUZZ_SECONDS (build-fuzz/, clang).
#                            KORV_STAGES="unit sanitize fuzz" picks stages; extra arguments go to
#                            the first ctest.
set -euo pipefail
START=$PWD
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=$ROOT/build

PACKAGES=(
  cmake g++ make pkg-config
  libogre-1.12-dev ogre-1.12-tools libcegui-mk2-dev libois-dev
  libopenal-dev libalut-dev libvorbis-dev libboost-filesystem-dev
  libfreeimage-dev libfltk1.3-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth xdotool x11-apps x11-utils fonts-dejavu-core openbox
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev zlib1g-dev x11-xkb-utils
  imagemagick
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
}

XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX")

test_unit() {
  build
  "${XVFB[@]}" ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
}

test_sanitize() {
  local dir=$ROOT/build-asan
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$dir" -j"$(nproc)" --target sanitize_tests
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "${XVFB[@]}" ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -L sanitize
}

test_fuzz() {
  local dir=$ROOT/build-fuzz
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_FUZZ=ON \
    -DKORV_FUZZ_SECONDS="${KORV_FUZZ_SECONDS:-30}" >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$dir" -j"$(nproc)" --target fuzzers
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -L fuzz
}

cmd=${1:-play}
shift || true
case "$cmd" in
  play)
    install_missing
    build
    cd "$BUILD/bin"
    if [ "${1:-}" = editor ]; then
      shift
      # A level named relative to where run.sh was started; the editor finds its data itself.
      cd "$START"
      exec "$BUILD/bin/editor" "$@"
    fi
    exec ./Korvanth "$@"
    ;;
  test)
    install_missing
    export ALSOFT_DRIVERS=null
    stages=${KORV_STAGES:-unit sanitize fuzz}
    for stage in $stages; do
      echo "== test stage: $stage"
      if [ "$stage" = unit ]; then test_unit "$@"; else "test_$stage"; fi
    done
    ;;
  *)
    echo "usage: $0 play [editor] | test" >&2
    exit 2
    ;;
esac
