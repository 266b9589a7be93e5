# Signals end the run with the terminal given back as it was, then kill the program (the shell
# shows 128 + the signal): Ctrl-C and Ctrl-\ from the keyboard, SIGTERM, SIGHUP and others from
# outside; a crash signal restores the terminal before its default action.
source "$(dirname "$0")/lib/session.bash" "$@"

check_signal() {  # NAME HOW STATUS
  local name=$1 how=$2 status=$3
  start_quorvel "$name" 25 80
  wait_screen "Enter filter type desired (0-5) ?"
  send 4  # half a reply: the signal comes in the middle of the dialogue
  wait_screen "(0-5) ? 4"
  case $how in
    key:*) send "${how#key:}" ;;
    *) kill "-$how" "$QPID" ;;
  esac
  wait_exit "$status"
}

check_signal ctrl_c key:C-c 130
check_signal ctrl_backslash 'key:C-\' 131
check_signal sigterm TERM 143
check_signal sighup HUP 129
# Ctrl-C also ends the run while a window too small shows the notice.
start_quorvel small_ctrl_c 20 60
wait_screen "this one is 60 x 20"
send C-c
wait_exit 130

# Every other signal whose default action ends a process, here two of them, ends the run with
# the terminal given back too, then kills the program by itself (the shell shows 128 + N).
check_signal sigusr1 USR1 138
check_signal sigalrm ALRM 142

# Ctrl-C after a paste of 20,000 keys while the window is too small: the keys are read on (one
# reply's worth kept), so the terminal's input queue never fills and the Ctrl-C gets through.
start_quorvel small_paste 20 60
wait_screen "this one is 60 x 20"
printf '%020000d' 0 | tr 0 5 >"$WORK/paste.txt"
tm load-buffer -b paste "$WORK/paste.txt"
tm paste-buffer -b paste -t "$PANE"
send C-c
wait_exit 130

# Crash signals: the default action (the status is 128 + the signal as the shell reports it).
check_signal sigabrt ABRT 134
check_signal sigsegv SEGV 139

# A signal that ends the run is passed on, so a shell loop around the program stops at Ctrl-C
# (a shell goes on when its child merely exits with 130).
cat >"$WORK/loop.sh" <<LOOP
for run in 1 2; do "$QUORVEL"; echo "run \$run ended with \$?" >>"$WORK/loop.runs"; done
LOOP
tm new-window -d -n loop_shell "bash -c 'trap : INT; bash $WORK/loop.sh; echo \$? >$WORK/loop.status; exec sleep 600'"
PANE=loop_shell
wait_screen "Enter filter type desired (0-5) ?"
send C-c
wait_for_file "$WORK/loop.status" 10 || fail "the loop went on after Ctrl-C: $(cat "$WORK/loop.runs" 2>/dev/null)"
[ "$(cat "$WORK/loop.status")" = 130 ] || fail "the loop ended with $(cat "$WORK/loop.status")"
[ -e "$WORK/loop.runs" ] && fail "the loop went on after Ctrl-C: $(cat "$WORK/loop.runs")"
[ "$(pane_flag alternate_on)" = 0 ] || fail "loop: still on the alternate screen"
echo "all signals ended the run cleanly"
