#!/usr/bin/env bash
# The layers of the engine at link level: no layer's objects refer to a
# symbol that only a layer above it, or beside it, defines. The include
# paths and the include check (layer_includes.sh) stop an include that
# points up; this also catches a declaration written by hand, or a function
# moved to the wrong folder.
#   layer_symbols.sh NM LAYERS_DIR LAYER...
# LAYERS_DIR holds, per layer, LAYER.objects (its object files, one a line)
# and LAYER.below (the layers it may use), as the build writes them.
set -euo pipefail
nm=$1 dir=$2; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for layer in "$@"; do
  mapfile -t objects < <(grep -v '^$' "$dir/$layer.objects")
  if [ ${#objects[@]} -eq 0 ]; then
    echo "layer $layer: no objects listed in $dir/$layer.objects"
    exit 1
  fi
  "$nm" -g --defined-only "${objects[@]}" | awk 'NF == 3 { print $3 }' | sort -u > "$work/$layer.defined"
  "$nm" -g --undefined-only "${objects[@]}" | awk 'NF == 2 { print $2 }' | sort -u > "$work/$layer.undefined"
done
sort -u "$work"/*.defined > "$work/all"

faults=0
checked=0
for layer in "$@"; do
  # What the layer may refer to: its own symbols and those of the layers below.
  files=("$work/$layer.defined")
  for below in $(cat "$dir/$layer.below"); do files+=("$work/$below.defined"); done
  sort -u "${files[@]}" > "$work/allowed"
  # Symbols of the engine (defined in some layer) that the layer refers to
  # but may not reach.
  comm -12 "$work/$layer.undefined" "$work/all" | comm -23 - "$work/allowed" > "$work/up" || true
  checked=$((checked + $(wc -l < "$work/$layer.undefined")))
  while IFS= read -r symbol; do
    owners=$(grep -lxF -- "$symbol" "$work"/*.defined | xargs -n1 basename | sed 's/\.defined$//' | tr '\n' ' ')
    name=$(echo "$symbol" | c++filt 2>/dev/null || echo "$symbol")
    echo "layer $layer refers to $name, defined only in: $owners"
    faults=$((faults + 1))
  done < "$work/up"
done
if [ "$faults" -gt 0 ]; then
  echo "$faults references from a layer to a symbol of a layer it does not link"
  exit 1
fi
echo "layers $*: $checked undefined references, none to a layer above or beside"
