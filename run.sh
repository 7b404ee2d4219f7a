#!/usr/bin/env bash
# Korvanth and its level editor: install what is missing, build, then play or test.
#   ./run.sh play            build the two programs and their media (no test) and start the game;
#                            extra arguments go to the game, and its exit status is run.sh's
#   ./run.sh play editor     the same, then start the level editor (extra arguments go to the editor)
#   ./run.sh test            build the suites in the same tree as play (build/, in Debian's games
#                            layout with its hardened flags, which the install and package suites
#                            check; play's objects are reused) and run the stages under a virtual X
#                            display:
#                              unit      every suite, then the play and picture suites once more
#                                        with the hardware renderer profile
#                              sanitize  the "sanitize" suites under ASan/UBSan (build-asan/)
#                              fuzz      each fuzz target of the file readers for KORV_FUZZ_SECONDS
#                                        (build-fuzz/, clang)
#                              format    the format of the changed C++ files (tools/check-format.sh)
#                                        and the layers of the whole tree (tools/check-layers.sh)
#                            KORV_STAGES="unit sanitize fuzz format" picks stages; extra arguments
#                            go to the first ctest. A failed stage does not stop the ones after it:
#                            the end lists each stage's build and test time, the ten slowest
#                            suites and what failed, and the exit status is 1 when anything failed.
#   ./run.sh --help          print this usage
# apt-get's and the builds' output go to logs (build/apt.log, <tree>/build.log); the terminal gets
# a progress line, at least one a minute, with the time left where it can tell, and a failed step's
# last log lines.
# Packages are installed with apt-get as root or through sudo; without either, run.sh prints the
# apt-get line to run and stops.
set -euo pipefail
START=$PWD
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=$ROOT/build

# What the two programs need to build and to run (dpkg-dev for dpkg-buildflags: play builds with
# the hardened flags of the test build, so that test reuses its objects).
PLAY_PACKAGES=(
  cmake g++ make pkg-config dpkg-dev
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
  desktop-file-utils shared-mime-info groff-base debhelper file lintian appstream
  locales-all
)


# "1h02m", "3m05s", "42s".
duration() {
  local s=$1
  if [ "$s" -ge 3600 ]; then
    printf '%dh%02dm' $((s / 3600)) $((s % 3600 / 60))
  elif [ "$s" -ge 60 ]; then
    printf '%dm%02ds' $((s / 60)) $((s % 60))
  else
    printf '%ds' "$s"
  fi
}

