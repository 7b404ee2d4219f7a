#!/usr/bin/env bash
# Korvanth and its level editor: install what is missing, build, then play or test.
#   ./run.sh play            build and start the game
#   ./run.sh play editor     build and start the level editor (extra arguments go to the editor)
#   ./run.sh test            build and run every test under a virtual X display
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=$ROOT/build

PACKAGES=(
  cmake g++ make pkg-config
  libogre-1.12-dev ogre-1.12-tools libcegui-mk2-dev libois-dev
  libopenal-dev libalut-dev libvorbis-dev libboost-filesystem-dev
  libfreeimage-dev libfltk1.3-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth xdotool x11-apps x11-utils fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev
  imagemagick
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

cmd=${1:-play}
shift || true
case "$cmd" in
  play)
    install_missing
    build
    cd "$BUILD/bin"
    if [ "${1:-}" = editor ]; then
      shift
      exec ./editor "$@"
    fi
    exec ./Korvanth "$@"
    ;;
  test)
    install_missing
    build
    export ALSOFT_DRIVERS=null
    exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
      ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
    ;;
  *)
    echo "usage: $0 play [editor] | test" >&2
    exit 2
    ;;
esac
