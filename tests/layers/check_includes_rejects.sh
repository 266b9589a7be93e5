#!/usr/bin/env bash
# The include check itself: on a small tree whose model header includes the console it must
# fail and name that include, and it must not flag the include that follows the graph.
set -uo pipefail
here=$(dirname "$0")
out=$(bash "$here/check_includes.sh" "$here/fixture/src" "$@" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; exit 1; }
grep -qx 'design/upward.h:6: includes "console/console.h": design/ does not build on console/' <<<"$out" ||
  { echo "FAIL: the upward include is not reported"; exit 1; }
[ "$(grep -c 'includes "' <<<"$out")" -eq 1 ] || { echo "FAIL: more than the one include reported"; exit 1; }
echo "PASS"
