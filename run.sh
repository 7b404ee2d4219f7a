#!/usr/bin/env bash
# Korvanth and its level editor: install what is missing, build, then play or test.
#   ./run.sh play            build the two programs and their media (no test) and start the game;
#                            extra arguments go to the game, and its exit status is run.sh's. The
#                            build's output goes to build/play-build.log, named when the build fails
#   ./run.sh play editor     the same, then start the level editor (extra arguments go to the editor)
#   ./run.sh --help          print this usage
#   ./run.sh test            build (in Debian's games layout with its hardened flags, which the
#                            install and package suites check) and run every test under a virtual
#                            X display: the suites (the play and picture suites once more with the
#                            hardware renderer profile),
#                            then the "sanitize" suites under ASan/UBSan (build-asan/), then each fuzz
#                            target of the file readers for KORV_FUZZ_SECONDS (build-fuzz/, clang),
#                            then the format of the changed C++ files (tools/check-format.sh) and
#                            the layers of the whole tree (tools/check-layers.sh).
#                            KORV_STAGES="unit sanitize fuzz format" picks stages; extra arguments go
#                            to the first ctest.
# Packages are installed with apt-get as root or through sudo; without either, run.sh prints the
# apt-get line to run and stops.
set -euo pipefail
START=$PWD
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=$ROOT/build

# What the two programs need to build and to run.
PLAY_PACKAGES=(
  cmake g++ make pkg-config
  libogre-1.12-dev libcegui-mk2-dev libcegui-mk2-data libois-dev
  libopenal-dev libalut-dev libvorbis-dev libboost-filesystem-dev
  libfreeimage-dev libfltk1.3-dev libglu1-mesa-dev libgl1-mesa-dri
  libfreetype-dev zlib1g-dev fonts-dejavu-core x11-utils
)
# What the tests need besides: the X display and its tools, the test and benchmark libraries, the
# sanitizer and fuzzer compiler, the tools that check the installed files and the package, and
# every locale (a test reads level pictures under a Turkish one).
TEST_PACKAGES=(
  ogre-1.12-tools
  xvfb xauth xdotool x11-apps x11-xkb-utils openbox
  libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick
  clang libclang-rt-14-dev clang-format
  desktop-file-utils shared-mime-info groff-base dpkg-dev file lintian appstream
  locales-all
)

install_missing() {
  local installed missing=()
  # dpkg-query fails for a package it has never seen; what it does know is still listed.
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "$@" 2>/dev/null | awk '$2 == "ii" {print $1}' || true)
  for p in "$@"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "run.sh: missing packages: ${missing[*]}" >&2
      echo "Install them as root (then run run.sh again):" >&2
      echo "apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures the build folder when it has no configuration yet or a setting differs; otherwise the
# build re-runs CMake itself when a CMake file changed, and a build with nothing to do is quick.
configure() {
  local dir=$1
  shift
  local settings=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@")
  if [ -f "$dir/CMakeCache.txt" ]; then
    local setting name value stale=0
    for setting in "${settings[@]}"; do
      name=${setting#-D}
      value=${name#*=}
      name=${name%%=*}
      grep -qE "^${name}:[A-Z]+=${value}\$" "$dir/CMakeCache.txt" || stale=1
    done
    [ $stale -eq 0 ] && return 0
  fi
  cmake -S "$ROOT" -B "$dir" "${settings[@]}" >/dev/null
}

build() {
  configure "$BUILD" "$@"
  cmake --build "$BUILD" -j"$(nproc)"
}

# The build for play: its output goes to a log, and only a failure (or a build that did work) is
# told on the terminal.
quiet_build() {
  local log=$BUILD/play-build.log
  mkdir -p "$BUILD"
  if ! build "$@" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "run.sh: the build failed; its whole output is in $log" >&2
    exit 1
  fi
  if grep -qE '^\[ *[0-9]+%\] (Building|Linking|Generating)' "$log"; then
    echo "run.sh: built (output in $log)"
  fi
}

usage() {
  sed -n '2,/^# Packages/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
}

# -noreset: by default the X server starts over whenever its last client leaves, and a test that
# connects in that moment finds no display; with many short test processes that happens.
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset")

# The suites that play levels and compare pictures, run again as on a graphics card: the speed-ups
# tuned to the software renderer switched off whatever renderer draws.
HARDWARE_PROFILE_SUITES='^(game_level_scene|game_scene_tests|game_player_tests|game_creatures_tests|game_campaign_routes|game_campaign_jitter(_easy|_medium)?)$'

test_unit() {
  build -DBUILD_TESTING=ON -DKORV_DEBIAN_LAYOUT=ON
  "${XVFB[@]}" ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
  # lintian's whole report on the two packages stays in the log when the package test passes too.
  echo "== lintian on the packages"
  awk '/^lintian \(status/ {on = 1} on && /^\[ / {on = 0} on' "$BUILD/Testing/Temporary/LastTest.log" || true
  echo "== the play and picture suites with the hardware renderer profile"
  KORVANTH_RENDERER_PROFILE=hardware "${XVFB[@]}" ctest --test-dir "$BUILD" --output-on-failure \
    -j"$(nproc)" -R "$HARDWARE_PROFILE_SUITES"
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

test_format() {
  "$ROOT/tools/check-format.sh"
  "$ROOT/tools/check-layers.sh"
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
    install_missing "${PLAY_PACKAGES[@]}"
    quiet_build -DBUILD_TESTING=OFF
    if [ "${1:-}" = editor ]; then
      shift
      # A level named relative to where run.sh was started; the editor finds its data itself.
      cd "$START"
      exec "$BUILD/bin/korvanth-editor" "$@"
    fi
    exec "$BUILD/bin/korvanth" "$@"
    ;;
  test)
    install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    export ALSOFT_DRIVERS=null
    stages=${KORV_STAGES:-unit sanitize fuzz format}
    for stage in $stages; do
      echo "== test stage: $stage"
      if [ "$stage" = unit ]; then test_unit "$@"; else "test_$stage"; fi
    done
    ;;
  --help | -h | help)
    usage
    ;;
  *)
    echo "usage: $0 play [editor] [ARGUMENTS...] | test | --help" >&2
    exit 2
    ;;
esac
