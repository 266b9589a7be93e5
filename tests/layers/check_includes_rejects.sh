#!/usr/bin/env bash
# The include check itself, on a small tree with exactly one include that breaks the graph:
# it must fail, name that include in the words given, and flag nothing else.
#   check_includes_rejects.sh FIXTURE_SRC EXPECTED_LINE FOLDER=DEP,... ...
set -uo pipefail
fixture=${1:?usage: check_includes_rejects.sh FIXTURE_SRC EXPECTED_LINE GRAPH...}
expected=${2:?usage: check_includes_rejects.sh FIXTURE_SRC EXPECTED_LINE GRAPH...}
shift 2
out=$(bash "$(dirname "$0")/check_includes.sh" "$fixture" "$@" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; exit 1; }
grep -qxF "$expected" <<<"$out" || { echo "FAIL: not reported: $expected"; exit 1; }
[ "$(grep -c 'includes "' <<<"$out")" -eq 1 ] || { echo "FAIL: more than the one include reported"; exit 1; }
echo "PASS"
