# ./run on a copy of the source tree: the first start configures and builds, and the program
# then gets the caller's standard output alone; a second start with nothing to rebuild prints
# nothing of the build; after a source file changes, the start shows that file compiled; and
# ./run package prints the path of the one package it made, which has a maintainer with an
# address, a changelog of its version and a copyright file.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"
SOURCE=$E2E_DIR/../..
# The copy is built beside the other tests: on a few processors unless told otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
command -v cmake >/dev/null 2>&1 && command -v make >/dev/null 2>&1 ||
  { echo "SKIP: cmake and make are needed to build the copy"; exit 77; }

TREE=$WORK/tree
mkdir -p "$TREE"
tar -C "$SOURCE" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$TREE" -xf - ||
  fail "could not copy the source tree"
"$(dirname "$QUORVEL")/quorvel-check" --help >"$WORK/help" || fail "quorvel-check --help: status $?"

start() {  # start WHAT: ./run check --help in the copy, its output compared with the build's
  bash "$TREE/run" check --help </dev/null >"$WORK/out" 2>"$WORK/err" ||
    fail "$1: status $?: $(tail -20 "$WORK/err")"
  cmp -s "$WORK/out" "$WORK/help" || fail "$1: standard output is not quorvel-check --help's"
}

start "the first start"
grep -q "Linking CXX executable quorvel-check" "$WORK/err" ||
  fail "the first start shows no build: $(cat "$WORK/err")"
start "a start with nothing to rebuild"
[ -s "$WORK/err" ] && fail "a start with nothing to rebuild prints: $(cat "$WORK/err")"
touch "$TREE/src/check_main.cpp"
start "a start after a source file changed"
grep -q "Building CXX object .*check_main.cpp.o" "$WORK/err" ||
  fail "the start after a change does not show the file compiled: $(cat "$WORK/err")"

command -v dpkg-shlibdeps >/dev/null 2>&1 ||
  { echo "SKIP: ./run package needs dpkg-shlibdeps (Debian: dpkg-dev)"; exit 77; }
for round in first second; do
  # A package of an earlier version is taken away, so that one path is printed.
  [ $round = second ] && touch "$TREE/build-run/quorvel_0.9_amd64.deb"
  bash "$TREE/run" package </dev/null >"$WORK/out" 2>"$WORK/err" ||
    fail "./run package: status $?: $(tail -20 "$WORK/err")"
  deb=$(cat "$WORK/out")
  [ "$deb" = "$TREE/build-run/quorvel_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ] ||
    fail "the $round ./run package prints '$deb'"
  [ "$(dpkg-deb -f "$deb" Package)" = quorvel ] || fail "$deb is not the quorvel package"
  debs=("$TREE"/build-run/*.deb)
  [ ${#debs[@]} = 1 ] || fail "after the $round ./run package: ${debs[*]}"
done

# The package names a maintainer with an address, and its changelog's one entry is of the
# package's version, signed by that maintainer.
version=$(dpkg-deb -f "$deb" Version) maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "the package's maintainer is '$maintainer'"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/quorvel/changelog.gz | gzip -dc >"$WORK/changelog" ||
  fail "the package has no usr/share/doc/quorvel/changelog.gz"
[ "$(head -1 "$WORK/changelog")" = "quorvel ($version) unstable; urgency=medium" ] ||
  fail "the changelog begins: $(head -1 "$WORK/changelog")"
grep -q "^ -- $maintainer  [A-Z][a-z][a-z], [0-9][0-9] [A-Z][a-z][a-z] [0-9]\{4\} [0-9:]\{8\} +0000$" "$WORK/changelog" ||
  fail "the changelog is not signed by $maintainer with a date: $(cat "$WORK/changelog")"
dpkg-deb -c "$deb" | grep -q ' \./usr/share/doc/quorvel/copyright$' || fail "the package has no copyright file"
# Where lintian is installed, it finds no error and no warning in the package.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning "$deb" >"$WORK/lintian" 2>&1 || fail "lintian: $(cat "$WORK/lintian")"
fi
echo "ok"
