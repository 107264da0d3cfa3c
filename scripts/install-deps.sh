#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Runs as root, or through sudo otherwise. Quick when everything is present.
set -euo pipefail

packages=(
  g++ make cmake pkg-config clang-format lld
  liblua5.4-dev lua-socket
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  nlohmann-json3-dev libre2-dev libutf8proc-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  zlib1g-dev libzip-dev libpng-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core nginx-light
  libsdl2-dev xvfb libx11-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
