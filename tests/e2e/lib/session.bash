# Shared by the end-to-end scripts (sourced, not a test of its own): runs the real binary in a
# tmux pane on a private server, reads the pane, and checks what the program leaves behind.
#
# The pane runs a small wrapper: it records quorvel's process id, runs it, then records its
# exit status and the terminal modes (stty -a) as the program left them, and stays alive so
# the pane can still be read.

set -u

if [ $# -lt 1 ]; then
  echo "usage: bash $0 /path/to/quorvel" >&2
  exit 2
fi
QUORVEL=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# A script that runs quorvel on pipes only sets E2E_WITHOUT_TMUX=1 before sourcing.
if [ "${E2E_WITHOUT_TMUX:-0}" != 1 ] && ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed, so the terminal tests cannot run"
  exit 77  # ctest's SKIP_RETURN_CODE: reported as skipped, not as passed
fi

WORK=$(mktemp -d)
SOCKET=quorvel-$$
tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT

PANE=
fail() {
  echo "FAIL: $*"
  if [ -n "$PANE" ]; then
    echo "--- the pane shows:"
    tm capture-pane -p -t "$PANE" 2>/dev/null
    echo "---"
  fi
  exit 1
}

# start_quorvel NAME ROWS COLUMNS [REDIRECTION]: a new window running quorvel.
# With JOB_CONTROL=1 the wrapper runs it as a job of its own, as an interactive shell does, so
# that Ctrl-Z stops it; the wrapper then notes the modes, touches "stopped" and waits for a
# file "resume" before it brings the job back with fg.
start_quorvel() {
  local name=$1 rows=$2 columns=$3 redirection=${4:-}
  local dir=$WORK/$name
  mkdir -p "$dir"
  cat >"$dir/run.sh" <<WRAPPER
trap : INT QUIT
ulimit -c 0
[ "${JOB_CONTROL:-0}" = 1 ] && set -m
stty -g > "$dir/modes.before"
sh -c 'echo \$\$ > "$dir/pid"; exec "\$0" $redirection' "$QUORVEL"
status=\$?
while [ "${JOB_CONTROL:-0}" = 1 ] && [ \$status = 148 ]; do
  stty -a > "$dir/stopped_modes"
  touch "$dir/stopped"
  while [ ! -e "$dir/resume" ]; do sleep 0.1; done
  rm -f "$dir/resume" "$dir/stopped"
  fg >/dev/null
  status=\$?
done
echo \$status > "$dir/status.part"
times > "$dir/times"  # the second line: the children, quorvel
stty -g > "$dir/modes.after"
stty -a > "$dir/modes"
mv "$dir/status.part" "$dir/status"
exec sleep 600
WRAPPER
  if tm has-session 2>/dev/null; then
    tm new-window -d -n "$name" "bash $dir/run.sh"
    tm resize-window -t "$name" -x "$columns" -y "$rows"
  else
    tm new-session -d -s e2e -n "$name" -x "$columns" -y "$rows" "bash $dir/run.sh"
  fi
  PANE=$name
  RUN_DIR=$dir
  wait_for_file "$dir/pid" 10 || fail "quorvel did not start"
  QPID=$(cat "$dir/pid")
}

screen() { tm capture-pane -p -t "$PANE"; }
pane_flag() { tm display -p -t "$PANE" "#{$1}"; }
send() { tm send-keys -t "$PANE" "$@"; }
resize() { tm resize-window -t "$PANE" -x "$2" -y "$1"; }

wait_for_file() {
  local file=$1 seconds=${2:-15} i
  for ((i = 0; i < seconds * 10; i++)); do
    [ -e "$file" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_screen TEXT [SECONDS]: until the pane shows TEXT (a fixed string).
wait_screen() {
  local text=$1 seconds=${2:-15} i
  for ((i = 0; i < seconds * 10; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the pane never showed: $text"
}

# wait_screen_gone TEXT [SECONDS]
wait_screen_gone() {
  local text=$1 seconds=${2:-15} i
  for ((i = 0; i < seconds * 10; i++)); do
    screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  fail "the pane still shows: $text"
}

# The text-mode record of one screen: a form feed, then the 25 rows of an expected/ file.
page() {
  printf '\f'
  awk '{ print } END { for (i = NR; i < 25; i++) print "" }' "$E2E_DIR/expected/$1"
}

# Text without its trailing empty lines.
trim_end() { awk '{ line[NR] = $0 } END { n = NR; while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i] }'; }

# The screen (25 rows) compared with a file of expected/; trailing empty rows are blank rows.
expect_screen() {
  local expected=$E2E_DIR/expected/$1
  if ! diff <(screen | head -25 | trim_end) <(trim_end <"$expected") >"$WORK/diff"; then
    cat "$WORK/diff"
    fail "the screen differs from $1"
  fi
}

expect_cursor() {  # ROW COLUMN, 1-based
  local at
  at=$(tm display -p -t "$PANE" '#{cursor_y} #{cursor_x}')
  [ "$at" = "$(($1 - 1)) $(($2 - 1))" ] || fail "cursor at (0-based) $at, wanted row $1 column $2"
}

# wait_exit STATUS: quorvel ends with STATUS, and the terminal is given back in cooked mode,
# echo on, main screen, cursor shown, autowrap on.
wait_exit() {
  wait_for_file "$RUN_DIR/status" "${2:-15}" || fail "quorvel did not end"
  local status
  status=$(cat "$RUN_DIR/status")
  [ "$status" = "$1" ] || fail "exit status $status, wanted $1"
  expect_cooked "$RUN_DIR/modes"
  cmp -s "$RUN_DIR/modes.before" "$RUN_DIR/modes.after" ||
    fail "terminal modes changed: $(cat "$RUN_DIR/modes.before") became $(cat "$RUN_DIR/modes.after")"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is still hidden"
  [ "$(pane_flag wrap_flag)" = 1 ] || fail "autowrap is still off"
}

# The processor time quorvel used (user + system, from the wrapper's times) is below SECONDS.
expect_cpu_below() {
  local used
  used=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } } END { print s }' "$RUN_DIR/times")
  awk -v u="$used" -v l="$1" 'BEGIN { exit !(u < l) }' || fail "quorvel used ${used}s of processor time"
}

expect_cooked() {  # a file of stty -a output
  local flag
  for flag in icanon echo isig icrnl iexten; do
    grep -Eq "(^| )$flag( |$)" "$1" || { cat "$1"; fail "the terminal is left with -$flag"; }
  done
}
