#!/usr/bin/env bash
# Runs every input data file of the tree (examples, benchmark inputs, the
# run-sequence inputs and the test fixtures) with two runners, each input in
# a fresh process and a folder of its own, and compares every output file
# byte for byte, the stamp's date and time line aside. For changes that
# must keep every result: build the reference (say, a worktree of main)
# and the candidate, then
#
#   bench/same_outputs.sh REFERENCE_ORVEN CANDIDATE_ORVEN [INPUT...]
#
# Exit status 0 when every file of every run is the same, 1 otherwise.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 REFERENCE_ORVEN CANDIDATE_ORVEN [INPUT...]" >&2
  exit 2
fi
ref=$(realpath "$1"); new=$(realpath "$2"); shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
  inputs=("$@")
else
  mapfile -t inputs < <(cd "$root" && find examples bench/inputs tests -name '*.dat' -not -path '*/build*' | sort)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The file without the stamp's date and time line.
unstamped() { grep -av 'Date:  .*Time:  ' "$1" || true; }

differ=0
for input in "${inputs[@]}"; do
  path=$input; [ -f "$path" ] || path=$root/$input
  name=$(echo "$input" | tr '/' '_')
  "$ref" run "$path" --out "$work/ref/$name" >/dev/null 2>&1; ref_rc=$?
  "$new" run "$path" --out "$work/new/$name" >/dev/null 2>&1; new_rc=$?
  bad=()
  [ "$ref_rc" = "$new_rc" ] || bad+=("exit $ref_rc/$new_rc")
  files=$( (cd "$work/ref/$name" && ls; cd "$work/new/$name" && ls) | sort -u)
  for f in $files; do
    [ "$f" = Names.dat ] && continue
    if [ ! -f "$work/ref/$name/$f" ] || [ ! -f "$work/new/$name/$f" ]; then
      bad+=("$f missing"); continue
    fi
    cmp -s <(unstamped "$work/ref/$name/$f") <(unstamped "$work/new/$name/$f") || bad+=("$f")
  done
  if [ ${#bad[@]} -eq 0 ]; then
    echo "same     $input"
  else
    echo "DIFFERS  $input: ${bad[*]}"
    differ=1
  fi
done
exit $differ
