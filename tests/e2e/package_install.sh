# The Debian package on a fresh Debian root: made with cpack from this build, installed with
# apt-get as a user would (apt-get install ./FILE.deb, which brings its dependencies), then
# every program that has a manual page runs there and man finds that page. It needs root and
# debootstrap (and the Debian archive, for the new root); without root or debootstrap, and in
# a sanitizer build, it is skipped. Nothing is kept between runs: the root is made afresh.
E2E_WITHOUT_TMUX=1
source "$(dirname "$0")/lib/session.bash" "$@"

[ "${QUORVEL_SANITIZED:-0}" = 1 ] &&
  { echo "SKIP: a sanitizer build is not packaged"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIP: making a Debian root needs root"; exit 77; }
command -v debootstrap >/dev/null 2>&1 ||
  { echo "SKIP: debootstrap is not installed (Debian: debootstrap)"; exit 77; }

BUILD=$(dirname "$QUORVEL")
SOURCE=$E2E_DIR/../..
# The new root is the release this machine runs, so that the libraries the package was linked
# against are there; bookworm elsewhere.
suite=$( (. /etc/os-release && [ "${ID:-}" = debian ] && echo "${VERSION_CODENAME:-}") 2>/dev/null)
suite=${suite:-bookworm}
mirror=${QUORVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack could not make the package"; }
debs=("$WORK"/package/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)

ROOT=$WORK/root
debootstrap --variant=minbase "$suite" "$ROOT" "$mirror" >"$WORK/debootstrap.log" 2>&1 ||
  { tail -20 "$WORK/debootstrap.log"; fail "debootstrap $suite from $mirror failed"; }
in_root() { LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive chroot "$ROOT" "$@"; }

cp "$deb" "$ROOT/tmp/"
in_root sh -c "cd /tmp && apt-get install -y ./$(basename "$deb") man-db" </dev/null \
  >"$WORK/apt.log" 2>&1 || { tail -30 "$WORK/apt.log"; fail "apt-get could not install the package"; }

# Every program with a manual page in the source is installed, every program installed has
# its page, and man finds each page, compressed.
pages=("$SOURCE"/man/*.1)
[ -f "${pages[0]}" ] || fail "no manual pages in $SOURCE/man"
for program in $(dpkg-deb -c "$deb" | sed -n 's#.* \./usr/bin/\([^/ ][^/ ]*\)$#\1#p'); do
  [ -f "$SOURCE/man/$program.1" ] || fail "the package installs $program, which has no manual page"
done
for page in "${pages[@]}"; do
  name=$(basename "$page" .1)
  [ "$(in_root sh -c "command -v $name")" = "/usr/bin/$name" ] || fail "$name is not in /usr/bin"
  found=$(in_root man -w "$name" 2>&1) || fail "man -w $name: $found"
  [ "$found" = "/usr/share/man/man1/$name.1.gz" ] || fail "man -w $name gives $found"
  # A program whose manual page documents --version prints its name and the package's version.
  if grep -q -- '\\-\\-version' "$page"; then
    out=$(in_root "$name" --version </dev/null 2>&1) || fail "$name --version: status $?: $out"
    [ "$out" = "$name $version" ] || fail "$name --version prints '$out', not '$name $version'"
  fi
done

# The package's documents are in place: the licence, and a changelog of this version.
in_root test -s /usr/share/doc/quorvel/copyright || fail "no /usr/share/doc/quorvel/copyright"
first=$(in_root gzip -dc /usr/share/doc/quorvel/changelog.gz | head -1)
[ "$first" = "quorvel ($version) unstable; urgency=medium" ] || fail "the installed changelog begins: '$first'"

# The programs run there with only what the package depends on.
out=$(in_root quorvel --version </dev/null 2>&1) || fail "quorvel --version: status $?: $out"
[ "$out" = "quorvel $version" ] || fail "quorvel --version prints '$out', not 'quorvel $version'"
out=$(in_root quorvel-check --help </dev/null 2>&1) || fail "quorvel-check --help: status $?: $out"
grep -q "quorvel-check LABEL C F" <<<"$out" || fail "quorvel-check --help prints: $out"
out=$(in_root quorvel-check lpf2bw6 .01 1000 </dev/null 2>&1) ||
  fail "quorvel-check lpf2bw6 .01 1000: status $?: $out"
grep -q "^lpf2bw6: low-pass" <<<"$out" || fail "quorvel-check lpf2bw6 .01 1000 prints: $out"
out=$(in_root quorvel-design lowpass --response butterworth --order 3 --f 1k --trials 10 </dev/null 2>&1) ||
  fail "quorvel-design lowpass ...: status $?: $out"
grep -q "^quorvel-design: low-pass, 3rd order Butterworth" <<<"$out" || fail "quorvel-design lowpass ... prints: $out"
out=$(printf '0\n' | in_root quorvel 2>&1) || fail "quorvel with answer 0: status $?: $out"
grep -q "Quorvel V$version" <<<"$out" || fail "quorvel's opening screen is not in: $out"
echo "ok: $(basename "$deb") installs on a fresh $suite root"
