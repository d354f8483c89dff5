#!/usr/bin/env bash
# The layers of the engine at source level: every include of a file under a
# layer's folder names its own layer or a layer below it. The include paths
# stop an upward include only where a file of the layer itself compiles the
# header, and a quoted include is looked up beside the file first; this
# reads every include line of every source and header instead.
#   layer_includes.sh SOURCE_DIR LAYERS_DIR LAYER...
# LAYERS_DIR holds, per layer, LAYER.below (the layers it may use), as the
# build writes it.
set -euo pipefail
src=$1 dir=$2; shift 2
faults=0
checked=0
for layer in "$@"; do
  allowed=" $layer $(cat "$dir/$layer.below") "
  while IFS= read -r file; do
    while IFS= read -r line; do
      name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<< "$line")
      checked=$((checked + 1))
      case "$name" in
        */../*|../*|*/..|..)
          echo "${file#"$src"/}: \"$name\" climbs out of its folder"; faults=$((faults + 1)); continue ;;
        */*)
          top=${name%%/*}
          if [[ "$allowed" != *" $top "* ]]; then
            echo "${file#"$src"/}: \"$name\" is not in $layer or a layer below it"; faults=$((faults + 1))
          fi ;;
        *)
          # A bare name: the header beside the file, of the same layer.
          if [ ! -f "$(dirname "$file")/$name" ]; then
            echo "${file#"$src"/}: \"$name\" is not a header beside it"; faults=$((faults + 1))
          fi ;;
      esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$src/$layer" -name '*.cpp' -o -name '*.h' | sort)
done
if [ "$faults" -gt 0 ]; then
  echo "$faults includes that do not point down"
  exit 1
fi
echo "layers $*: $checked includes, every one in its own layer or below"
