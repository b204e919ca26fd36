#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing (python3 runs
# the asset generators and their check, which use its standard library only).
# As root it installs them; otherwise it prints the exact apt-get line to run and stops.
# Then it prepares the patched Box2D source (tools/fetch_box2d.sh; without the network the build
# falls back to the system libbox2d, with one line saying so).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libjemalloc-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  python3 patch xz-utils debian-archive-keyring
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exec "$(dirname "$0")/fetch_box2d.sh"
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$line
exec "$(dirname "$0")/fetch_box2d.sh"
