# The work shared among threads under the limits a system sets: an address space of 256 MiB,
# 512 MiB or 1 GiB, thread stacks too large to be had, and a single processor. Each time the
# programs give the output they give without limits, with status 0: a thread the system
# refuses leaves its work to the threads that did start, and never ends the process (134).
# In less memory than the work needs, status 4 and one message.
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
fi
# A thread's stack is as large as the stack limit: at 200 TiB none fits in the address space,
# so every thread asked for is refused.
if (ulimit -s 214748364800) 2>/dev/null; then LIMITS+=("ulimit -s 214748364800"); fi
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
# Tighter still, where the threads' stacks and the work's memory compete for the address
# space: either all of the output (status 0) or none of it and one message (status 4).
if [ "${QUORVEL_SANITIZED:-0}" != 1 ]; then
  for name in "${CASES[@]}"; do
    program=quorvel-check
    [ "$name" = order10 ] && program=quorvel-design
    for kib in 16384 24576 32768 49152 65536 98304 131072; do
      (ulimit -v $kib && "$name") >"$WORK/out" 2>"$WORK/err"
      status=$?
      if [ $status = 0 ]; then
        cmp -s "$WORK/$name.free" "$WORK/out" || fail "$name in $kib KiB: status 0 with another output"
      elif [ $status = 4 ]; then
        [ "$(cat "$WORK/err")" = "$program: out of memory" ] || fail "$name in $kib KiB: $(head -c 300 "$WORK/err")"
        [ -s "$WORK/out" ] && fail "$name in $kib KiB: out of memory, yet something on standard output"
      else
        fail "$name in $kib KiB: status $status: $(head -c 300 "$WORK/err")"
      fi
    done
  done
fi
echo "${#CASES[@]} commands under ${#LIMITS[@]} limits: each output as without them"
