#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need, and the emoji artwork the
# content generator draws puzzle pictures from. Safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config ninja-build
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev
  librlottie-dev
  libcurl4-openssl-dev curl ca-certificates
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

# The Noto emoji set as SVG (Apache-2.0), pinned by version and checked against the registry's
# sha512 before anything is unpacked; the unpacked files keep their own sums for the next run.
# GAME_EMOJI_SVG_DIR in the build points here.
emoji_version=1.2.9
emoji_url="https://registry.npmjs.org/@iconify-json/noto/-/noto-${emoji_version}.tgz"
emoji_sha512="DQiuXENbun41ch+XPSV55H9FaWKpHTyz46YIKtSaKYD4fIDDzL1tR6H4np/T38jfrTAeI3rcKF0mqHYeZVAuaw=="
emoji_dir="/usr/local/share/picture-sayings/emoji-noto-${emoji_version}"
if ! (cd "$emoji_dir" 2>/dev/null && sha512sum --status -c SHA512SUMS 2>/dev/null); then
  if ! mkdir -p "$emoji_dir" 2>/dev/null || [ ! -w "$emoji_dir" ]; then
    echo "Missing the emoji set in $emoji_dir (run as root to install it)" >&2
    exit 1
  fi
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  curl -fsSL --retry 3 -o "$tmp/noto.tgz" "$emoji_url"
  want=$(printf '%s' "$emoji_sha512" | base64 -d | od -An -v -tx1 | tr -d ' \n')
  got=$(sha512sum "$tmp/noto.tgz" | cut -d' ' -f1)
  if [ "$got" != "$want" ]; then
    echo "The emoji set from $emoji_url fails its sha512 check" >&2
    exit 1
  fi
  tar -xzf "$tmp/noto.tgz" -C "$tmp" package/icons.json package/chars.json
  install -m 644 "$tmp/package/icons.json" "$tmp/package/chars.json" "$emoji_dir/"
  (cd "$emoji_dir" && sha512sum icons.json chars.json > SHA512SUMS)
fi
