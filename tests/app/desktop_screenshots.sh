#!/usr/bin/env bash
# Pictures of the window on a desktop: a virtual X display (xvfb-run) with the
# openbox window manager, the window driven by the real pointer and keyboard.
#   tests/app/desktop_screenshots.sh <folder> [WIDTHxHEIGHT]
# Needs the release build (./test.sh or cmake --build --preset release).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [ "${1:-}" = "--on-display" ]; then
  folder="$2"
  openbox &
  manager=$!
  sleep 1
  status=0
  "$root/build/release/tests/app/app_desktop_screenshot" "$folder" || status=$?
  kill "$manager"
  exit "$status"
fi

if [ $# -lt 1 ]; then
  echo "usage: $0 <folder> [WIDTHxHEIGHT]" >&2
  exit 2
fi
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
screen="${2:-1280x1024}"
exec xvfb-run -a -s "-screen 0 ${screen}x24" "$0" --on-display "$folder"
