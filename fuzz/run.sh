#!/usr/bin/env bash
# Builds every libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs each one for the given number of seconds (default 20) on its seed corpus
# fuzz/<folder>/corpus. Fails on any crash, leak, timeout or sanitizer report.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     e.g. fuzz/run.sh 1800 fuzz_project_loader
#   FUZZ_JOBS=4 fuzz/run.sh 1800          four fuzzing processes per target
#   FUZZ_BUILD=build-fuzz-long ...         another build folder (for a long run beside work)
#
# A file fuzz/<folder>/options adds libFuzzer options of that target, one a line; a file
# fuzz/<folder>/library-inputs adds seeds and a dictionary from the instrumented libraries' sources.
# New inputs found go to build-fuzz/corpus/<folder>/ (the seeds in the tree are left alone);
# a failing input is written to build-fuzz/findings/<folder>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
jobs="${FUZZ_JOBS:-1}"
build="${FUZZ_BUILD:-build-fuzz}"
san="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"

# zlib, libpng and libjpeg-turbo built with the same instrumentation (instrumented-libraries.sh),
# linked statically in place of the system's; where they cannot be had, the system's are found
# again.
mapfile -t libraries < <(fuzz/instrumented-libraries.sh "$build")
if [ "${#libraries[@]}" -gt 0 ]; then
  echo "== instrumented zlib, libpng and libjpeg-turbo from $build/instrumented"
else
  echo "== system zlib, libpng and libjpeg-turbo (not instrumented)"
  for name in ZLIB_LIBRARY ZLIB_LIBRARY_RELEASE ZLIB_INCLUDE_DIR PNG_LIBRARY PNG_LIBRARY_RELEASE PNG_PNG_INCLUDE_DIR \
    JPEG_LIBRARY JPEG_LIBRARY_RELEASE JPEG_INCLUDE_DIR; do
    libraries+=("-U$name")
  done
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVO_FUZZ=ON -DORVO_SANITIZE=OFF -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" "${libraries[@]}" >/dev/null

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | grep -v '_autogen' | sort -u)
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz/run.sh: no fuzz targets found" >&2
  exit 1
fi
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

status=0
for target in "${targets[@]}"; do
  folder="${target#fuzz_}"
  seeds="fuzz/$folder/corpus"
  corpus="$build/corpus/$folder"
  findings="$build/findings/$folder"
  mkdir -p "$corpus" "$findings"
  [ -d "$seeds" ] || { echo "fuzz/run.sh: $target has no seed corpus $seeds" >&2; status=1; continue; }
  echo "== $target: ${seconds}s, $jobs job(s)"
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then
    args+=(-fork="$jobs")
  fi
  # A target's own libFuzzer options (such as -max_len for seeds of realistic size), one a line.
  if [ -f "fuzz/$folder/options" ]; then
    mapfile -t own < "fuzz/$folder/options"
    args+=("${own[@]}")
  fi
  # Test files and a dictionary from the library's own source (fuzz/<folder>/library-inputs:
  # "seeds GLOB" or "dict GLOB", relative to the unpacked sources), where they were fetched.
  more_seeds=()
  if [ "${#libraries[@]}" -gt 0 ] && [ -f "fuzz/$folder/library-inputs" ]; then
    more_seeds=("$build/library-seeds/$folder")
    rm -rf "${more_seeds[0]}" && mkdir -p "${more_seeds[0]}"
    while read -r kind pattern; do
      for file in "$build"/instrumented/src/$pattern; do
        [ -f "$file" ] || continue
        case "$kind" in
          seeds) cp "$file" "${more_seeds[0]}/" ;;
          dict) args+=(-dict="$file") ;;
        esac
      done
    done < <(grep -v -e '^#' -e '^[[:space:]]*$' "fuzz/$folder/library-inputs")
  fi
  if ! "$build/bin/$target" "${args[@]}" "$corpus" "$seeds" "${more_seeds[@]}"; then
    echo "fuzz/run.sh: $target found a problem; the input is in $findings/" >&2
    status=1
  fi
done
exit "$status"
