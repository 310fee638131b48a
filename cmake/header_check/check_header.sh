#!/usr/bin/env bash
# One step of header_check (see cmake/HeaderCheck.cmake).
#
#   check_header.sh --prefix PREFIX -- COMPILER FLAGS...
#     precompiles PREFIX.h, a list of standard headers, and lists in PREFIX.files every file
#     it includes.
#   check_header.sh STAMP UNIT PREFIX... -- COMPILER FLAGS...
#     compiles UNIT, which includes one header, syntax only, and touches STAMP. The prefixes
#     come largest first; the first one whose every file UNIT includes anyway is read
#     precompiled ahead of UNIT. The unit then sees nothing it would not have seen alone, only
#     sooner, and most of the standard library's parsing is done once rather than per header.
set -euo pipefail

# The files a compile of $1 includes, one a line, from the compiler's dependency list.
included_files() {
  local file=$1
  shift
  "$@" -M -MT x "$file" 2>/dev/null | tr -d '\\' | tr ' ' '\n' | grep -v -e '^$' -e '^x:$'
}

if [ "$1" = --prefix ]; then
  prefix=$2
  shift 3
  "$@" -x c++-header "$prefix.h" -o "$prefix.h.gch"
  # Less the prefix itself, which no unit includes.
  included_files "$prefix.h" "$@" | grep -vxF "$prefix.h" >"$prefix.files.new"
  mv "$prefix.files.new" "$prefix.files"
  exit 0
fi

stamp=$1
unit=$2
shift 2
prefixes=()
while [ "$1" != -- ]; do
  prefixes+=("$1")
  shift
done
shift

declare -A included=()
while read -r file; do included[$file]=1; done < <(included_files "$unit" "$@")
ahead=()
for prefix in "${prefixes[@]}"; do
  fits=1
  while read -r file; do
    if [ -z "${included[$file]:-}" ]; then
      fits=0
      break
    fi
  done <"$prefix.files"
  if [ "$fits" = 1 ]; then
    ahead=(-include "$prefix.h")
    break
  fi
done
"$@" -fsyntax-only "${ahead[@]}" -MD -MT "$stamp" -MF "$stamp.d" "$unit"
touch "$stamp"
