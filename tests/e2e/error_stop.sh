# A stop after an arithmetic error: the report waits for one key, the run ends with status 1,
# and the final screen is written once more on the normal screen so that it stays readable.
source "$(dirname "$0")/lib/session.bash" "$@"

start_quorvel stop_error 25 80
wait_screen "Enter filter type desired (0-5) ?"
send 1 Enter
wait_screen "Enter selection (0-4) ?"
send 1 Enter
wait_screen "Select a value for C in uF ?"
send 0 Enter 1000 Enter
wait_screen "Hit any key to return to system"
[ "$(pane_flag alternate_on)" = 1 ] || fail "the report is not on the program's screen"
screen | grep -q "^Division by zero" || fail "no report at column 1"
send x
wait_exit 1
screen | grep -q "^Division by zero" || fail "the report is gone after the end"
screen | grep -qF "What is the cutoff frequency in Hz ? 1000" || fail "the final screen is not kept"

# On pipes: the end of input is the key the report waits for; the status is still 1.
printf '1\n1\n0\n1000\n' | "$QUORVEL" >"$WORK/out.txt"
status=$?
[ $status = 1 ] || fail "exit status $status on pipes"
awk 'BEGIN { RS = "\f" } END { print }' "$WORK/out.txt" | grep -q "^Hit any key to return to system" ||
  fail "the last text screen is not the report"
echo "error stop as expected"
