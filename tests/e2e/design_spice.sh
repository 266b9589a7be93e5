# quorvel-design's figures against ngspice: for a few designs that cover the families and
# topologies, the netlists of the exact and the standard set give ngspice the report's figures,
# and each op-amp, single-pole at its reported least GBW with the others ideal, moves the
# claimed figures by 1 % (tools/design_spice_check.py, which lists them).
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"

DESIGN=$(dirname "$QUORVEL")/quorvel-design
[ -x "$DESIGN" ] || fail "no quorvel-design beside $QUORVEL"
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }
command -v ngspice >/dev/null 2>&1 || { echo "SKIP: ngspice is not installed"; exit 77; }

python3 "$E2E_DIR/../../tools/design_spice_check.py" "$DESIGN" >"$WORK/rows" 2>&1
status=$?
[ $status = 0 ] || fail "tools/design_spice_check.py: status $status
$(grep -E 'out of bounds|status' "$WORK/rows" || tail -5 "$WORK/rows")"
echo "ok"
