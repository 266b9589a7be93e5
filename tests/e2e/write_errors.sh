# A write error on standard output ends every program with status 3 and one message on
# standard error that names the error: a full device, and a closed descriptor (which the
# programs must not take for a place to write to); for quorvel-check and quorvel-design also
# a reader gone (`| head -c1`), with SIGPIPE at its default action as a shell leaves it.
# (quorvel passes SIGPIPE on and ends by it, as by every signal that ends a run: signals.sh.) A netlist that did not reach its file in
# full never comes with status 0, so `&& ngspice` does not run on it.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
CHECK=$(dirname "$QUORVEL")/quorvel-check
DESIGN=$(dirname "$QUORVEL")/quorvel-design
LOWPASS=(lowpass --response butterworth --order 4 --f 1k)

run_case() {  # WHAT EXPECTED-ERROR COMMAND...: the command with its standard output set up
  local what=$1 error=$2
  shift 2
  "$@" 2>"$WORK/err"
  local status=$?
  [ "$status" = 3 ] || fail "$what: exit status $status, wanted 3"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$what: not one message: $(cat "$WORK/err")"
  grep -q "cannot write to standard output: $error" "$WORK/err" || fail "$what: $(cat "$WORK/err")"
}

full() { "$@" >/dev/full; }
closed() { "$@" 1>&-; }
gone() { python3 "$E2E_DIR/lib/reader_gone.py" "$@"; }  # a pipe whose reader has gone
keys() { printf '0\n' | "$@"; }  # main-menu answer 0: an ordinary end, were it not for the error

for how in full:"No space left on device" closed:"Bad file descriptor" gone:"Broken pipe"; do
  redirect=${how%%:*}
  error=${how#*:}
  [ "$redirect" = gone ] || run_case "quorvel, $redirect" "$error" keys "$redirect" "$QUORVEL"
  run_case "quorvel-check, $redirect" "$error" "$redirect" "$CHECK"
  run_case "quorvel-check --help, $redirect" "$error" "$redirect" "$CHECK" --help
  run_case "quorvel-check LABEL C F, $redirect" "$error" "$redirect" "$CHECK" lpf2bw6 .01 1000
  run_case "quorvel-check --spice, $redirect" "$error" "$redirect" "$CHECK" --spice lpf2bw6 .01 1000
  run_case "quorvel-design --help, $redirect" "$error" "$redirect" "$DESIGN" --help
  run_case "quorvel-design report, $redirect" "$error" "$redirect" "$DESIGN" "${LOWPASS[@]}" --trials 20
  run_case "quorvel-design --spice, $redirect" "$error" "$redirect" "$DESIGN" "${LOWPASS[@]}" --spice
done

# Cut short by `| head -c1` as a user cuts it: the reader may take all before it goes, so
# status 0 or 3, but never death by SIGPIPE.
"$CHECK" 2>"$WORK/err" | head -c1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || [ "$status" = 3 ] || fail "quorvel-check | head -c1: status $status: $(cat "$WORK/err")"

# Where the output can be written, all is as before.
printf '0\n' | "$QUORVEL" >/dev/null 2>"$WORK/err" || fail "quorvel to /dev/null: status $?"
"$CHECK" --spice lpf2bw6 .01 1000 >/dev/null 2>"$WORK/err" || fail "netlist to /dev/null: status $?"
"$DESIGN" "${LOWPASS[@]}" --spice >/dev/null 2>>"$WORK/err" || fail "designed netlist to /dev/null: status $?"
[ -s "$WORK/err" ] && fail "a message without an error: $(cat "$WORK/err")"
echo "write errors end every program with status 3"
