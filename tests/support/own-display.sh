#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, as run.sh starts it), which ends with the
# command: a suite that moves the pointer, grabs it or reads the screen shares neither with the
# suites that run beside it. The server takes the first free display itself (-displayfd), so two
# of these started at once never reach for the same one.
#   own-display.sh COMMAND [ARGUMENTS...]      (the command's exit status is this script's)
set -euo pipefail
dir=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -noreset -nolisten tcp \
  3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
# The server writes its display's number once it accepts clients.
if ! read -r -t 60 number <"$dir/display"; then
  echo "own-display: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
status=0
DISPLAY=:$number "$@" || status=$?
exit $status
