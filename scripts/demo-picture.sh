#!/usr/bin/env bash
# Makes the picture README shows: runs the demo as make run does (a code
# update from the local CDN, then demo/input.txt) and keeps its picture of a
# cascade in mid-fall as docs/demo-cascade.png.
#
#   scripts/demo-picture.sh [BIN_DIR]
set -euo pipefail
bin=${1:-build/dev}
scripts/run-demo.sh "$bin" build/demo-run --fast --strict --input demo/input.txt
cp build/demo-cascade.png docs/demo-cascade.png
echo "docs/demo-cascade.png: made by the demo run"
