# No nan and no inf in quorvel-check's plots and tables: an envelope over no stable build is
# left out (empty cells, a legend line that says why), a level of 0 is an empty cell and is
# held below the plot's floor.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"

CHECK=$(dirname "$QUORVEL")/quorvel-check
[ -x "$CHECK" ] || fail "no quorvel-check beside $QUORVEL"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }

# not_finite FILE: the lines that hold a nan or an inf, in any spelling.
not_finite() { grep -Eiw -- '-?(nan|inf|infinity)' "$1"; }

# Every design, the unstable ones with them (some of those have no stable build at all).
labels=$("$CHECK" | awk 'NF > 5 && $1 ~ /^[a-z]+[0-9]/ { print $1 }')
case " $(echo $labels) " in *" hpf2chd6 "*) ;; *) fail "no design labels read from the summary" ;; esac
for label in $labels; do
  for format in svg csv; do
    "$CHECK" --$format --tolerance 1,5 --trials 200 "$label" .01 1000 >"$WORK/out" ||
      fail "--$format --tolerance $label: status $?"
    not_finite "$WORK/out" >/dev/null && fail "--$format --tolerance $label: $(not_finite "$WORK/out" | cut -c1-160 | head -3)"
  done
done

# No build of hpf2chd6 is stable: no envelope drawn, its cells empty, and the legend says why.
why="no envelope: none of 2000 builds is stable"
for args in "--tolerance 1,5 hpf2chd6 .01 1000" "--gbw 1e-300 lpf2bw6 .01 1000" \
            "--gbw 1e-300 --tolerance 1,5 --trials 300 bpfpfb4q15 .01 1000"; do
  # shellcheck disable=SC2086
  "$CHECK" --svg $args >"$WORK/plot.svg" || fail "--svg $args: status $?"
  # shellcheck disable=SC2086
  "$CHECK" --csv $args >"$WORK/table.csv" || fail "--csv $args: status $?"
  for out in plot.svg table.csv; do
    not_finite "$WORK/$out" >/dev/null && fail "$out of $args: $(not_finite "$WORK/$out" | cut -c1-160 | head -3)"
  done
  python3 "$E2E_DIR/lib/svg_check.py" "$WORK/plot.svg" "$WORK/table.csv" >/dev/null || fail "--svg $args"
  case $args in
    *hpf2chd6*)
      grep -qF ">$why</text>" "$WORK/plot.svg" || fail "the legend does not say why there is no envelope"
      awk -F, 'NR > 1 && ($(NF - 1) != "" || $NF != "") { exit 1 }' "$WORK/table.csv" ||
        fail "the table has levels for an envelope of no build"
      ;;
  esac
done
echo "no nan or inf in any plot or table"
