# quorvel's command line: --help and --version on standard output with status 0, an unknown
# argument refused with a usage line on standard error and status 2, and --values E96 (with
# --cap-series E12 too) in a real terminal: the result screens show the values quorvel-check
# reports for the same design, C, f and options, and a line with the figures it finds for them.
source "$(dirname "$0")/lib/session.bash" "$@"

CHECK=$(dirname "$QUORVEL")/quorvel-check
[ -x "$CHECK" ] || fail "no quorvel-check beside $QUORVEL"
version=$(sed -n 's/^project(quorvel VERSION \([0-9.]*\) .*/\1/p' "$E2E_DIR/../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

"$QUORVEL" --version >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status = 0 ] || fail "--version: status $status"
[ "$(cat "$WORK/out")" = "quorvel $version" ] || fail "--version printed: $(cat "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--version wrote to standard error: $(cat "$WORK/err")"

"$QUORVEL" --help >"$WORK/out" 2>"$WORK/err"
status=$?
[ $status = 0 ] || fail "--help: status $status"
head -1 "$WORK/out" | grep -q "^usage: quorvel \[--values " || fail "--help printed: $(head -3 "$WORK/out")"
grep -q -- "--version" "$WORK/out" || fail "--help does not list --version"
[ ! -s "$WORK/err" ] || fail "--help wrote to standard error: $(cat "$WORK/err")"

for args in "--bogus" "--values E7" "--values" "E96" "--cap-series E12" "--values E96 --cap-series E7" \
  "--values E96 --values E12"; do
  # shellcheck disable=SC2086
  "$QUORVEL" $args >"$WORK/out" 2>"$WORK/err" </dev/null
  status=$?
  [ $status = 2 ] || fail "$args: status $status"
  [ ! -s "$WORK/out" ] || fail "$args: wrote to standard output"
  grep -q "^usage: quorvel " "$WORK/err" || fail "$args: no usage line on standard error: $(cat "$WORK/err")"
done

# The E96 section of quorvel-check's report on the same design with the same options: each
# part's value, and the realised figure and its error.
run_design() {  # OPTIONS NAME LABEL C F KEYS... ; leaves the result screen in $WORK/screen
  local options=$1 name=$2 label=$3 c=$4 f=$5 key
  shift 5
  # shellcheck disable=SC2086
  "$CHECK" "$label" "$c" "$f" $options | sed -n '/^Standard values in E96/,/^$/p' >"$WORK/report" ||
    fail "quorvel-check $label $c $f $options"
  [ -s "$WORK/report" ] || fail "no E96 section in the report of $label"
  start_quorvel "$name" 25 80 "$options"
  wait_screen "Enter filter type desired (0-5) ?"
  for key in "$@"; do
    send "$key" Enter
    sleep 0.2
  done
  wait_screen "Hit <Enter> to continue ..."
  screen | head -25 >"$WORK/screen"
}

# The screen shows every resistor of the report's E96 set in the program's number format:
# "10.0 kohm" as "10 K", "0.562 kohm" as ".562 K", and every capacitor as the report gives it.
expect_report_values() {
  local value
  while read -r value; do
    grep -qF " $value" "$WORK/screen" || { cat "$WORK/screen"; fail "the screen lacks $value"; }
  # The set's value is the first "kohm" or "uF" of a row; the table's stands beside it.
  done < <(awk '{ for (i = 2; i <= NF; i++) if ($i == "kohm") {
                    s = sprintf("%.6g", $(i - 1) + 0); sub(/^0\./, ".", s); print s " K"; break
                  } else if ($i == "uF") { print $(i - 1) " uF"; break } }' "$WORK/report")
  [ "$(grep -c kohm "$WORK/report")" -ge 4 ] || fail "too few resistors in the report's E96 section"
  [ "$(grep -c " uF" "$WORK/report")" -ge 1 ] || fail "no capacitor in the report's E96 section"
}

expect_line_figures() {  # NAME-ON-SCREEN FIGURE-IN-REPORT: the line's figure and error as the report's
  local line report
  line=$(sed -n 21p "$WORK/screen")
  report=$(grep -F "  $2 " "$WORK/report" | head -1)
  awk -v line="$line" -v report="$report" -v name="$1" 'BEGIN {
    if (!match(line, name " [0-9.]+ Hz \\([+-][0-9.]+ %\\)")) exit 1
    split(substr(line, RSTART + length(name) + 1, RLENGTH), s, /[ ()%]+/)
    n = split(report, r, / +/)
    for (i = 1; i <= n; i++) if (r[i] == "Hz") { hz = r[i - 1]; break }
    err = r[n - 1]
    if (hz == "" || (s[1] - hz) ^ 2 > 0.25 || (s[3] - err) ^ 2 > 0.005 ^ 2 + 1e-12) exit 1
  }' || fail "line \"$line\" against the report's \"$report\""
}

run_design "--values E96" lpf2bw6 lpf2bw6 .01 1000 1 1 .01 1000 6
grep -q "^║ lpf2bw6 E96: -3 dB " "$WORK/screen" || fail "no realised line: $(sed -n 21p "$WORK/screen")"
expect_report_values
expect_line_figures "-3 dB" "-3 dB frequency"
send Enter
wait_screen "Enter option (0-1) ?"
send 1 Enter
wait_exit 0

run_design "--values E96" bandreject6q5 bandreject6q5 .01 1000 4 .01 1000 6 5
grep -q "^║ bandreject6q5 E96: notch " "$WORK/screen" || fail "no realised line: $(sed -n 21p "$WORK/screen")"
expect_report_values
expect_line_figures notch notch
send Enter
wait_screen "Enter option (0-1) ?"
send 1 Enter
wait_exit 0

# Standard capacitors: the report's E12 ones (none the table's .01 and .02 uF) on the screen,
# named beneath the line's head, left of the prompt.
run_design "--values E96 --cap-series E12" lpf2bw6-caps lpf2bw6 .01 1000 1 1 .01 1000 6
grep -q "^║ lpf2bw6 E96: -3 dB " "$WORK/screen" || fail "no realised line: $(sed -n 21p "$WORK/screen")"
grep -q "^  C1 .* \.0082 uF " "$WORK/report" || fail "the report's C1 is not .0082 uF: $(grep C1 "$WORK/report")"
expect_report_values
expect_line_figures "-3 dB" "-3 dB frequency"
sed -n 22p "$WORK/screen" | grep -q "^║ E12 capacitors        Hit <Enter> to continue \.\.\." ||
  fail "no capacitors' note: $(sed -n 22p "$WORK/screen")"
send Enter
wait_screen "Enter option (0-1) ?"
send 1 Enter
wait_exit 0
echo "--values, --cap-series, --help, --version and refused arguments as expected"
