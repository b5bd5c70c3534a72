#!/usr/bin/env bash
# run_on_screen.sh [--wm] <WxHxD> <program> [args...]: runs the program under an Xvfb of its own
# with that screen (and, with --wm, the openbox window manager), so a test can meet a work area
# other than the shared test display's, or a window manager that moves and stacks windows.
set -euo pipefail
wm=0
if [ "${1:-}" = "--wm" ]; then
  wm=1
  shift
fi
export ORVO_XVFB_SCREEN="$1"
shift
source "$(dirname "$0")/../../scripts/start-xvfb.sh"
if [ "$wm" = 1 ]; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  trap 'kill $wm_pid 2>/dev/null || true; kill $_orvo_xvfb_pid 2>/dev/null || true' EXIT
  source "$(dirname "$0")/../../scripts/wait-for-window-manager.sh"
  if ! orvo_wait_for_window_manager; then
    echo "openbox did not take over the screen within 30 s" >&2
    exit 1
  fi
fi
"$@"
