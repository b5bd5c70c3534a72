#!/usr/bin/env bash
# ./run.sh [project.cnt] — installs what is missing, builds a release build into build/ and starts
# the program. Without a display it runs under Xvfb, saves a screenshot to build/screenshot.png
# once the first window is up, and ends the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target orvo-divuvev orvo-screenshot
program="$PWD/build/bin/orvo-divuvev"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

echo "No display: starting the program under Xvfb (1920x1080x24)."
export QT_QPA_PLATFORM=xcb
source scripts/start-xvfb.sh
"$program" "$@" &
pid=$!
shot="$PWD/build/screenshot.png"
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
sleep "${ORVO_SCREENSHOT_DELAY:-1}"
"$PWD/build/bin/orvo-screenshot" "$shot"
echo "The program's main window is up; screenshot saved to $shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
