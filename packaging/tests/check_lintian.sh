#!/usr/bin/env bash
# check_lintian.sh PACKAGE_DIR
#
# Runs lintian on the package that check_package.sh built into PACKAGE_DIR
# and fails on any error it reports; its warnings and notes are printed for
# the reader. Exits 77 (skipped) where lintian is missing.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PACKAGE_DIR" >&2
  exit 2
fi
if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
shopt -s nullglob
packages=("$1"/kurvana3_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "FAIL: expected one package in $1, found ${#packages[@]}"
  exit 1
fi
lintian --fail-on error --display-info --tag-display-limit 0 "${packages[0]}"
echo "lintian: no error"
