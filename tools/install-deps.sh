#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any are missing.
set -euo pipefail

packages=(cmake make g++ pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev libinih-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang clang-format
          xvfb xauth xdotool x11-utils x11-xkb-utils openbox wmctrl imagemagick python3
          desktop-file-utils appstream groff-base
          emscripten chromium)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
