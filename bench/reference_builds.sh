#!/usr/bin/env bash
# The reference benchmark's references: quorvel-check of 79b89ff (the summary's) and
# quorvel-check and quorvel-design of 17e30e9 (the tolerance builds' and quorvel-design's),
# each built from the repository's history (git archive, a Release build without tests) in a
# directory of its own that is removed afterwards; then the benchmark, this tree's programs
# against them. Needs the whole history (CI's clone of main has it).
#
#   bench/reference_builds.sh BUILD_DIR
#
# BUILD_DIR: this tree's build (-DQUORVEL_BENCH=ON), with quorvel-check, quorvel-design and
# bench/quorvel_reference_bench built. Exits as the benchmark does.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

reference() {  # COMMIT TARGET...
  local commit=$1
  shift
  mkdir "$work/$commit"
  git archive "$commit" | tar -x -C "$work/$commit"
  cmake -S "$work/$commit" -B "$work/$commit/build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF >/dev/null
  cmake --build "$work/$commit/build" --target "$@" >/dev/null
}

for commit in 79b89ff 17e30e9; do
  if ! git cat-file -e "$commit^{commit}" 2>/dev/null; then
    echo "$commit is not in this clone's history (a shallow clone?): the reference benchmark is skipped"
    exit 0
  fi
done
echo "building the references: 79b89ff's quorvel-check, 17e30e9's quorvel-check and quorvel-design"
reference 79b89ff quorvel-check
reference 17e30e9 quorvel-check quorvel-design
status=0
"$build/bench/quorvel_reference_bench" "$work/79b89ff/build/quorvel-check" "$work/17e30e9/build/quorvel-check" \
  "$work/17e30e9/build/quorvel-design" "$build/quorvel-check" "$build/quorvel-design" || status=$?
exit "$status"
