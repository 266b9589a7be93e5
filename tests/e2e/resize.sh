# Window sizes: a window too small gets a notice naming both sizes; once it is large enough the
# screen is drawn whole and the dialogue goes on where it was, the reply typed so far included;
# a larger window shows the screen at the top left and nothing else.
source "$(dirname "$0")/lib/session.bash" "$@"

start_quorvel resize 20 60
wait_screen "this one is 60 x 20"
screen | grep -qF "80 x 25" || fail "the notice does not name the size needed"
resize 25 80
wait_screen "Enter filter type desired (0-5) ?" 20
expect_screen main_menu.txt

# In the middle of a reply: too small, a key typed meanwhile, large enough again.
send 5
wait_screen "(0-5) ? 5"
resize 20 60
wait_screen "this one is 60 x 20"
send 3
sleep 0.3
screen | grep -qF "(0-5)" && fail "the screen shows through the notice"
resize 25 80
wait_screen "(0-5) ? 53"
sed 's/(0-5) ?   /(0-5) ? 53/' "$E2E_DIR/expected/main_menu.txt" >"$WORK/menu_53.txt"
diff <(screen | head -23) "$WORK/menu_53.txt" >"$WORK/diff" || { cat "$WORK/diff"; fail "redrawn menu"; }
expect_cursor 17 56

# Larger: the 80 x 25 screen at the top left, nothing right of column 80 or below row 25.
resize 30 100
sleep 0.5
diff <(screen | head -23) "$WORK/menu_53.txt" >"$WORK/diff" || { cat "$WORK/diff"; fail "on 100 x 30"; }
[ -z "$(screen | sed -n '24,30p' | tr -d ' \n')" ] || fail "something below the screen"
while IFS= read -r line; do
  [ -z "${line:80}" ] || fail "something right of the screen: ${line:80}"
done < <(screen)
expect_cursor 17 56

send BSpace Enter
wait_screen "Hit <Enter> to continue ..."
send Enter
wait_screen "Enter option (0-1) ?"
send 1 Enter
wait_exit 0
