#!/usr/bin/env bash
# Each folder of src/ may include only itself and the folders below it, in this order; and only
# the engine talks to SDL. Usage: run.sh SRC_DIR. Prints every include that breaks the order.
set -uo pipefail
src=${1:?usage: run.sh SRC_DIR}
order=(engine core data app ui battle stage progression shop dungeon scenes)

rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

bad=0
for folder in "${order[@]}"; do
  [ -d "$src/$folder" ] || continue
  own=$(rank "$folder")
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    r=$(rank "$target")
    if [ "$r" -gt "$own" ]; then
      echo "layering: ${file#$src/}:$line includes $target/, above $folder/"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src/$folder" --include='*.h' --include='*.cpp')
  if [ "$folder" != engine ]; then
    while IFS= read -r hit; do
      echo "layering: ${hit#$src/} talks to SDL outside the engine"
      bad=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$src/$folder" --include='*.h' --include='*.cpp')
  fi
done

if [ "$bad" -eq 0 ]; then echo "layering: every include points down"; fi
exit "$bad"
