#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need. Safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config ninja-build
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev
  librlottie-dev
  libcurl4-openssl-dev
  libpugixml-dev nlohmann-json3-dev
  libssl-dev uuid-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql zlib1g-dev
  fonts-beteckna fonts-bebas-neue fonts-noto-color-emoji fonts-dejavu-core
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
