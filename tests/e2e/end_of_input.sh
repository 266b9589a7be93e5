# End of input ends the run with status 2, at once and without spinning, whether the keys come
# from a pipe, from /dev/null or a closed descriptor, or run out while the screen is on a
# terminal.
source "$(dirname "$0")/lib/session.bash" "$@"

printf '5\n' | "$QUORVEL" >"$WORK/out.txt"
status=$?
[ $status = 2 ] || fail "exit status $status when the piped keys run out"
{ page main_menu.txt; page program_info.txt; } | cmp -s - "$WORK/out.txt" || fail "screens before the end"

TIMEFORMAT='%U %S'
status=0
{ time "$QUORVEL" </dev/null >/dev/null 2>&1; } 2>"$WORK/time" || status=$?
[ "$status" = 2 ] || fail "exit status $status with /dev/null as input"
awk '{ exit !($1 + $2 < 1) }' "$WORK/time" || fail "processor time $(cat "$WORK/time") for a 5-second run"

# On a terminal, with no keyboard input at all: the splash, then the end, the terminal as before.
start_quorvel devnull 25 80 '</dev/null'
wait_screen "For The Engineering Community"
wait_exit 2 20
expect_cpu_below 1
# A closed standard input is end of input too, on a pipe and on a terminal: no pipe or file
# the program opens may take its place and be read as the keyboard.
timeout 10 "$QUORVEL" 0<&- >"$WORK/closed.txt"
status=$?
[ "$status" = 2 ] || fail "exit status $status with standard input closed"
cmp -s <(page main_menu.txt) "$WORK/closed.txt" || fail "screens before the end with standard input closed"
start_quorvel closed 25 80 '0<&-'
wait_screen "For The Engineering Community"
wait_exit 2 20
echo "end of input handled"
