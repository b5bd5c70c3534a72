#!/bin/sh
# The picture core's and the project file's figures in one run, each a ratio to its baseline,
# with the machine's load beside every program's figures (the ratios come from alternated rounds,
# but a loaded machine still moves them):
#   bench_core        the hot pixel loops on one core against memcpy, per instruction set
#   bench_photo_page  a 24-megapixel camera JPEG, upright and turned, into its tile
#   bench_model       the project file at 12 and 45 megapixels: save, resave, load, memory, growth
# Usage: bench/core-figures.sh [BUILD_DIR] [bench_model sets...]   (default build-rel, and
# "realistic realistic45"). Builds what it runs; BUILD_DIR must be a Release build with
# ORVO_BUILD_BENCH on.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-rel}
[ $# -gt 0 ] && shift
sets=${*:-realistic realistic45}
case $build in /*) ;; *) build=$here/$build ;; esac
cmake --build "$build" --target bench_core bench_photo_page bench_model orvo-project >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
load() { echo "  [load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs]"; }
load; "$build/bin/bench_core"
load; QT_QPA_PLATFORM=offscreen "$build/bin/bench_photo_page"
# shellcheck disable=SC2086 # the sets are words
load; "$build/bin/bench_model" $sets 2>/dev/null
load
