#!/usr/bin/env bash
# run_on_screen.sh <WxHxD> <program> [args...]: runs the program under an Xvfb of its own with
# that screen, so a test can see a work area other than the one of the shared test display.
set -euo pipefail
export ORVO_XVFB_SCREEN="$1"
shift
source "$(dirname "$0")/../../scripts/start-xvfb.sh"
"$@"
