# Text mode: with standard output on a pipe, every screen that waits for a reply is written as
# 25 lines of plain text after a form feed, and a scripted session reads as a record of it.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"

{ page main_menu.txt; page program_info.txt; page closing_screen.txt; } >"$WORK/expected"

printf '5\n\n1\n' | "$QUORVEL" >"$WORK/lf.txt"
status=$?
[ $status = 0 ] || fail "exit status $status after the LF session"
cmp -s "$WORK/lf.txt" "$WORK/expected" || { diff "$WORK/lf.txt" "$WORK/expected"; fail "LF session"; }

# The same keys with CR LF line ends, and stdin not a terminal but a file.
printf '5\r\n\r\n1\r\n' >"$WORK/crlf.in"
"$QUORVEL" <"$WORK/crlf.in" >"$WORK/crlf.txt"
status=$?
[ $status = 0 ] || fail "exit status $status after the CRLF session"
cmp -s "$WORK/crlf.txt" "$WORK/expected" || { diff "$WORK/crlf.txt" "$WORK/expected"; fail "CRLF session"; }

# A line longer than a reply can be: the console keeps 255 characters and refuses the rest,
# without a BEL in the text; the number is too large, so "Overflow" and the question again.
{ printf '%0300d\n' 0 | tr 0 5; printf '0\n'; } | "$QUORVEL" >"$WORK/long.txt"
status=$?
[ $status = 0 ] || fail "exit status $status after the long line"
LC_ALL=C grep -q $'[\x01-\x08\x0b\x0d-\x1f\x7f]' "$WORK/long.txt" && fail "control codes in the text"
second=$(awk 'BEGIN { RS = "\f" } NR == 3' "$WORK/long.txt")
# The echo runs from row 17, column 54 over rows 18 and 19 to row 20.
reply=$(printf '%s\n' "$second" | sed -n 17,20p | tr -d '\n' | sed 's/.*(0-5) ? //; s/ *║$//')
[ "$reply" = "$(printf '%0255d' 0 | tr 0 5)" ] || fail "the reply shown is ${#reply} characters: $reply"
printf '%s\n' "$second" | grep -qx "Overflow *║\?" || fail "no Overflow line"
printf '%s\n' "$second" | grep -q "^Redo from start" || fail "no Redo from start"
echo "text-mode sessions as expected"
