#!/usr/bin/env bash
# Builds the Debian package of the release build and prints its path:
#   scripts/package.sh        ->  build/release/kurvana3_<version>_<arch>.deb
# Install it with: sudo apt install ./build/release/kurvana3_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset package >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
package="build/release/kurvana3_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$package" ]; then
  echo "$0: no package $package" >&2
  exit 1
fi
echo "$package"
