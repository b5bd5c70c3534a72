#!/usr/bin/env bash
# Runs the README's test command while the machine is kept busy: one spinning process per core
# and, alongside, a second suite (the tests without a display, run again and again from a scratch
# folder of their own). Fails when any test fails, in either suite; no test is run twice to pass.
#
#   tests/stress/busy-suite.sh              # the whole suite
#   tests/stress/busy-suite.sh -L gui       # arguments go to ctest, as with ./test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
build=build-asan

# Builds first, unloaded: the load is for the tests.
./test.sh -N >/dev/null

pids=()
second=
stop_load() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$second" ] || kill -- "-$second" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_load EXIT

cores=$(nproc)
for _ in $(seq "$cores"); do
  (while :; do :; done) &
  pids+=($!)
done

scratch=$(mktemp -d)
second_log="$scratch/second-suite.log"
second_suite() {
  local home="$scratch/home"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
         XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" \
         LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
         UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$top/tests/ubsan.supp"
  local names round=0 name program work
  mapfile -t names < <(cd "$top/$build" && ctest -N -LE gui | sed -n 's/^ *Test *#[0-9]*: *//p')
  while :; do
    round=$((round + 1))
    for name in "${names[@]}"; do
      program=$(find "$top/$build/bin" -type f -name "$name" -perm -u+x | head -n 1)
      [ -n "$program" ] || continue
      work="$scratch/work/$name"
      mkdir -p "$work"
      if ! (cd "$work" && "$program" >"$work/output.log" 2>&1); then
        echo "second suite, round $round: $name FAILED"
        tail -n 30 "$work/output.log"
      fi
    done
  done
}
# In a process group of its own, so that ending it ends the test program it is running too.
export top build scratch
setsid bash -c "$(declare -f second_suite); second_suite" >"$second_log" 2>&1 &
second=$!

echo "busy-suite: $cores spinning processes and a second suite alongside; load $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
./test.sh "$@" || status=$?
echo "busy-suite: load at the end $(cut -d' ' -f1-3 /proc/loadavg)"

stop_load
trap - EXIT
if grep -q FAILED "$second_log"; then
  cat "$second_log"
  status=1
fi
rm -rf "$scratch"
if [ "$status" -ne 0 ]; then
  echo "busy-suite: FAILED"
  exit "$status"
fi
echo "busy-suite: passed"
