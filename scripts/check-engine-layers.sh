#!/usr/bin/env bash
# Lists every include in engine/ that points from a folder to one that is not
# below it, and fails when there is one. The layers, lowest first (each may
# include only those before it):
#   io; the root (the scene core); assets, web, animation, audio, events
#   (which do not include each other); render; physics; ui; scene_data.
# Usage: scripts/check-engine-layers.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rank() {
  case "$1" in
    io) echo 0 ;;
    root) echo 1 ;;
    assets | web | animation | audio | events) echo 2 ;;
    render) echo 3 ;;
    physics) echo 4 ;;
    ui) echo 5 ;;
    scene_data) echo 6 ;;
    *) echo "unknown engine folder: $1" >&2; exit 2 ;;
  esac
}
folder() {  # engine/x/y.h -> x; engine/y.h -> root
  local rest=${1#engine/}
  if [[ $rest == */* ]]; then echo "${rest%%/*}"; else echo root; fi
}

bad=0
while IFS= read -r line; do
  file=${line%%:*}
  inc=${line#*\"}
  inc=${inc%\"}
  from=$(folder "$file")
  to=$(folder "$inc")
  [[ $from == "$to" ]] && continue
  if (($(rank "$to") >= $(rank "$from"))); then
    echo "$file includes $inc: $to is not below $from"
    bad=1
  fi
done < <(grep -rHo --include='*.h' --include='*.cpp' '#include "engine/[^"]*"' engine)
exit "$bad"
