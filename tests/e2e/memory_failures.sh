# Memory that runs out at any point of a run ends each program with its one message and status
# 4: never an abort (a failure inside a noexcept library call, or before the top level's
# handler is there), never a run that goes on as if the analysis had nothing to show. A
# preloaded malloc fails its Nth call from main on, for N spread over the whole run; a run in
# which the call that failed was one the C library does without must write what it always does.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
CHECK=$(dirname "$QUORVEL")/quorvel-check
DESIGN=$(dirname "$QUORVEL")/quorvel-design
if [ "${QUORVEL_SANITIZED:-0}" = 1 ]; then
  echo "SKIP: built with the sanitizers, whose allocator cannot be preloaded over"
  exit 77
fi
SHIM=${QUORVEL_FAILING_MALLOC:-}
[ -f "$SHIM" ] || fail "no failing malloc library (QUORVEL_FAILING_MALLOC: '$SHIM')"

KEYS='1\n1\n.01\n1000\n2\n\n\n\n\n'  # low-pass, Sallen-Key, C .01, f 1000, gain 2: its E96 set
runs=0
# NAME COMMAND...: the command (standard input $WORK/in) failing at one call after another
fails_well() {
  local name=$1
  shift
  printf "$KEYS" >"$WORK/in"
  "$@" <"$WORK/in" >"$WORK/normal" 2>/dev/null
  local total
  total=$(QUORVEL_COUNT_MALLOC=1 LD_PRELOAD=$SHIM "$@" <"$WORK/in" 2>&1 >/dev/null | awk '/^mallocs / { print $2 }')
  [ -n "$total" ] && [ "$total" -gt 100 ] || fail "$name: the calls were not counted ('$total')"
  local n
  for n in $(awk -v t="$total" 'BEGIN { for (k = 0; k <= 30; ++k) { n = int(t ^ (k / 30)); if (n != last) print n; last = n } }'); do
    QUORVEL_FAIL_MALLOC=$n LD_PRELOAD=$SHIM "$@" <"$WORK/in" >"$WORK/out" 2>"$WORK/err"
    local status=$?
    runs=$((runs + 1))
    case $status in
      4)
        [ "$(cat "$WORK/err")" = "$name: out of memory" ] || fail "$name, call $n of $total fails: $(head -c 300 "$WORK/err")"
        [ "$name" = quorvel ] || [ ! -s "$WORK/out" ] || fail "$name, call $n of $total fails: output written"
        ;;
      0) cmp -s "$WORK/out" "$WORK/normal" || fail "$name, call $n of $total fails: status 0 with other output" ;;
      *) fail "$name, call $n of $total fails: status $status: $(head -c 300 "$WORK/err")" ;;
    esac
  done
}

fails_well quorvel-check "$CHECK" --svg lpf2bw2 1 100
fails_well quorvel-check "$CHECK" lpf2bw2 1 100  # the report: its series searched on threads
fails_well quorvel-check "$CHECK" --spice --values E96 hpf4chb4 .01 1000
fails_well quorvel-design "$DESIGN" lowpass --response chebyshev --ripple 1 --order 4 --f 1k --trials 100
fails_well quorvel "$QUORVEL" --values E96
echo "$runs runs, each memory failure ended with status 4 and its message"
