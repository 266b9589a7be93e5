#!/usr/bin/env bash
# Counts what the terminal receives, in an 80 x 25 tmux pane, from quorvel and from the curses
# painter (quorvel_ncurses_paint) over the same sessions: the bytes and the number of write()
# calls to standard output, as strace sees them. Needs tmux, strace and a build with
# -DQUORVEL_BENCH=ON where ncursesw is installed.
#
#   bash bench/compare_ncurses.sh BUILD_DIR [TERM for the painter, default xterm-256color]
set -euo pipefail
build=$(cd "${1:?usage: compare_ncurses.sh BUILD_DIR [TERM]}" && pwd)
term=${2:-xterm-256color}
work=$(mktemp -d)
socket=quorvel-compare-$$
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The keys of bench/sessions.h, as typed.
printf '9\n1\n1\n1 000\b\b\b\b\b.01\n1000\n2\n\n0\n3\n1\n.01\n1000\n2\n5\n\n0\n5\n\n1\n' >"$work/short"
{
  printf '1\n1\n.01\n1000\n2\n\n0\n1\n2\n.01\n1000\n1\n2\n\n0\n1\n3\n.01\n1000\n4\n\n0\n'
  printf '1\n4\n.01\n1000\n2\n36\n\n0\n2\n1\n.1\n500\n1\n\n0\n2\n2\n.1\n500\n.5\n6\n\n0\n'
  printf '2\n3\n.1\n500\n36\n\n0\n2\n4\n.1\n500\n3\n100\n\n0\n3\n1\n.01\n1000\n2\n5\n\n0\n'
  printf '3\n2\n.01\n1000\n4\n20\n\n0\n4\n.01\n1000\n6\n10\n\n0\n5\n\n0\n'
  printf '1\n1\n1 000\b\b\b\b\b.01\n1000\n2\n\n0\n0\n'
} >"$work/long"

# measure NAME COMMAND: runs it in a fresh pane under strace, prints bytes and writes to fd 1.
measure() {
  local name=$1 command=$2
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "LC_ALL=C.UTF-8 strace -qq -e trace=write -e signal=none -o '$work/$name.log' $command; touch '$work/$name.done'; sleep 60"
  for _ in $(seq 1 600); do [ -f "$work/$name.done" ] && break; sleep 0.1; done
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  awk '/^write\(1,/ { n = $NF; if (n + 0 > 0) { b += n; w++ } } END { printf "%6d bytes %5d writes", b, w }' "$work/$name.log"
}

for session in short long; do
  echo "$session session:"
  echo "  quorvel               $(measure "q-$session" "'$build/quorvel' < '$work/$session'")"
  echo "  ncursesw, TERM=$term $(measure "n-$session" "env TERM=$term '$build/bench/quorvel_ncurses_paint' $session")"
done
