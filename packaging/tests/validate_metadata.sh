#!/usr/bin/env bash
# validate_metadata.sh desktop FILE | appstream FILE
#
# Checks a desktop entry with desktop-file-validate, or an AppStream
# metadata file with appstreamcli (offline). Any error, warning or hint
# fails. Exits 77 (skipped) where the validator is missing.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 desktop|appstream FILE" >&2
  exit 2
fi
kind=$1
file=$2
case "$kind" in
  desktop) validator=desktop-file-validate ;;
  appstream) validator=appstreamcli ;;
  *)
    echo "$0: unknown kind $kind" >&2
    exit 2
    ;;
esac
if ! command -v "$validator" >/dev/null; then
  echo "SKIPPED: $validator is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

if [ "$kind" = desktop ]; then
  # desktop-file-validate prints nothing for a clean entry and exits
  # non-zero only on errors: its warnings and hints count here too.
  report=$(desktop-file-validate "$file" 2>&1) || {
    echo "$report"
    exit 1
  }
  if [ -n "$report" ]; then
    echo "$report"
    exit 1
  fi
  echo "$file: valid"
else
  appstreamcli validate --no-net --pedantic --explain "$file"
fi
