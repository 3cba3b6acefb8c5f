#!/usr/bin/env bash
# Runs one Windows program under Wine for the build and for CTest:
#   scripts/wine-run.sh WINE PROGRAM [ARGS...]
# Now and then Wine fails to start a program on a loaded machine: its client
# loses the server connection ("wine client error:...: recvmsg: ..."), or it
# ends with a failure before the program has written anything. Such a run
# says nothing about the program and is started again, at most twice. Every
# program run this way writes something when it runs (a test program its
# banner), so any other failure is the program's own and is passed on as it
# is.
set -uo pipefail
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT

wine_did_not_start() {
  grep -q '^wine client error:' "$errors" || { [ ! -s "$output" ] && [ ! -s "$errors" ]; }
}

for attempt in 1 2 3; do
  "$@" >"$output" 2>"$errors"
  status=$?
  if [ "$status" -eq 0 ] || [ "$attempt" -eq 3 ] || ! wine_did_not_start; then
    break
  fi
  echo "wine-run: Wine did not start $2 (status $status), starting it again" >&2
done
cat "$output"
cat "$errors" >&2
exit "$status"