# Copies a step's output (standard input) into its log and shows its progress: make's own
# percentage ("[ 45%]"), or for apt-get the packages fetched (as each download ends, from apt's status
# lines), unpacked and set up of those it named, with the time left at the pace so far once a tenth
# is done. The time left is estimated when the percentage moves and counts down while it holds (a
# long download or set-up), never up. On a terminal one line is rewritten in place; elsewhere (CI's
# log) a line is printed at each further tenth and at least once a minute.
# Nothing shows until the step does real work (a build with nothing to do stays silent) or has
# taken 15 s. Says how long the step took when it showed anything.
follow() {
  local label=$1 log=$2
  local start=$SECONDS line partial="" status percent=0 total=0 fetched=0 steps=0 shown=0 printed=-100
  local last=$SECONDS tty=0 text left estimate=0 estimated=-1 estimated_at=0
  [ -t 1 ] && tty=1
  : >"$log"
  while :; do
    if IFS= read -r -t 5 line; then
      line=$partial$line
      partial=""
      # apt's status lines only feed the count.
      [[ $line =~ ^(dl|pm)status: ]] || printf '%s\n' "$line" >>"$log"
      if [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking|Generating) ]]; then
        percent=${BASH_REMATCH[1]}
        shown=1
      elif [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
        percent=${BASH_REMATCH[1]}
      elif [[ $line =~ ([0-9]+)\ upgraded,\ ([0-9]+)\ newly\ installed ]]; then
        total=$((BASH_REMATCH[1] + BASH_REMATCH[2]))
      elif [ "$total" -gt 0 ] && [[ $line =~ ^(dlstatus:([0-9]+):|Fetched\ |Unpacking\ |Setting\ up\ ) ]]; then
        # "dlstatus:N:" while the Nth file downloads; once dpkg runs, every file is there.
        if [ -n "${BASH_REMATCH[2]}" ]; then
          fetched=$((BASH_REMATCH[2] - 1))
        else
          fetched=$total
          [ "${BASH_REMATCH[1]}" = "Fetched " ] || steps=$((steps + 1))
        fi
        percent=$(((fetched + steps) * 100 / (3 * total)))
        [ "$percent" -gt 99 ] && percent=99
        shown=1
      fi
    else
      status=$?
      partial+=$line                 # a line still being written, or the last one's end
      [ "$status" -le 128 ] && break # the end of the output
    fi
    [ $((SECONDS - start)) -ge 15 ] && shown=1
    [ "$shown" -eq 1 ] || continue
    if [ "$tty" -eq 1 ] && [ $SECONDS -eq $last ] && [ "$printed" -ge 0 ]; then
      continue
    fi
    if [ "$tty" -eq 0 ] && [ "$percent" -lt $((printed + 10)) ] && [ $((SECONDS - last)) -lt 60 ]; then
      continue
    fi
    text="run.sh: $label: $percent% after $(duration $((SECONDS - start)))"
    if [ "$percent" -ge 10 ] && [ "$percent" -lt 100 ]; then
      if [ "$percent" -ne "$estimated" ]; then
        estimate=$(((SECONDS - start) * (100 - percent) / percent))
        estimated=$percent
        estimated_at=$SECONDS
      fi
      left=$((estimate - (SECONDS - estimated_at)))
      [ "$left" -gt 0 ] && text+=", about $(duration "$left") left"
    fi
    if [ "$tty" -eq 1 ]; then
      printf '\r%-78s' "$text"
    else
      printf '%s\n' "$text"
    fi
    printed=$percent
    last=$SECONDS
  done
  [ -n "$partial" ] && printf '%s\n' "$partial" >>"$log"
  if [ "$printed" -ge 0 ]; then
    [ "$tty" -eq 1 ] && printf '\r%-78s\r' ""
    echo "run.sh: $label: ended after $(duration $((SECONDS - start))) (output in ${log#"$ROOT"/})"
  fi
  return 0
}

# Tells a failed step: the last lines of its log and where the whole log is.
failed_step() {
  local what=$1 log=$2
  echo "run.sh: $what failed; the last lines of ${log#"$ROOT"/}:" >&2
  grep -vE '^\[ *[0-9]+%\] Built target' "$log" | tail -n 30 | sed 's/^/  /' >&2
}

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
    sudo -v # a password prompt before the progress line, not inside it
  fi
  local log=$BUILD/apt.log
  mkdir -p "$BUILD"
  echo "run.sh: installing ${missing[*]}"
  echo "run.sh: (with the packages they need; apt-get's output goes to ${log#"$ROOT"/})"
  if ! { "${sudo[@]}" apt-get -q update &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o APT::Status-Fd=1 install -y \
      --no-install-recommends "${missing[@]}"; } 2>&1 | follow "apt-get" "$log"; then
    failed_step "apt-get" "$log"
    exit 1
  fi
}

# Configures the build folder when it has no configuration yet or a setting differs; otherwise the
# build re-runs CMake itself when a CMake file changed, and a build with nothing to do is quick.
# CMake's output goes to the folder's configure.log.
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
  mkdir -p "$dir"
  if ! cmake -S "$ROOT" -B "$dir" "${settings[@]}" >"$dir/configure.log" 2>&1; then
    failed_step "configuring ${dir#"$ROOT"/}" "$dir/configure.log"
    return 1
  fi
}

