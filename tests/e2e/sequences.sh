# What a terminal sends that is not a key (strings, mouse reports, C1 controls, 7-bit or 8-bit)
# is swallowed whole: typed at the main menu and followed by Enter, each leaves an empty reply,
# which ends the run (status 0) with nothing echoed. A byte of it taken as text would give
# another answer: "5" opens the information screen, anything else is "Redo from start".
source "$(dirname "$0")/lib/session.bash" "$@"

cases=(
  'OSC ended by BEL|\033]5\007'
  'OSC ended by ST|\033]0;title\033\\'
  'OSC colour reply|\033]11;rgb:0000/0000/0000\033\\'
  'DCS|\033P1$r0m\033\\'
  'APC|\033_Gi=1;OK\033\\'
  'PM|\033^5\033\\'
  'SOS|\033X5\007'
  '8-bit OSC and ST|\2350;5\234'
  'X10 mouse report|\033[M #5'
  '8-bit X10 mouse report|\233M #5'
  'SGR mouse report|\033[<0;12;5M\033[<0;12;5m'
  '8-bit CSI (Insert)|\2332~'
  'C1 controls|\205\204\210'
)
page main_menu.txt >"$WORK/expected"
# All at once: each run waits out the five-second opening screen.
for i in "${!cases[@]}"; do
  { printf "${cases[i]#*|}\n" | "$QUORVEL" >"$WORK/out.$i"; echo $? >"$WORK/status.$i"; } &
done
wait
for i in "${!cases[@]}"; do
  what=${cases[i]%%|*}
  [ "$(cat "$WORK/status.$i")" = 0 ] || fail "$what: exit status $(cat "$WORK/status.$i")"
  cmp -s "$WORK/out.$i" "$WORK/expected" || { diff "$WORK/out.$i" "$WORK/expected"; fail "$what: not an empty reply"; }
done

# On a terminal, the string of the issue above: nothing is echoed, the cursor stays put.
start_quorvel osc 25 80
wait_screen "Enter filter type desired (0-5) ?"
send -l "$(printf '\033]5\007')"
sleep 0.3
expect_screen main_menu.txt
expect_cursor 17 54
send Enter
wait_exit 0
echo "every sequence kind swallowed whole"
