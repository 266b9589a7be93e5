#!/usr/bin/env bash
# The include check: every quoted include of a file under SRC must name a folder the file's
# own folder may build on, as the build links them.
#   check_includes.sh SRC FOLDER=DEP,DEP ... [FOLDER==DEP,DEP ...] [ENTRY.cpp=DEP,...]
# A FOLDER may include from itself, from its DEPs and from theirs in turn; one given with "=="
# only from itself and its DEPs, not from the folders below them. A file directly in SRC is
# listed by its name. Every folder of SRC must be listed, so a new folder is placed in
# the graph before it is used. Prints each include against the graph and exits 1 if any.
set -euo pipefail

src=${1:?usage: check_includes.sh SRC FOLDER=DEP,... ...}
shift
declare -A deps=() direct=()
for entry in "$@"; do
  name=${entry%%=*}
  rest=${entry#*=}
  if [[ $rest == =* ]]; then
    direct[$name]=1
    rest=${rest#=}
  fi
  deps[$name]=$rest
done

# The folders `layer` may include from: itself and everything below it, or for a direct-only
# folder itself and the folders it names.
reachable() {
  if [ -n "${direct[$1]:-}" ]; then
    echo "$1 ${deps[$1]//,/ }"
    return
  fi
  local -A seen=()
  local todo=("$1") next d
  while [ "${#todo[@]}" -gt 0 ]; do
    next=${todo[0]}
    todo=("${todo[@]:1}")
    [ -n "${seen[$next]:-}" ] && continue
    seen[$next]=1
    IFS=, read -r -a ds <<<"${deps[$next]:-}"
    for d in "${ds[@]}"; do [ -n "$d" ] && todo+=("$d"); done
  done
  echo "${!seen[@]}"
}

violations=0
report() {
  echo "$1"
  violations=$((violations + 1))
}

check_file() {  # file, its layer
  local file=$1 layer=$2 allowed line number included folder
  allowed=" $(reachable "$layer") "
  number=0
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    included=${BASH_REMATCH[1]}
    if [[ $included != */* ]]; then
      report "${file#"$src"/}:$number: includes \"$included\" without its folder"
      continue
    fi
    folder=${included%%/*}
    if [ -z "${deps[$folder]+set}" ]; then
      report "${file#"$src"/}:$number: includes \"$included\" from $folder/, which is not in the graph"
    elif [[ $allowed != *" $folder "* ]]; then
      if [ -n "${direct[$layer]:-}" ]; then
        report "${file#"$src"/}:$number: includes \"$included\": $layer/ includes only from itself and ${deps[$layer]//,/\/, }/"
      else
        report "${file#"$src"/}:$number: includes \"$included\": $layer/ does not build on $folder/"
      fi
    fi
  done <"$file"
}

for path in "$src"/*; do
  name=${path##*/}
  if [ -d "$path" ]; then
    if [ -z "${deps[$name]+set}" ]; then
      report "$name/: a folder that is not in the graph"
      continue
    fi
    while IFS= read -r -d '' file; do
      check_file "$file" "$name"
    done < <(find "$path" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
  elif [[ $name == *.h || $name == *.cpp ]]; then
    if [ -z "${deps[$name]+set}" ]; then
      report "$name: a file that is not in the graph"
      continue
    fi
    check_file "$path" "$name"
  fi
done

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) against the layer graph: ${*}"
  exit 1
fi
echo "includes follow the layer graph: ${*}"