# Builds a target (all by default) of a configured tree, its output in the tree's build.log.
build_target() {
  local dir=$1 target=${2:-all}
  if ! cmake --build "$dir" -j"$(nproc)" --target "$target" 2>&1 |
    follow "building ${dir#"$ROOT"/}/ ($target)" "$dir/build.log"; then
    failed_step "building ${dir#"$ROOT"/}/ ($target)" "$dir/build.log"
    return 1
  fi
}

# One tree and one set of flags for play and test: play configures it without the suites (so the
# test libraries need not be there) and builds only the programs; test turns the suites on in the
# same tree, whose program objects stay as they are. A tree that already has the suites keeps them.
PLAY_SETTINGS=(-DKORV_DEBIAN_LAYOUT=ON)
TEST_SETTINGS=(-DKORV_DEBIAN_LAYOUT=ON -DBUILD_TESTING=ON)

usage() {
  sed -n '2,/^# Packages/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
}

# -noreset: by default the X server starts over whenever its last client leaves, and a test that
# connects in that moment finds no display; with many short test processes that happens.
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset")

# The suites that play levels and compare pictures, run again as on a graphics card: the speed-ups
# tuned to the software renderer switched off whatever renderer draws.
HARDWARE_PROFILE_SUITES='^(game_level_scene|game_scene_tests|game_player_tests|game_creatures_tests|game_campaign_routes|game_campaign_jitter(_2|_easy|_medium)?)$'

# Each stage adds the seconds of its build and of its tests, and what failed; every ctest run adds
# each suite's seconds ("SECONDS STAGE: SUITE"), of which the end lists the slowest.
BUILD_SECONDS=0
TEST_SECONDS=0
FAILURES=()
SUITE_TIMES=()

# Runs a command, adding the seconds it took to the named counter.
timed() {
  local counter=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  printf -v "$counter" '%d' $((${!counter} + SECONDS - start))
  return $status
}

# ctest in a tree: run_ctest STAGE TREE [WRAPPER...] -- [CTEST ARGUMENTS...]. Each suite that
# failed is added to FAILURES under the stage's name.
run_ctest() {
  local stage=$1 dir=$2 status=0 failed wrapper=()
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    wrapper+=("$1")
    shift
  done
  shift
  local log=$dir/Testing/Temporary/LastTest.log seconds suite
  rm -f "$log"
  "${wrapper[@]}" ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@" || status=$?
  # ctest's log has each suite's block: "3/40 Testing: NAME" ... "Test time =  12.34 sec".
  while read -r seconds suite; do
    SUITE_TIMES+=("$seconds $stage: $suite")
  done < <(awk '/^[0-9]+\/[0-9]+ Testing: / {suite = $3} /^Test time = / {print $4, suite}' "$log" 2>/dev/null)
  if [ $status -ne 0 ]; then
    failed=$(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | tr '\n' ' ' || true)
    FAILURES+=("$stage: ${failed:-ctest exited with $status}")
  fi
  return $status
}

test_unit() {
  local status=0
  timed BUILD_SECONDS configure "$BUILD" "${TEST_SETTINGS[@]}" || return 1
  timed BUILD_SECONDS build_target "$BUILD" || return 1
  timed TEST_SECONDS run_ctest unit "$BUILD" "${XVFB[@]}" -- "$@" || status=1
  # lintian's whole report on the two packages stays in the log when the package test passes too.
  echo "== lintian on the packages"
  awk '/^lintian \(status/ {on = 1} on && /^\[ / {on = 0} on' "$BUILD/Testing/Temporary/LastTest.log" || true
  echo "== the play and picture suites with the hardware renderer profile"
  timed TEST_SECONDS run_ctest "unit (hardware profile)" "$BUILD" \
    env KORVANTH_RENDERER_PROFILE=hardware "${XVFB[@]}" -- -R "$HARDWARE_PROFILE_SUITES" || status=1
  return $status
}

