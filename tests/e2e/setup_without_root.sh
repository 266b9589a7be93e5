# ./run and ./run-tests on a machine where the packages are missing: without root or sudo
# both name, in the same one apt-get line, every missing package that ./run-tests needs (so
# that one visit to the administrator is enough) and stop with status 1 before building
# anything; with sudo, each installs only its own list. The machine is mimicked by a PATH that
# holds only what the scripts use before they build, with id saying "not root" and apt-get
# and sudo as stubs that note how they were called.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
SOURCE=$E2E_DIR/../..

BIN=$WORK/bin
mkdir -p "$BIN"
for tool in dirname mktemp tee grep rm cat; do ln -s "$(command -v "$tool")" "$BIN/$tool"; done
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || echo "uid=1000(user)"\n' >"$BIN/id"
# shellcheck disable=SC2016
printf '#!/bin/sh\necho "${0##*/} $*" >> "%s/calls"\nexit 100\n' "$WORK" >"$WORK/stub"
chmod +x "$BIN/id" "$WORK/stub"

# Every package found by a command: none of those commands is on the PATH above, so each
# must be named. (Those found by a file, such as libgtest-dev, depend on this machine.)
by_command=(g++ cmake make tmux ngspice python3 dpkg-dev file man-db)

# run_setup SCRIPT ARGS...: runs the script with only the stubs named in STUBS on the PATH;
# its status, standard output and messages, and the stubs' calls, are left in $WORK.
run_setup() {
  local script=$1 stub
  shift
  rm -f "$WORK/calls" "$BIN/apt-get" "$BIN/sudo"
  for stub in $STUBS; do ln -s "$WORK/stub" "$BIN/$stub"; done
  PATH=$BIN /bin/bash "$SOURCE/$script" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  echo $? >"$WORK/status"
}

lines=()
for case in "apt-get|run" "apt-get|run-tests" "apt-get|run package" "apt-get|run check" "|run" \
            "|run-tests"; do
  STUBS=${case%%|*}
  # shellcheck disable=SC2086
  run_setup ${case#*|}
  what="./${case#*|} with ${STUBS:-no apt-get} and neither root nor sudo"
  [ "$(cat "$WORK/status")" = 1 ] || fail "$what: status $(cat "$WORK/status"): $(cat "$WORK/err")"
  [ -s "$WORK/out" ] && fail "$what wrote to standard output: $(cat "$WORK/out")"
  [ -e "$WORK/calls" ] && fail "$what ran $(cat "$WORK/calls")"
  grep -q "Built target\|Configuring" "$WORK/err" && fail "$what went on to build: $(cat "$WORK/err")"
  line=$(grep -x '  apt-get install --no-install-recommends .*' "$WORK/err")
  [ "$(grep -c . <<<"$line")" = 1 ] || fail "$what gives not one apt-get line: $(cat "$WORK/err")"
  for package in "${by_command[@]}"; do
    [ "$(grep -ow -- "$package" <<<"${line#*recommends }" | grep -cx -- "$package")" = 1 ] ||
      fail "$what: '$package' is not named once in: $line"
  done
  lines+=("$line")
done
for line in "${lines[@]}"; do
  [ "$line" = "${lines[0]}" ] || fail "the scripts name different lists: '${lines[0]}' and '$line'"
done

# With sudo each installs only what it needs itself, through sudo, with the same options.
for case in "run|g++ cmake make" "run package|g++ cmake make" \
            "run-tests|g++ cmake make dpkg-dev file tmux ngspice python3 man-db"; do
  STUBS="apt-get sudo"
  # shellcheck disable=SC2086
  run_setup ${case%%|*}
  call=$(head -1 "$WORK/calls" 2>/dev/null)
  expected="sudo env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends"
  [[ $call == "$expected "* ]] || fail "./${case%%|*} with sudo ran '$call'"
  # The file-found packages may come between: compare the command-found ones in order.
  got=$(for word in ${call#"$expected "}; do
          [[ " ${by_command[*]} " == *" $word "* ]] && printf '%s ' "$word"; done)
  [ "$got" = "${case#*|} " ] || fail "./${case%%|*} with sudo installs '$got', not '${case#*|}'"
  [ "$(cat "$WORK/status")" = 1 ] || fail "./${case%%|*}: a failed apt-get gives status $(cat "$WORK/status")"
done
echo "ok"
