#!/usr/bin/env bash
# Runs suites of a built test tree over and over, held to a few cores, alone and beside a CPU hog on
# those same cores (stress-ng, one worker a core), with both renderer profiles for the suites that
# run.sh runs again with the hardware profile. Prints one row a suite, profile and condition with the
# runs passed, and keeps each failed run's output; the exit status is 1 when any run failed.
#   tools/flake-hunt.sh [-n RUNS] [-c CORES] [-b BUILD] [-o OUT] [-w alone|hog|both] SUITE...
#     -n RUNS  runs of each suite, profile and condition (10)
#     -c CORES the cores for the suites and the hog, as taskset takes them (4,5)
#     -b BUILD the test tree (build/ beside this script)
#     -o OUT   the folder for the failed runs' output (BUILD/flake-hunt)
#     -w       the conditions: alone, beside the hog, or both (both)
#   SUITE is a ctest name; "all" stands for every suite of the tree but the fuzz targets' seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=10
cores=4,5
build=$root/build
out=
conditions="alone hog"
while getopts n:c:b:o:w: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    c) cores=$OPTARG ;;
    b) build=$(cd "$OPTARG" && pwd) ;;
    o) out=$OPTARG ;;
    w) case $OPTARG in
         alone | hog) conditions=$OPTARG ;;
         both) conditions="alone hog" ;;
         *) echo "flake-hunt: -w takes alone, hog or both" >&2; exit 2 ;;
       esac ;;
    *) sed -n '2,/^set -e/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "flake-hunt: name the suites (or all)" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "flake-hunt: $build is no built test tree" >&2; exit 2; }
out=${out:-$build/flake-hunt}
mkdir -p "$out"

suites=("$@")
if [ "$*" = all ]; then
  mapfile -t suites < <(ctest --test-dir "$build" -N | awk '/Test +#/ {print $3}' | grep -v '^fuzz_')
fi
# The suites with a hardware-profile run, as run.sh names them.
hardware=$(sed -n "s/^HARDWARE_PROFILE_SUITES='\(.*\)'\$/\1/p" "$root/run.sh")
[ -n "$hardware" ] || { echo "flake-hunt: no HARDWARE_PROFILE_SUITES in run.sh" >&2; exit 2; }

export ALSOFT_DRIVERS=null
hog=
stop_hog() {
  if [ -n "$hog" ]; then
    kill "$hog" 2>/dev/null || true
    wait "$hog" 2>/dev/null || true
    hog=
  fi
}
trap stop_hog EXIT

ncores=$(taskset -c "$cores" nproc)
failed=0
printf '%-32s %-9s %-6s %7s  %s\n' suite profile cores passed "failed runs (output in ${out#"$root"/})"
for condition in $conditions; do
  if [ "$condition" = hog ]; then
    stress-ng --cpu "$ncores" --taskset "$cores" --quiet >/dev/null 2>&1 &
    hog=$!
  fi
  for suite in "${suites[@]}"; do
    profiles=software
    grep -qE "$hardware" <<<"$suite" && profiles="software hardware"
    for profile in $profiles; do
      passed=0
      failures=()
      for ((i = 1; i <= runs; i++)); do
        log=$out/$suite-$profile-$condition-$i.log
        profile_env=(env -u KORVANTH_RENDERER_PROFILE)
        [ "$profile" = hardware ] && profile_env=(env KORVANTH_RENDERER_PROFILE=hardware)
        if "${profile_env[@]}" taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" \
          ctest --test-dir "$build" -R "^$suite\$" --output-on-failure >"$log" 2>&1; then
          passed=$((passed + 1))
          rm -f "$log"
        else
          failures+=("$i")
          failed=1
        fi
      done
      printf '%-32s %-9s %-6s %4d/%-2d  %s\n' "$suite" "$profile" "$condition" "$passed" "$runs" \
        "${failures[*]:-}"
    done
  done
  stop_hog
done
exit $failed
