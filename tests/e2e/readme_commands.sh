# The README's commands as it shows them after the Quick start, each run in a scratch
# directory with ./run there starting the built programs as ./run does: every one ends with
# status 0, and none redirects into a file the repository tracks (a failing program would
# leave it empty). The transcripts it shows are what the programs write, and the designs the
# README names above 5 % in E96 and E192 are the program's.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
SOURCE=$E2E_DIR/../..
README=$SOURCE/README.md
CHECK=$(dirname "$QUORVEL")/quorvel-check
DESIGN=$(dirname "$QUORVEL")/quorvel-design
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }

SCRATCH=$WORK/scratch
mkdir -p "$SCRATCH/docs"
cat >"$SCRATCH/run" <<SHIM
#!/bin/bash
[ "\${1:-}" = check ] && { shift; exec "$CHECK" "\$@"; }
[ "\${1:-}" = design ] && { shift; exec "$DESIGN" "\$@"; }
exec "$QUORVEL" "\$@"
SHIM
chmod +x "$SCRATCH/run"

mapfile -t commands < <(python3 "$E2E_DIR/lib/readme_facts.py" commands "$README")
[ "${#commands[@]}" -gt 0 ] || fail "no ./run command found in the README"
ran=0
for command in "${commands[@]}"; do
  # The package command is the package test's (package_install.sh).
  [[ $command == "./run package"* ]] && continue
  [[ $command == ./build* ]] &&
    fail "'$command': the Quick start makes no ${command%% *}; show ./run (check) instead"
  if [[ $command == *ngspice* ]] && ! command -v ngspice >/dev/null 2>&1; then
    echo "not run without ngspice: $command"
    continue
  fi
  for target in $(grep -oE '(^|[^0-9&])> *[^ ;&|]+' <<<"$command" | sed -E 's/.*> *//'); do
    [ -e "$SOURCE/$target" ] && fail "'$command' writes straight into the tracked $target"
  done
  (cd "$SCRATCH" && bash -c "$command" </dev/null >"$WORK/out" 2>"$WORK/err") ||
    fail "'$command': status $?: $(head -5 "$WORK/err")"
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || fail "none of the README's commands ran"

# Each transcript the README shows ("$ COMMAND" and what it writes) is what the program writes.
mapfile -t transcripts < <(python3 "$E2E_DIR/lib/readme_facts.py" transcripts "$README")
[ "${#transcripts[@]}" -gt 0 ] || fail "no transcript found in the README"
for n in "${!transcripts[@]}"; do
  (cd "$SCRATCH" && bash -c "${transcripts[$n]}" </dev/null >"$WORK/transcript" 2>"$WORK/err") ||
    fail "'${transcripts[$n]}': status $?: $(head -5 "$WORK/err")"
  python3 "$E2E_DIR/lib/readme_facts.py" transcript "$README" "$n" "$WORK/transcript" || exit 1
done

"$CHECK" --series E96 --json >"$WORK/e96.json" || fail "quorvel-check --series E96 --json: status $?"
"$CHECK" --series E192 --json >"$WORK/e192.json" || fail "quorvel-check --series E192 --json: status $?"
python3 "$E2E_DIR/lib/readme_facts.py" standard-values "$README" "$WORK/e96.json" \
  "$WORK/e192.json" || exit 1
echo "ok: $ran of the README's commands"
