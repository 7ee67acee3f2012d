#!/usr/bin/env bash
# Fails when a file of one layer includes a header of a layer above it. Each folder may include
# its own headers, those of src/base and those of the folders listed for it. The order is the
# architecture's: the engine (phonetic, dict, lookup), the emulated PC and the program's calls
# over it, the host terminal and the resident host, the window, the start-up.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [src/base]="base"
  [src/phonetic]="phonetic"
  [src/dict]="dict phonetic"
  [src/lookup]="lookup dict phonetic"
  [src/suggest]="suggest lookup dict phonetic"
  [src/pc]="pc"
  [src/calls]="calls pc dict"
  [src/terminal]="terminal pc"
  [src/host]="host terminal pc"
  [src/window]="window calls pc suggest lookup dict phonetic"
  [src/startup]="startup window host terminal calls pc lookup dict phonetic"
  [tools/tolmdb]="suggest lookup dict phonetic"
)

status=0
for folder in src/* tools/tolmdb; do
  [ -d "$folder" ] || continue
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "check-layers: $folder has no place in the layer order of scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$text")
    case " base ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "check-layers: $file:$line includes $target/, above or beside $folder"; status=1 ;;
    esac
  done < <(grep -Hn -E '^#include "[^"/]+/' -r "$folder" --include='*.h' --include='*.cpp' || true)
done
exit $status
