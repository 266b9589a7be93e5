# quorvel within a stack limit of 128 KiB: its screens and state live on the heap, so that a
# small stack ends no run by SIGSEGV (139). A scripted design session with --values E96 (whose
# search runs on threads with stacks of that size too) writes the same record as without the
# limit, and the same session runs to its end in a terminal.
source "$(dirname "$0")/lib/session.bash" "$@"

(ulimit -s 128 && printf '0\n' | exec "$QUORVEL") >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status = 0 ] || fail "main menu, 0, with a stack of 128 KiB: status $status $(cat "$WORK/err")"

# lpf4chb36 at .01 uF, 1 kHz, 1 dB, gain 36; Enter after the result, 0 and 0 to leave.
KEYS='1\n4\n.01\n1000\n1\n36\n\n0\n0\n'
printf "$KEYS" | "$QUORVEL" --values E96 >"$WORK/free.txt" 2>"$WORK/err"
status=$?
[ $status = 0 ] || fail "the session without a limit: status $status $(cat "$WORK/err")"
grep -qF "lpf4chb36 E96:" "$WORK/free.txt" || fail "the session never reached the result screen"
(ulimit -s 128 && printf "$KEYS" | exec "$QUORVEL" --values E96) >"$WORK/small.txt" 2>"$WORK/err"
status=$?
[ $status = 0 ] || fail "the session with a stack of 128 KiB: status $status $(cat "$WORK/err")"
cmp -s "$WORK/free.txt" "$WORK/small.txt" || fail "the session with a stack of 128 KiB wrote another record"

# In a terminal: the program started through a script that sets the limit first.
cat >"$WORK/small-stack-quorvel" <<WRAPPER
#!/bin/bash
ulimit -s 128 || exit 99
exec "$QUORVEL" "\$@"
WRAPPER
chmod +x "$WORK/small-stack-quorvel"
QUORVEL=$WORK/small-stack-quorvel
start_quorvel small 25 80 "--values E96"
wait_screen "Enter filter type desired (0-5) ?"
for key in 1 4 .01 1000 1 36; do
  send "$key" Enter
  sleep 0.2
done
wait_screen "lpf4chb36 E96:"
for key in "" 0 0; do
  send "$key" Enter
  sleep 0.2
done
wait_exit 0
echo "quorvel runs with a stack of 128 KiB, on pipes and in a terminal"
