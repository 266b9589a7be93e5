# A run that cannot be set up ends at once with status 4 and one message, and leaves the
# terminal as it was: here the pipe that relays the signals cannot be made, for the process
# may hold no descriptor beyond the three standard ones (and the one the loader needs).
source "$(dirname "$0")/lib/session.bash" "$@"

if [ "${QUORVEL_SANITIZED:-0}" = 1 ]; then
  # The sanitizers' run-time needs descriptors of its own (it tries whether memory can be read
  # by writing it into a pipe): with no spare one it reports an "invalid vptr" on virtual calls
  # that are sound, so the test cannot run there.
  echo "SKIP: built with the sanitizers, which cannot run with no spare descriptor"
  exit 77
fi

expect_message() {  # FILE
  [ "$(cat "$1")" = "quorvel: cannot start: cannot create the pipe that relays signals: Too many open files" ] ||
    fail "the message was: $(cat "$1")"
}

# quorvel with no descriptor to spare: those the test runner passes on are closed first, so
# that the loader still has its one (bash's own, 255, closes itself at the exec).
cat >"$WORK/limited.sh" <<'LIMITED'
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  [ "$fd" -gt 2 ] && [ "$fd" != 255 ] && eval "exec $fd>&-"
done
ulimit -n 4
exec "$1"
LIMITED

# On a terminal.
dir=$WORK/no_descriptors
mkdir -p "$dir"
cat >"$dir/run.sh" <<WRAPPER
stty -g > "$dir/modes.before"
bash "$WORK/limited.sh" "$QUORVEL" 2> "$dir/err"
echo \$? > "$dir/status.part"
stty -g > "$dir/modes.after"
stty -a > "$dir/modes"
mv "$dir/status.part" "$dir/status"
exec sleep 600
WRAPPER
tm new-session -d -s e2e -n no_descriptors -x 80 -y 25 "bash $dir/run.sh"
PANE=no_descriptors
RUN_DIR=$dir
wait_exit 4
expect_message "$dir/err"
[ -z "$(screen | tr -d ' \n')" ] || fail "the pane is not blank"

# On pipes: the same status and message, and nothing on standard output.
bash "$WORK/limited.sh" "$QUORVEL" </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status = 4 ] || fail "status $status on pipes"
[ -s "$WORK/out" ] && fail "something was written on standard output"
expect_message "$WORK/err"
echo "a failed set-up ends with status 4 and the terminal as it was"
