# Ctrl-Z, then kill %1 at the prompt of an interactive shell: the shell has taken the terminal
# back, so the stopped program is in the background, and kill sends the signal, then SIGCONT.
# The signal is acted on as soon as the program goes on, before it touches the terminal (from
# the background, setting the modes would stop it once more): it ends by the signal, and the
# terminal is as it was.
source "$(dirname "$0")/lib/session.bash" "$@"

for case in TERM:Terminated HUP:Hangup; do
  signal=${case%:*}
  PANE=stop_$signal
  RUN_DIR=$WORK/$PANE
  mkdir -p "$RUN_DIR"
  if tm has-session 2>/dev/null; then
    tm new-window -d -n "$PANE" "env -i PATH=/usr/bin:/bin TERM=tmux PS1='$ ' bash --norc --noprofile -i"
    resize 25 80
  else
    tm new-session -d -s e2e -n "$PANE" -x 80 -y 25 "env -i PATH=/usr/bin:/bin TERM=tmux PS1='$ ' bash --norc --noprofile -i"
  fi
  wait_screen '$'
  send -l "cd $RUN_DIR && stty -g > modes.before && $QUORVEL"
  send Enter
  wait_screen "Enter filter type desired (0-5) ?"
  send 4
  wait_screen "(0-5) ? 4"
  send C-z
  wait_screen "Stopped"
  # The shell reports how the job ended: "Terminated" or "Hangup" is death by the signal
  # ("Exit 143" would be an ordinary exit), "Stopped" a job that stopped again.
  send -l "kill -$signal %1; sleep 0.5; jobs; stty -g > modes.after; stty -a > modes; echo ended > status"
  send Enter
  wait_screen "  ${case#*:}  " 10
  wait_exit ended 10
done
echo "stopped, then killed: ended by the signal"
