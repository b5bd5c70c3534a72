#!/usr/bin/env bash
# scripts/run-headless.sh PROGRAM SCREENSHOT [ARGS...] — run by ./run.sh inside xvfb-run: starts the
# program, waits until its main window is up, saves a screenshot of the screen and ends the program.
set -euo pipefail
program="$1"
shot="$2"
shift 2
export QT_QPA_PLATFORM=xcb
"$program" "$@" &
pid=$!
up=0
for _i in $(seq 1 300); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "The program ended before its first window was up." >&2
    exit 1
  fi
  # The splash comes first, for five seconds; the picture is taken of the main window after it.
  if xdotool search --all --onlyvisible --pid "$pid" --name '^Orvo Divuvev ver 1.0b$' >/dev/null 2>&1; then up=1; break; fi
  sleep 0.1
done
if [ $up -ne 1 ]; then
  kill "$pid" 2>/dev/null || true
  echo "The main window of the program did not appear within 30 seconds." >&2
  exit 1
fi
# The tool bar follows the main window's start timer.
for _i in $(seq 1 50); do
  xdotool search --all --onlyvisible --pid "$pid" --name '^Orvo Divuvev$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep "${ORVO_SCREENSHOT_DELAY:-1}"
"$(dirname "$program")/orvo-screenshot" "$shot"
echo "The program's main window is up; screenshot saved to $shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
