#!/usr/bin/env bash
# make run: the demo build as a real code update. Publishes the demo's Lua
# sources and then a second version with the changes of demo/update to a
# local CDN folder, serves it with m3cdn on loopback, runs the demo build
# against it on a fresh data folder, and stops the server afterwards,
# whatever the outcome.
#
#   scripts/run-demo.sh [BIN_DIR] [WORK_DIR] [m3shell arguments...]
#
# The m3shell arguments (a limit, --input, --window, ...) default to
# --seconds 20.
set -euo pipefail

bin=${1:-build/dev}
work=${2:-build/demo-run}
shift $(( $# < 2 ? $# : 2 ))
limit=("$@")
[ ${#limit[@]} -eq 0 ] && limit=(--seconds 20)
demo=demo

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The CDN's versions: first the build's own copy, then one with the update.
cp -r "$demo/source" "$work/update-source"
cp -r "$demo/update/." "$work/update-source/"
"$bin/tools/m3pack" publish --build "$demo" --source "$demo/source" --cdn "$work/cdn" \
  --cdn-version demo-1
"$bin/tools/m3pack" publish --build "$demo" --source "$work/update-source" --cdn "$work/cdn" \
  --cdn-version demo-2
"$bin/tools/m3pack" verify --cdn "$work/cdn" --build "$demo"

# The server, on free loopback ports; stopped on every way out of this script.
"$bin/tools/m3cdn" --cdn "$work/cdn" --tls-dir "$work/tls" --api-port 0 --cdn-port 0 \
  > "$work/m3cdn.log" 2>&1 &
server=$!
stop_server() {
  kill "$server" 2> /dev/null || true
  wait "$server" 2> /dev/null || true
  echo "m3cdn stopped; its log: $work/m3cdn.log"
}
trap stop_server EXIT
trap 'exit 130' INT TERM
for _ in $(seq 100); do
  grep -q "CA file" "$work/m3cdn.log" 2> /dev/null && break
  kill -0 "$server" 2> /dev/null || { cat "$work/m3cdn.log"; exit 1; }
  sleep 0.1
done
grep -q "CA file" "$work/m3cdn.log" || { echo "m3cdn did not start"; cat "$work/m3cdn.log"; exit 1; }
api_port=$(sed -n 's/^m3cdn: api on .*:\([0-9]*\)$/\1/p' "$work/m3cdn.log")
cdn_port=$(sed -n 's/^m3cdn: objects on .*:\([0-9]*\)$/\1/p' "$work/m3cdn.log")
echo "m3cdn: catalogue API on 127.0.0.1:$api_port, objects on localhost:$cdn_port"

# The demo build, online: the test environment's endpoints on loopback.
mkdir -p "$work/build"
cp -r "$demo/entry.lua" "$demo/resources" "$demo/streaming" "$demo/assetpacks" "$work/build/"
sed -e "s|\"offlineMode\": true,|\"offlineMode\": false,\n  \"chinaTestClientApiHost\": \"127.0.0.1:$api_port\",\n  \"chinaTestCdnHost\": \"localhost:$cdn_port\",\n  \"caFile\": \"$work/tls/ca.pem\",|" \
  "$demo/config.json" > "$work/build/config.json"
grep -q '"offlineMode": false' "$work/build/config.json" || { echo "demo/config.json changed shape"; exit 1; }

"$bin/app/m3shell" --build "$work/build" --data "$work/data" "${limit[@]}"
