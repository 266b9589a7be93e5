#!/usr/bin/env bash
# Runs two builds of quorvel-check over the same invocations and compares what they write:
# the summary (text, JSON, another series), then for every design at three C/f points the
# report, its JSON, the netlists, the plots and the tables. Lines are compared without their
# trailing blanks; standard error and the exit status are compared too.
#
#   tools/compare_outputs.sh OLD_QUORVEL_CHECK NEW_QUORVEL_CHECK OUTDIR
#
# OUTDIR/old and OUTDIR/new hold every output; OUTDIR/differences lists the ones that differ.
# Exits 0 when every output is the same, 1 otherwise. JOBS sets how many run at once
# (default: half the processors).
set -euo pipefail
# shellcheck source=tools/output_comparison.bash
source "$(dirname "$0")/output_comparison.bash"

comparison_arguments QUORVEL_CHECK "$@"

labels=$("$old" --json | sed -n 's/^ *"label": "\([^"]*\)",*$/\1/p')
if [ -z "$labels" ]; then
  echo "$0: no design labels in the summary of $old" >&2
  exit 2
fi

# One invocation a line: a file name, a tab, the arguments.
cases=$out/cases
{
  printf 'summary\t\n'
  printf 'summary-json\t--json\n'
  printf 'summary-e24\t--series E24\n'
  for point in ".01 1000" "1 100" ".0047 25000"; do
    tag=${point// /@}
    for label in $labels; do
      base="$label@$tag"
      printf '%s.report\t%s %s\n' "$base" "$label" "$point"
      printf '%s.report-json\t--json %s %s\n' "$base" "$label" "$point"
      printf '%s.report-gbw\t--gbw 1M --series E24 %s %s\n' "$base" "$label" "$point"
      printf '%s.spice\t--spice %s %s\n' "$base" "$label" "$point"
      printf '%s.spice-exact-gbw\t--spice --values exact --gbw 2M %s %s\n' "$base" "$label" "$point"
      printf '%s.spice-json\t--spice --json --values E96 %s %s\n' "$base" "$label" "$point"
      printf '%s.svg\t--svg %s %s\n' "$base" "$label" "$point"
      printf '%s.svg-sets\t--svg --values table,exact,E96 --tolerance 1,5 --trials 300 %s %s\n' \
        "$base" "$label" "$point"
      printf '%s.csv\t--csv %s %s\n' "$base" "$label" "$point"
      printf '%s.csv-gbw\t--csv --values exact,E24 --gbw 5M %s %s\n' "$base" "$label" "$point"
    done
  done
} > "$cases"

compare_invocations "$old" "$new" "$out"
