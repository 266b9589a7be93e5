# Ctrl-Z: the terminal is given back while the program is stopped; on fg (SIGCONT) the screen
# is drawn whole again and the dialogue goes on, keys typed while stopped included.
source "$(dirname "$0")/lib/session.bash" "$@"

JOB_CONTROL=1 start_quorvel stop 25 80
wait_screen "Enter filter type desired (0-5) ?"
send 5
wait_screen "(0-5) ? 5"
send C-z
wait_for_file "$RUN_DIR/stopped" 10 || fail "Ctrl-Z did not stop the program"
[ "$(ps -o stat= -p "$QPID" | cut -c1)" = T ] || fail "the program is not stopped"
[ "$(pane_flag alternate_on)" = 0 ] || fail "stopped, but still on the alternate screen"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "stopped, but the cursor is hidden"
[ "$(pane_flag wrap_flag)" = 1 ] || fail "stopped, but autowrap is off"
expect_cooked "$RUN_DIR/stopped_modes"

tm send-keys -t "$PANE" -l "   "  # blanks into the cooked terminal meanwhile: echoed, and kept
touch "$RUN_DIR/resume"
wait_screen "(0-5) ? 5   "
[ "$(pane_flag alternate_on)" = 1 ] || fail "not back on the alternate screen"
sed 's/(0-5) ?      /(0-5) ? 5    /' "$E2E_DIR/expected/main_menu.txt" >"$WORK/menu.txt"
diff <(screen | head -23) "$WORK/menu.txt" >"$WORK/diff" || { cat "$WORK/diff"; fail "repainted menu"; }
expect_cursor 17 58

send Enter
wait_screen "Hit <Enter> to continue ..."
send Enter
wait_screen "Enter option (0-1) ?"
send 1 Enter
wait_exit 0
