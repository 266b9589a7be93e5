# Signals end the run with 128 + the signal and the terminal given back as it was: Ctrl-C and
# Ctrl-\ from the keyboard, SIGTERM and SIGHUP from outside; a crash signal restores the
# terminal before its default action.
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

# Crash signals: the default action (the status is 128 + the signal as the shell reports it).
check_signal sigabrt ABRT 134
check_signal sigsegv SEGV 139
echo "all signals ended the run cleanly"
