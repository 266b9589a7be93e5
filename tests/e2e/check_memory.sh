# quorvel-check's memory is bounded by the work, not by the number of builds: a plot of a
# million builds' envelope runs within 1 GB of address space; when memory does run out, one
# message and status 4, and nothing half written.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"

CHECK=$(dirname "$QUORVEL")/quorvel-check
[ -x "$CHECK" ] || fail "no quorvel-check beside $QUORVEL"
if [ "${QUORVEL_SANITIZED:-0}" = 1 ]; then
  # The sanitizers reserve terabytes of address space for their shadow memory: no ulimit -v
  # leaves them room, so under them this test cannot run at all.
  echo "SKIP: built with the sanitizers, which cannot run under ulimit -v"
  exit 77
fi

(ulimit -v 1048576 && exec "$CHECK" --svg --tolerance 1,5 --trials 1000000 lpf2bw2 .01 1000) \
  >"$WORK/million.svg" 2>"$WORK/err"
status=$?
[ $status = 0 ] || fail "a million builds under 1 GB: status $status: $(cat "$WORK/err")"
grep -qF "5 % to 95 % of 1000000 builds (R 1 % C 5 %)" "$WORK/million.svg" ||
  fail "the envelope's legend does not count a million builds"
grep -q "<polygon class=\"envelope\"" "$WORK/million.svg" || fail "no envelope drawn"

# 12 MB is enough to start but not for the plot's envelope.
(ulimit -v 12000 && exec "$CHECK" --svg --tolerance 1,5 lpf2bw6 .01 1000) >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status = 4 ] || fail "out of memory: status $status: $(cat "$WORK/err")"
[ "$(cat "$WORK/err")" = "quorvel-check: out of memory" ] || fail "out of memory: $(cat "$WORK/err")"
[ -s "$WORK/out" ] && fail "out of memory: something was written on standard output"
echo "a million builds within 1 GB; out of memory ends with status 4"