test_sanitize() {
  local dir=$ROOT/build-asan
  # Line tables only (-g1): the sanitizers' reports still name file and line, and the build, the
  # longest part of the stage, takes about a fifth less than with full debug information.
  BUILD_TYPE=Debug timed BUILD_SECONDS configure "$dir" -DKORV_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 || return 1
  ASAN_OPTIONS=detect_leaks=0 timed BUILD_SECONDS build_target "$dir" sanitize_tests || return 1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timed TEST_SECONDS run_ctest sanitize "$dir" "${XVFB[@]}" -- -L sanitize
}

test_fuzz() {
  local dir=$ROOT/build-fuzz
  # Line tables only, as in the sanitize stage: enough for the sanitizers' reports.
  CC=clang CXX=clang++ timed BUILD_SECONDS configure "$dir" -DKORV_FUZZ=ON \
    -DKORV_FUZZ_SECONDS="${KORV_FUZZ_SECONDS:-15}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" || return 1
  ASAN_OPTIONS=detect_leaks=0 timed BUILD_SECONDS build_target "$dir" fuzzers || return 1
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timed TEST_SECONDS run_ctest fuzz "$dir" -- -L fuzz
}

test_format() {
  local status=0
  timed TEST_SECONDS "$ROOT/tools/check-format.sh" || { status=1; FAILURES+=("format: tools/check-format.sh"); }
  timed TEST_SECONDS "$ROOT/tools/check-layers.sh" || { status=1; FAILURES+=("format: tools/check-layers.sh"); }
  return $status
}

cmd=${1:-play}
shift || true
case "$cmd" in
  play)
    install_missing "${PLAY_PACKAGES[@]}"
    if [ -f "$BUILD/CMakeCache.txt" ]; then
      configure "$BUILD" "${PLAY_SETTINGS[@]}" || exit 1
    else
      configure "$BUILD" "${PLAY_SETTINGS[@]}" -DBUILD_TESTING=OFF || exit 1
    fi
    build_target "$BUILD" programs || exit 1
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
    summary=()
    passed=0
    failed=0
    begun=$SECONDS
    for stage in $stages; do
      if ! declare -F "test_$stage" >/dev/null; then
        echo "run.sh: no stage \"$stage\" (KORV_STAGES: unit sanitize fuzz format)" >&2
        exit 2
      fi
    done
    for stage in $stages; do
      echo "== test stage: $stage"
      BUILD_SECONDS=0
      TEST_SECONDS=0
      before=${#FAILURES[@]}
      if [ "$stage" = unit ]; then
        test_unit "$@" && result=passed || result=FAILED
      else
        "test_$stage" && result=passed || result=FAILED
      fi
      if [ "$result" = FAILED ]; then
        failed=$((failed + 1))
        # A build that failed, or a check that named nothing, is still named.
        [ ${#FAILURES[@]} -eq "$before" ] && FAILURES+=("$stage: the stage's build or set-up (see above)")
      else
        passed=$((passed + 1))
      fi
      line=$(printf '%-9s build %7s  tests %7s  %s' "$stage" "$(duration $BUILD_SECONDS)" \
        "$(duration $TEST_SECONDS)" "$result")
      echo "== $line"
      summary+=("$line")
    done
    echo "== the stages ($(duration $((SECONDS - begun))) in all)"
    printf '  %s\n' "${summary[@]}"
    if [ ${#SUITE_TIMES[@]} -gt 0 ]; then
      echo "== the slowest suites"
      printf '%s\n' "${SUITE_TIMES[@]}" | sort -rn | head -n 10 | while read -r seconds suite; do
        printf '  %7s  %s\n' "$(duration "${seconds%.*}")" "$suite"
      done
    fi
    if [ ${#FAILURES[@]} -gt 0 ]; then
      echo "== what failed"
      printf '  %s\n' "${FAILURES[@]}"
    fi
    echo "stages: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
  --help | -h | help)
    usage
    ;;
  *)
    echo "usage: $0 play [editor] [ARGUMENTS...] | test | --help" >&2
    exit 2
    ;;
esac
