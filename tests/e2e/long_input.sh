# Long scripts lose nothing: input that is not a terminal is read as fast as the dialogue takes
# it, however long it is, and keys pasted into a terminal faster than the screens are drawn are
# all kept and acted on.
source "$(dirname "$0")/lib/session.bash" "$@"

# 10,000 menu answers out of range (each one redraws the menu), then 0: from a file and from a
# pipe, each screen waited on is the main menu again, and the last answer ends the run.
{ yes 9 | head -n 10000; echo 0; } >"$WORK/replies.txt"
page main_menu.txt >"$WORK/menu.page"
awk '{ page = page $0 "\n" } END { for (i = 0; i <= 10000; i++) printf "%s", page }' \
  "$WORK/menu.page" >"$WORK/menus.expected"
"$QUORVEL" <"$WORK/replies.txt" >"$WORK/file.txt"
status=$?
[ $status = 0 ] || fail "exit status $status after 10,001 replies from a file"
cmp -s "$WORK/file.txt" "$WORK/menus.expected" || fail "10,001 replies from a file: not 10,001 menus"
cat "$WORK/replies.txt" | "$QUORVEL" >"$WORK/pipe.txt"
status=$?
[ $status = 0 ] || fail "exit status $status after 10,001 replies from a pipe"
cmp -s "$WORK/pipe.txt" "$WORK/menus.expected" || fail "10,001 replies from a pipe: not 10,001 menus"

# One reply line of 100,000 characters: the reply keeps 255 of them (too large a number, so
# Overflow and the question again), the rest of that line goes, and the lines after it are
# answered as they say: program info, Enter, and a closing answer that ends the run.
{ printf '%0100000d\n' 0 | tr 0 5; printf '5\n\n1\n'; } >"$WORK/long.in"
for how in file pipe; do
  if [ $how = file ]; then
    "$QUORVEL" <"$WORK/long.in" >"$WORK/long.txt"
  else
    cat "$WORK/long.in" | "$QUORVEL" >"$WORK/long.txt"
  fi
  status=$?
  [ $status = 0 ] || fail "exit status $status after the long line ($how)"
  pages=$(tr -cd '\f' <"$WORK/long.txt" | wc -c)
  [ "$pages" = 4 ] || fail "$pages screens after the long line ($how), wanted 4"
  { page program_info.txt; page closing_screen.txt; } >"$WORK/tail.expected"
  tail -c "$(wc -c <"$WORK/tail.expected")" "$WORK/long.txt" | cmp -s - "$WORK/tail.expected" ||
    fail "the replies after the long line were not answered as they say ($how)"
  awk 'BEGIN { RS = "\f" } NR == 3' "$WORK/long.txt" | grep -q "^Redo from start" ||
    fail "no Redo from start after the long line ($how)"
done

# On the screen of a terminal, with the replies from a file: every one of them is answered.
start_quorvel from_file 25 80 "<$WORK/replies.txt"
wait_exit 0 90

# 12,000 keys pasted at once into the terminal, far faster than the 6,000 screens they ask for
# are drawn: all of them are kept, so the last answer, 0, ends the run.
{ yes 9 | head -n 5999; echo 0; } >"$WORK/paste.txt"
[ "$(wc -c <"$WORK/paste.txt")" = 12000 ] || fail "the paste is not 12,000 keys"
start_quorvel paste 25 80
wait_screen "Enter filter type desired (0-5) ?"
tm load-buffer -b paste "$WORK/paste.txt"
tm paste-buffer -b paste -t "$PANE"
wait_exit 0 90
echo "every key of the long scripts and the paste was acted on"
