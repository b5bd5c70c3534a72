#!/usr/bin/env bash
# scripts/screenshots.sh [folder] — starts the program under its own Xvfb (1920x1080x24, with a
# compositing manager so that the layered windows show their real edges) and saves a picture of
# each of its windows into docs/screenshots/ (or the folder given): the splash, the main window
# and the information window. Builds the release build of ./run.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/screenshots}")"
mkdir -p "$out"

scripts/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target orvo-divuvev orvo-screenshot
program="$PWD/build/bin/orvo-divuvev"
shoot="$PWD/build/bin/orvo-screenshot"

# The program writes its desktop links and data folder: keep them away from the real home.
scratch=$(mktemp -d)
export HOME="$scratch" XDG_DATA_HOME="$scratch/.local/share" XDG_CONFIG_HOME="$scratch/.config"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
source scripts/start-xvfb.sh
xsetroot -solid '#5a6e7d' 2>/dev/null || true
xcompmgr >/dev/null 2>&1 &
compositor=$!

"$program" &
pid=$!
cleanup() {
  kill "$pid" "$compositor" 2>/dev/null || true
  wait "$pid" "$compositor" 2>/dev/null || true
  rm -rf "$scratch"
  kill $_orvo_xvfb_pid 2>/dev/null || true
}
trap cleanup EXIT

# Waits until a visible window of the program has this title; prints its id.
wait_for_window() {
  for _i in $(seq 1 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "The program ended early." >&2
      return 1
    fi
    local id
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "No window \"$1\" appeared." >&2
  return 1
}

# Saves the window's rectangle with what lies around it cut away.
shoot_window() {
  local id=$1 file=$2
  eval "$(xdotool getwindowgeometry --shell "$id")"
  "$shoot" "$out/$file" "$X" "$Y" "$WIDTH" "$HEIGHT"
  echo "saved $out/$file (${WIDTH}x${HEIGHT})"
}

splash=$(wait_for_window fmSplah)
sleep 1.5 # a few animation frames
shoot_window "$splash" splash.png

main=$(wait_for_window "Orvo Divuvev ver 1.0b")
sleep 1
"$shoot" "$out/main-window.png"
echo "saved $out/main-window.png"

# The information window opens from the main window's information button (design position
# (272, 519), 29 x 28, on a 1920-wide work area unscaled).
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 286)) $((Y + 533)) click 1
info=$(wait_for_window fmInformation)
sleep 1
shoot_window "$info" information.png

# The tool bar, docked and expanded over the set-up background.
xdotool mousemove 960 700
sleep 0.5
toolbar=$(wait_for_window "Orvo Divuvev")
shoot_window "$toolbar" tool-bar.png

# Expanded and collapsed in overlay mode: the tool bar's own window test double-clicks the ball and
# keeps what the screen shows (it needs the test build, ./test.sh or build-asan).
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
tests="${ORVO_TEST_BUILD:-build-asan}/bin/toolbar_window_test"
if [ -x "$tests" ]; then
  ORVO_DOCS_SCREENSHOTS="$out" ASAN_OPTIONS=detect_leaks=0 "$tests" \
    --gtest_filter='ToolBarWindow.ADoubleClickOnTheBallLocksIntoTheBallAndAnotherUnlocks' >/dev/null
  echo "saved $out/tool-bar-expanded.png and $out/tool-bar-collapsed.png"
else
  echo "no $tests: build the tests for the collapsed tool bar's picture" >&2
fi
