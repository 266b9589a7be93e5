# Sourced by the output comparisons: runs one list of invocations through two builds of a
# program and compares what they write, lines without their trailing blanks, standard error
# and the exit status too.
#
#   compare_invocations OLD NEW OUTDIR
#
# OUTDIR/cases holds the invocations, one a line: a file name, a tab, the arguments (words).
# OUTDIR/old and OUTDIR/new receive every output; OUTDIR/differences lists the ones that
# differ. Returns 0 when every output is the same, 1 otherwise. JOBS sets how many run at once
# (default: half the processors).

# The comparison's arguments, OLD NEW OUTDIR, into old, new (absolute) and out (made, absolute);
# PROGRAM names the binaries in the usage line.
#
#   comparison_arguments PROGRAM "$@"
comparison_arguments() {
  local program=$1
  shift
  if [ $# -ne 3 ]; then
    echo "usage: $0 OLD_$program NEW_$program OUTDIR" >&2
    exit 2
  fi
  old=$(realpath "$1")
  new=$(realpath "$2")
  out=$3
  mkdir -p "$out"
  out=$(realpath "$out")
}

run_one() {
  local side=$1 binary=$2 line=$3
  local name=${line%%$'\t'*} args=${line#*$'\t'}
  local status=0
  # shellcheck disable=SC2086  # the arguments are words
  "$binary" $args > "$out/$side/$name.out" 2> "$out/$side/$name.err" < /dev/null || status=$?
  echo "$status" > "$out/$side/$name.status"
}

compare_invocations() {
  local old=$1 new=$2
  out=$3
  local jobs=${JOBS:-$(( ($(nproc) + 1) / 2 ))}
  local cases=$out/cases
  mkdir -p "$out/old" "$out/new"
  export -f run_one
  export out
  local side binary
  for side in old new; do
    binary=$old
    [ "$side" = new ] && binary=$new
    tr '\n' '\0' < "$cases" | xargs -0 -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$side" "$binary" {}
  done

  : > "$out/differences"
  local total=0 name part
  while IFS=$'\t' read -r name _; do
    for part in out err status; do
      total=$((total + 1))
      if ! cmp -s <(sed 's/[[:blank:]]*$//' "$out/old/$name.$part") \
                  <(sed 's/[[:blank:]]*$//' "$out/new/$name.$part"); then
        echo "$name.$part" >> "$out/differences"
      fi
    done
  done < "$cases"

  local differing
  differing=$(wc -l < "$out/differences")
  echo "$(wc -l < "$cases") invocations, $total outputs compared, $differing differ"
  if [ "$differing" -ne 0 ]; then
    head -20 "$out/differences"
    return 1
  fi
}
