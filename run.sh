#!/usr/bin/env bash
# ./run.sh [project.cnt] — installs what is missing, builds a release build into build/ and starts
# the program. Without a display it runs under xvfb-run, saves a screenshot to build/screenshot.png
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

echo "No display: starting the program under xvfb-run (1920x1080x24)."
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp +extension RECORD" \
  scripts/run-headless.sh "$program" "$PWD/build/screenshot.png" "$@"
