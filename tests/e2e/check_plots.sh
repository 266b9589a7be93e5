# quorvel-check's Bode plots read back: each parses as XML, names every curve of its table in
# the legend, and draws the table's numbers through its own labelled grid lines.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"

CHECK=$(dirname "$QUORVEL")/quorvel-check
[ -x "$CHECK" ] || fail "no quorvel-check beside $QUORVEL"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }

for args in "lpf2bw6 .01 1000" "--gbw 200k lpf4chb36 .01 1000" "hpf2cha2 .1 50" \
            "bpfpfb4q40 .01 1000" "--gbw 50k bandreject10q15 .0047 400" \
            "--values table,exact,E96 --tolerance 1,5 --trials 300 lpf2bw6 .01 1000"; do
  # shellcheck disable=SC2086
  "$CHECK" --svg $args >"$WORK/plot.svg" || fail "--svg $args: status $?"
  # shellcheck disable=SC2086
  "$CHECK" --csv $args >"$WORK/table.csv" || fail "--csv $args: status $?"
  python3 "$E2E_DIR/lib/svg_check.py" "$WORK/plot.svg" "$WORK/table.csv" || fail "--svg $args"
done

# The README's plot is the program's own, as its documented command makes it today.
readme_args="--svg --values table,exact,E96 --tolerance 1,5 --gbw 20k lpf2bw6 .01 1000"
grep -qF -- "./run check $readme_args > docs/lpf2bw6.svg.new && mv docs/lpf2bw6.svg.new docs/lpf2bw6.svg" \
  "$E2E_DIR/../../README.md" ||
  fail "the README no longer shows the command for docs/lpf2bw6.svg"
# shellcheck disable=SC2086
"$CHECK" $readme_args >"$WORK/readme.svg" || fail "the README's command: status $?"
cmp -s "$WORK/readme.svg" "$E2E_DIR/../../docs/lpf2bw6.svg" ||
  fail "docs/lpf2bw6.svg is stale: regenerate it with the README's ./run check $readme_args ..."

# One output at a time; nothing half written.
"$CHECK" --svg --spice lpf2bw6 .01 1000 >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status = 2 ] || fail "--svg --spice: status $status"
[ -s "$WORK/out" ] && fail "--svg --spice wrote to standard output"
grep -q -- "--spice and --svg cannot go together" "$WORK/err" || fail "--svg --spice: $(cat "$WORK/err")"
echo "ok"
