# Sourced by ./run and ./run-tests: install what the build needs when it is missing.
#
#   need_packages PACKAGE:PROBE ...
#
# PACKAGE is a Debian package name; PROBE is a command it provides (looked up on PATH) or an
# absolute path of a file it installs (a glob pattern matches any version's directory). Each package whose probe is not found is installed with
# apt-get: directly as root, otherwise through sudo, and the command is shown before it runs.
# Without apt-get (or without root and sudo) the missing packages are named and the script
# stops with status 1. Every message goes to standard error, and apt-get reads nothing from
# standard input, which stays the caller's (./run hands it to the program).

need_packages() {
  local entry package probe
  local missing=()
  for entry in "$@"; do
    package=${entry%%:*}
    probe=${entry#*:}
    if [[ $probe == /* ]]; then
      compgen -G "$probe" >/dev/null && continue
    else
      command -v "$probe" >/dev/null 2>&1 && continue
    fi
    missing+=("$package")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0

  local me=$0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "$me: missing: ${missing[*]} (Debian's package names). Install them with this" \
      "system's package manager, then run $me again." >&2
    exit 1
  fi
  local as=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$me: missing: ${missing[*]}. As root: apt-get install ${missing[*]}; then run $me again." >&2
      exit 1
    fi
    as=(sudo)
  fi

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

# The number of processors, for builds and test runs on all of them.
processor_count() {
  nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2
}
