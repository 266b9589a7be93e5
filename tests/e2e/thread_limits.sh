# The work shared among threads under the limits a system sets: an address space of 256 MiB,
# 512 MiB or 1 GiB, no room left for any thread's stack, and a single processor. Each time the
# programs give the output they give without limits, with status 0: a thread the system
# refuses leaves its work to the threads that did start, and never ends the process (134).
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
CHECK=$(dirname "$QUORVEL")/quorvel-check
DESIGN=$(dirname "$QUORVEL")/quorvel-design

# Each case a command, run after $ON (nothing, or taskset): the summary, one design's report
# (its series searched side by side, each search shared again), a tolerance run, and an
# order-10 design.
ON=
summary() { $ON "$CHECK"; }
report() { $ON "$CHECK" lpf4chb36 .01 1000; }
tolerances() { $ON "$CHECK" --tolerance 1,5 --trials 3000 bpfmfb2q8 .01 1000; }
order10() { $ON "$DESIGN" lowpass --response chebyshev --ripple 1 --order 10 --f 1k --series auto; }
CASES=(summary report tolerances order10)

# Each limit set in the subshell that runs a case.
LIMITS=()
if [ "${QUORVEL_SANITIZED:-0}" != 1 ]; then
  # The sanitizers reserve terabytes of address space: no ulimit -v leaves them room.
  LIMITS+=("ulimit -v 262144" "ulimit -v 524288" "ulimit -v 1048576")
  # A thread's stack is as large as the stack limit: at 600,000 KiB none fits beside the
  # program in 1 GiB, so every thread asked for is refused.
  if (ulimit -s 600000) 2>/dev/null; then LIMITS+=("ulimit -v 1048576 && ulimit -s 600000"); fi
fi
command -v taskset >/dev/null && LIMITS+=("ON='taskset -c 0'")
[ ${#LIMITS[@]} -gt 0 ] || { echo "SKIP: neither ulimit -v nor taskset can be used here"; exit 77; }

for name in "${CASES[@]}"; do
  "$name" >"$WORK/$name.free" 2>"$WORK/err" || fail "$name without limits: status $?: $(cat "$WORK/err")"
  for limit in "${LIMITS[@]}"; do
    (eval "$limit" || exit 99; "$name") >"$WORK/out" 2>"$WORK/err"
    status=$?
    [ $status = 99 ] && fail "$limit: the limit could not be set"
    [ $status = 0 ] || fail "$name under '$limit': status $status: $(head -c 300 "$WORK/err")"
    [ -s "$WORK/err" ] && fail "$name under '$limit': $(head -c 300 "$WORK/err")"
    cmp -s "$WORK/$name.free" "$WORK/out" || fail "$name under '$limit': not the output it gives without limits"
  done
done
echo "${#CASES[@]} commands under ${#LIMITS[@]} limits: each output as without them"
