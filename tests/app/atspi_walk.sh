#!/usr/bin/env bash
# The AT-SPI walk of the main window (atspi_walk.py): on a virtual X display
# (xvfb-run) and a session bus of its own (dbus-run-session) with the AT-SPI
# bus, the program started with accessibility on.
#   tests/app/atspi_walk.sh [EXPRESSION]
# Needs the release build, python3-pyatspi and at-spi2-core
# (scripts/install-deps.sh brings them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [ "${1:-}" = "--on-bus" ]; then
  shift
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  settings="$(mktemp -d)"
  # A folder of its own for the settings, so that no settings file of the
  # user's is read or written.
  cp "$root/build/release/app/kurvana3" "$settings/"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$settings/kurvana3" &
  program=$!
  status=0
  /usr/bin/python3 "$here/atspi_walk.py" Kurvana3 "$@" || status=$?
  kill "$program" "$launcher" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  rm -rf "$settings"
  exit "$status"
fi

exec xvfb-run -a dbus-run-session -- "$0" --on-bus "$@"
