#!/usr/bin/env bash
# Runs one Windows program under Wine for the build and for CTest:
#   scripts/wine-run.sh WINE PROGRAM [ARGS...]
# Wine's client now and then loses its server connection ("wine client
# error:...: recvmsg: ..."), most often when a program starts while the
# server is going away; such a run says nothing about the program and is
# started again, at most twice. Any other failure is the program's own and
# is passed on as it is.
set -uo pipefail
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
  "$@" 2>"$errors"
  status=$?
  if [ "$status" -eq 0 ] || ! grep -q '^wine client error:' "$errors" || [ "$attempt" -eq 3 ]; then
    break
  fi
  echo "wine-run: Wine lost its server, starting $2 again (attempt $((attempt + 1)))" >&2
done
cat "$errors" >&2
exit "$status"
