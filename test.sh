#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# the whole test suite (GUI tests under an Xvfb of its own).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh

build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# The tests never touch the real user's home, desktop or settings.
home="$PWD/$build/test-home"
rm -rf "$home" && mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# No strict_string_checks: libxkbcommon (under every Qt xcb window) strndup()s buffers that are
# not NUL-terminated, which is legal and would abort every GUI test at start.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp"

source scripts/start-xvfb.sh
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
