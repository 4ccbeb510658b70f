#!/usr/bin/env bash
# Brings every Debian package the project needs to build, test, benchmark,
# fuzz and run. Non-interactive and idempotent: it installs only what is
# missing, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n qt6-svg-dev
  libgl-dev
  libjpeg-dev zlib1g-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang libclang-rt-14-dev
  xvfb xauth poppler-utils libjpeg-turbo-progs
  openbox xdotool x11-utils imagemagick
  python3-pyatspi at-spi2-core dbus-daemon
  fonts-dejavu-core
  dpkg-dev librsvg2-bin man-db lintian desktop-file-utils appstream mmdebstrap
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
