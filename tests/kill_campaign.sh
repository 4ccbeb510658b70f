#!/usr/bin/env bash
# The kill campaign: every writer of the program (a replacement through a
# named and through an anonymous temporary file, the function file, the
# picture, the settings and the recent list) killed with SIGKILL at random
# moments, each kill followed by a check of the file and of the temporary
# files the next write leaves. Prints one line of counts per writer and fails
# when any file was torn, any recent list never existed, or any temporary
# file of a dead writer outlived the next write.
#
# Usage: tests/kill_campaign.sh [kills per writer]   (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target recent_files_tests
KURVANA_KILLS="${1:-300}" QT_QPA_PLATFORM=offscreen \
  build/release/tests/app/recent_files_tests \
  --gtest_filter='KillCampaign.*' \
  | grep -E '^[A-Za-z]+: [0-9]+ kills|FAILED|PASSED|Failure|Expected|Which is|^  '
