# Input that once had a loop run for ever ends, each run under a time limit: the step panel of
# an unstable set (no curve: its time span and grid step were 0), a Sallen-Key stage whose
# huge gain leaves its pole pair undamped (the step's run was infinitely long, its scaling
# halved an infinite norm), and capacitors near the top of binary32 (a series member past it
# is infinite, and the walk along the series never reached it).
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
CHECK=$(dirname "$QUORVEL")/quorvel-check
DESIGN=$(dirname "$QUORVEL")/quorvel-design
command -v timeout >/dev/null 2>&1 || { echo "SKIP: timeout is not installed"; exit 77; }
LIMIT=${QUORVEL_SANITIZED:+120}
LIMIT=${LIMIT:-30}

ended() {  # WHAT WANTED-STATUSES COMMAND...: the command's status is one of them, in time
  local what=$1 wanted=$2
  shift 2
  timeout "$LIMIT" "$@" >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [ "$status" = 124 ] && fail "$what: still running after $LIMIT s"
  case " $wanted " in *" $status "*) ;; *) fail "$what: status $status, wanted $wanted: $(head -3 "$WORK/err")" ;; esac
  return 0
}

# The step panel of an unstable set: no curve, and the panel and its legend line say why.
ended "--svg --plot step hpf4cha100" 0 "$CHECK" --svg --plot step hpf4cha100 1 100
grep -qF '>none: unstable, no step response</text>' "$WORK/out" || fail "the empty step panel does not say why"
grep -qF '>table values (unstable, no step response)</text>' "$WORK/out" || fail "the legend does not say why"
grep -q '<polyline class="step"' "$WORK/out" && fail "a step curve for an unstable set"
# Beside a stable set, that set's curve only; both sets in the Bode plot.
ended "--svg --plot all hpf4cha100, two sets" 0 "$CHECK" --svg --plot all --values table,exact hpf4cha100 1 100
[ "$(grep -c '<polyline class="step"' "$WORK/out")" = 1 ] || fail "not one step curve for one stable set of two"
[ "$(grep -c '<polyline class="magnitude"' "$WORK/out")" = 2 ] || fail "not two magnitude curves"
python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' "$WORK/out" || fail "the plot is not XML"

# A gain of 1e12 in one Sallen-Key stage: refused (2) or reported (0), but in time. A report's
# step response says why it has none.
for args in "lowpass --response butterworth --order 2 --f 1 --gain 1e12 --svg --plot step" \
            "highpass --response butterworth --order 2 --f 1k --gain 1e12" \
            "highpass --response butterworth --order 2 --f 1k --gain 1e12 --json"; do
  # shellcheck disable=SC2086
  ended "quorvel-design $args" "0 2" "$DESIGN" $args
done

# Capacitors at 3.4e38 uF, with and without a capacitor series.
for args in "hpf4chb4 --cap-series E24 3.4e38 1e-3" "bpfmfb2q8 3.4e38 1e-3" "bandreject6q5 3.4e38 1e-3" \
            "bpfmfb2q8 --cap-series E12 3.4e38 1" "--values E96 --svg --plot all hpf4chb4 3.4e38 1e-3"; do
  # shellcheck disable=SC2086
  ended "quorvel-check $args" 0 "$CHECK" $args
done
echo "every run ended"
