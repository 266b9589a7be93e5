# A whole short run in a real terminal: splash, main menu, program info, the closing screen,
# exit. Checks each screen, the cursor, keys typed ahead during the splash, the exit status and
# that the terminal is given back as it was.
source "$(dirname "$0")/lib/session.bash" "$@"

start_quorvel walk 25 80
wait_screen "For The Engineering Community"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the cursor shows during the pause"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
send 5  # typed ahead: becomes the start of the main menu's reply

wait_screen "Enter filter type desired (0-5) ? 5"
sed 's/(0-5) ?  /(0-5) ? 5/' "$E2E_DIR/expected/main_menu.txt" >"$WORK/menu_with_5.txt"
diff <(screen | head -23) "$WORK/menu_with_5.txt" >"$WORK/diff" || { cat "$WORK/diff"; fail "main menu"; }
expect_cursor 17 55
send BSpace
wait_screen_gone "(0-5) ? 5"
expect_screen main_menu.txt
expect_cursor 17 54
send 5 Enter

wait_screen "Hit <Enter> to continue ..."
screen | sed -n 22p | grep -q "^║                       Hit <Enter> to continue ...  " ||
  fail "the Enter line is not at row 22, column 25"
expect_cursor 22 52
send Enter

wait_screen "Enter option (0-1) ?"
expect_screen closing_screen.txt
expect_cursor 16 41
send 1 Enter

wait_exit 0
