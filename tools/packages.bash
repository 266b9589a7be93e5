# Sourced by ./run, ./run-tests and .ci/run: the Debian packages Quorvel needs, listed once
# here, and the function that installs the missing ones.
#
# Each entry is PACKAGE:PROBE. PACKAGE is a Debian package name; PROBE is a command it
# provides (looked up on PATH) or an absolute path of a file it installs (a glob pattern
# matches any version's directory).

# To build the programs (./run): the compiler, CMake, make and CLI11 for the command-line
# programs' options.
QUORVEL_BUILD_PACKAGES=(g++:g++ cmake:cmake make:make libcli11-dev:/usr/include/CLI/CLI.hpp)
# To make the Debian package (./run package): dpkg-shlibdeps finds the package's dependencies,
# in the programs that file recognises.
QUORVEL_PACKAGE_PACKAGES=(dpkg-dev:dpkg-shlibdeps file:file)
# To build and run every test (./run-tests), beside all of the above (the package test makes
# the package): GoogleTest, tmux for the end-to-end tests in a real terminal, ngspice for the
# netlist check, python3 for reading the plots and the README back, and man for the manual
# pages the README points to.
QUORVEL_TEST_PACKAGES=("${QUORVEL_BUILD_PACKAGES[@]}" "${QUORVEL_PACKAGE_PACKAGES[@]}"
  libgtest-dev:/usr/include/gtest/gtest.h tmux:tmux ngspice:ngspice python3:python3 man-db:man)
# Beside all of those, for CI (.ci/run): clang with its sanitizer and libFuzzer runtimes, and
# debootstrap, so that the package test installs the package on a fresh Debian root.
QUORVEL_CI_PACKAGES=(clang:clang++
  'libclang-rt-14-dev:/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
  debootstrap:debootstrap)

# need_packages PACKAGE:PROBE ...
#
# Installs each package whose probe is not found with apt-get: directly as root, otherwise
# through sudo, and the command is shown before it runs. Where it cannot install (no apt-get,
# or neither root nor sudo) it names, in one apt-get line, every package of the whole set-up
# that is missing (those asked for and those ./run-tests needs), so that one visit to the
# administrator is enough, and the script stops with status 1. Every message goes to standard
# error, and apt-get reads nothing from standard input, which stays the caller's (./run hands
# it to the program).
need_packages() {
  local missing=()
  read -ra missing <<<"$(missing_packages "$@")"
  [ "${#missing[@]}" -eq 0 ] && return 0

  local me=$0 as=()
  if ! command -v apt-get >/dev/null 2>&1 ||
     { [ "$(id -u)" != 0 ] && ! command -v sudo >/dev/null 2>&1; }; then
    local all=()
    read -ra all <<<"$(missing_packages "$@" "${QUORVEL_TEST_PACKAGES[@]}")"
    if command -v apt-get >/dev/null 2>&1; then
      echo "$me: missing: ${missing[*]}, and installing needs root or sudo. Ask the" \
        "administrator to install what ./run and ./run-tests need, as root:" >&2
    else
      echo "$me: missing: ${missing[*]}. Install what ./run and ./run-tests need" \
        "(Debian's package names) with this system's package manager:" >&2
    fi
    echo "  apt-get install --no-install-recommends ${all[*]}" >&2
    echo "then run $me again." >&2
    exit 1
  fi
  [ "$(id -u)" != 0 ] && as=(sudo)

  # apt-get through env, so that its settings survive sudo's clean environment; messages in
  # English, so that the check for an unknown package below reads them.
  local install=("${as[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get install -y
    --no-install-recommends "${missing[@]}")
  local log
  log=$(mktemp)
  echo "$me: installing ${missing[*]}: ${install[*]}" >&2
  if "${install[@]}" </dev/null 2>&1 | tee "$log" >&2; then
    rm -f "$log"
    return 0
  fi
  # Only a package list that does not know a package (or points at files the mirror no longer
  # has) is mended by an update; any other failure is reported as it is.
  if ! grep -Eq "Unable to locate package|has no installation candidate|404 +Not Found" "$log"; then
    rm -f "$log"
    echo "$me: apt-get failed; see its messages above" >&2
    exit 1
  fi
  rm -f "$log"
  local update=("${as[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get update)
  echo "$me: the package lists are out of date: ${update[*]}" >&2
  "${update[@]}" </dev/null >&2
  echo "$me: ${install[*]}" >&2
  "${install[@]}" </dev/null >&2
}

# missing_packages PACKAGE:PROBE ...: each package whose probe is not found, once, on one line.
missing_packages() {
  local entry package probe missing=()
  local -A seen=()
  for entry in "$@"; do
    package=${entry%%:*}
    probe=${entry#*:}
    [ -n "${seen[$package]:-}" ] && continue
    seen[$package]=1
    if [[ $probe == /* ]]; then
      compgen -G "$probe" >/dev/null && continue
    else
      command -v "$probe" >/dev/null 2>&1 && continue
    fi
    missing+=("$package")
  done
  echo "${missing[*]}"
}

# The number of processors, for builds and test runs on all of them.
processor_count() {
  nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2
}
