#!/usr/bin/env bash
# soak.sh [--minutes N | --seconds N] [--seed N] [--build DIR] [--out DIR] [--wm]
#
# Runs the real program (the AddressSanitizer build) under an Xvfb of its own and plays a user at
# it for the given time (default 30 minutes): random, seeded actions through XTEST (xdotool) —
# clicks on the tool bar's buttons at their design places and on the pages' controls, drags and
# double-clicks on the surface, the keys A, R, Space and the arrows, the wheel, New, Load and Save
# with answers typed into the real file dialogs, snapshots, lock and unlock by double-clicking the
# ball, Minimize and back. Every dialog that opens is answered as a user would. There is no window
# manager, as in the test suite; --wm runs openbox on the Xvfb. Minimize is played only then: it
# asks the window manager to iconify, and without one nothing can bring the windows back, so the
# program would go on believing itself minimised while it is on the screen.
#
# Counted apart, so that a miss shows: the double-clicks on the ball in overlay mode (quick ones
# and ones at a hand's pace) and the locks and unlocks they got; those in set-up mode, where the
# ball does not lock (told by the Information button, shown in set-up mode only); the
# clicks on Take Screen Snapshot and the snapshot files written. And the clicks made while the
# program takes the fresh desktop capture of an activation: another program's window (xev) takes
# the focus, the main window is activated again and Take Screen Snapshot is clicked 0, 100 or
# 300 ms later, while the program's windows are off the screen; a click that writes no snapshot
# file reached no window of ours and is counted lost (the run fails with any lost).
#
# At the end it checks that the program is still alive, that no sanitizer wrote a report, that
# the last project saved passes `orvo-project check`, that the memory the program holds grew by
# less than 10 % after the first minute (the heap in use under the sanitizer, RSS in a build
# without it; both are shown), and that the tool bar's Close then ends the
# program (a click it misses is tried again, up to three). Every figure is printed as a "soak:"
# line; the exit code is 1 when any check fails. The same seed plays the same actions (the
# program's timing still differs from run to run).
#
# Not touched on purpose: Close (it ends the program; the soak closes it once at the end), Help
# and the information window's links (they start other programs).
set -uo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
seconds=1800
seed=$(( $(date +%s) % 32768 ))
build="$repo/build-asan"
out=""
wm=0
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) seconds=$(( $2 * 60 )); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --out) out=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    -h|--help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
out=${out:-$build/soak}
program="$build/bin/orvo-divuvev"
project_tool="$build/bin/orvo-project"
screenshot_tool="$build/bin/orvo-screenshot"
for needed in "$program" "$project_tool" "$screenshot_tool"; do
  [ -x "$needed" ] || { echo "soak: $needed is missing: build first (./test.sh builds $build)" >&2; exit 2; }
done
for tool in xdotool Xvfb; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (scripts/packages.txt)" >&2; exit 2; }
done

rm -rf "$out"
mkdir -p "$out/home/runtime" "$out/work" "$out/projects" "$out/inputs" "$out/sanitizer"
chmod 700 "$out/home/runtime"
out=$(cd "$out" && pwd)
log="$out/actions.log"
: >"$log"

# The program never touches the real user's home, desktop or settings.
export HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share" XDG_CONFIG_HOME="$out/home/.config" \
       XDG_CACHE_HOME="$out/home/.cache" XDG_RUNTIME_DIR="$out/home/runtime"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# The suite's sanitizer settings; every report goes into a file of its own under sanitizer/. The
# quarantine of freed memory (where use after free is caught) is 64 MB instead of 256: the program
# frees that much within its first minute, so the memory check afterwards measures the program and
# not the quarantine filling up.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:quarantine_size_mb=64:log_path=$out/sanitizer/asan"
export LSAN_OPTIONS="suppressions=$repo/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$repo/tests/ubsan.supp:log_path=$out/sanitizer/ubsan"

# What the file dialogs are answered with: the test photos, a few odd PNGs, and a file that is no
# project (its load must fail with a message, nothing else).
photos=("$repo"/tests/data/photos/*.jpg)
pngs=()
for name in basn6a08 basn2c16 basi3p02 s01n3p01 tbrn2c08 f99n0g04; do
  [ -f "$repo/tests/data/png/pngsuite/$name.png" ] && pngs+=("$repo/tests/data/png/pngsuite/$name.png")
done
cp "${photos[0]}" "$out/inputs/not-a-project.cnt"
names=("Smith" "Ion Popescu" "Zoe Muller" "a/b" ".." "New Patient" "O'Neil")

RANDOM=$seed

note() { echo "$(date -u +%H:%M:%S) $*" >>"$log"; }

ORVO_XVFB_SCREEN=1920x1080x24
export ORVO_XVFB_SCREEN
source "$repo/scripts/start-xvfb.sh"
pid=""
wm_pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "${other_pid:-}" ] && kill "$other_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  kill "$_orvo_xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ $wm = 1 ]; then
  command -v openbox >/dev/null || { echo "soak: openbox is missing (scripts/packages.txt)" >&2; exit 2; }
  openbox --config-file /dev/null >/dev/null 2>&1 &
  wm_pid=$!
  source "$repo/scripts/wait-for-window-manager.sh"
  orvo_wait_for_window_manager || { echo "soak: openbox did not take over the screen" >&2; exit 2; }
fi

# Another program's window, started before ours so that it lies beneath them: the activations
# take the focus to it and back. It reports the clicks it gets.
other_pid=""
other_id=""
if command -v xev >/dev/null; then
  xev -geometry 240x160+1660+880 -event button >"$out/other-window.out" 2>&1 &
  other_pid=$!
  for _i in $(seq 1 50); do
    other_id=$(xdotool search --onlyvisible --name '^Event Tester$' 2>/dev/null | head -n1)
    [ -n "$other_id" ] && break
    sleep 0.2
  done
fi
[ -n "$other_id" ] || echo "soak: note: no other window (xev, x11-utils): no clicks during activation captures"

cd "$out/work"
"$program" >"$out/program.out" 2>&1 &
pid=$!

alive() { kill -0 "$pid" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
# Under AddressSanitizer the resident memory says little about the program: the sanitizer keeps
# what is freed in its quarantine and in its allocator's size classes, never joined up again, and
# every thread's stack frames that might be returned to grow a stack of their own beside it; in a
# long run that alone adds a third. There the check is on the heap the program holds, as the
# sanitizer's allocator counts it (read by attaching gdb for a moment); the resident memory is
# still shown. A build without the sanitizer is checked on its resident memory.
sanitized=0
ldd "$program" 2>/dev/null | grep -q 'libasan' && sanitized=1
heap_in_use_kb() {
  local bytes
  bytes=$(timeout 60 gdb -p "$pid" -batch -nx \
    -ex 'printf "heap-in-use %lu\n", (unsigned long) __sanitizer_get_current_allocated_bytes()' 2>/dev/null |
    awk '$1 == "heap-in-use" { print $2 }')
  [ -n "$bytes" ] && echo $(( bytes / 1024 ))
}

# The program's visible top-level windows: "id WxH+X+Y name" a line.
windows() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null); do
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
    local X Y WIDTH HEIGHT
    eval "$(echo "$geometry" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$id ${WIDTH}x${HEIGHT}+$X+$Y $(xdotool getwindowname "$id" 2>/dev/null)"
  done
}
main_title="Orvo Divuvev ver 1.0b"
is_tool_bar() { # line of windows()
  local size=${1#* }; size=${size%%+*}
  [ "${1#* * }" = "Orvo Divuvev" ] && { [ "$size" = 178x975 ] || [ "$size" = 110x110 ]; }
}
# The program's other windows: its dialogs and message boxes.
dialogs() {
  local line
  while read -r line; do
    [ -z "$line" ] && continue
    [ "${line#* * }" = "$main_title" ] && continue
    is_tool_bar "$line" && continue
    echo "$line"
  done <<<"$(windows)"
}
main_id=""
tb_x=0 tb_y=0 tb_w=0 tb_h=0
# Finds the main window and the tool bar; fills main_id and tb_*; false when the tool bar is
# not on the screen.
locate() {
  local line found=1
  main_id=""
  while read -r line; do
    [ -z "$line" ] && continue
    if [ "${line#* * }" = "$main_title" ]; then
      main_id=${line%% *}
    elif is_tool_bar "$line"; then
      local geometry=${line#* }; geometry=${geometry%% *}
      tb_w=${geometry%%x*}; geometry=${geometry#*x}
      tb_h=${geometry%%+*}; geometry=${geometry#*+}
      tb_x=${geometry%%+*}; tb_y=${geometry#*+}
      found=0
    fi
  done <<<"$(windows)"
  return $found
}

# ---- answering dialogs --------------------------------------------------------------------------
declare -A count
bump() { count[$1]=$(( ${count[$1]:-0} + 1 )); }
saves_done=0
last_saved=""
baseline_taken=0

dialog_open() { windows | awk -v id="$1" '$1 == id { found = 1 } END { exit !found }'; }

# Types a path into a Qt file dialog's file name field and accepts it; true when it closed. A
# question over it (the file exists: replace it?) is answered Yes.
answer_file_dialog() {
  local id=$1 path=$2 i other
  xdotool windowfocus --sync "$id" 2>/dev/null
  sleep 0.2
  xdotool key --clearmodifiers ctrl+a 2>/dev/null
  xdotool type --delay 4 "$path" 2>/dev/null
  sleep 0.3
  for i in 1 2 3; do
    xdotool windowfocus --sync "$id" key Return 2>/dev/null
    sleep 1
    dialog_open "$id" || return 0
    other=$(dialogs | awk -v id="$id" '$1 != id { print $1; exit }')
    if [ -n "$other" ]; then
      note "question over the file dialog: yes"; bump replace_yes
      xdotool windowfocus --sync "$other" key y 2>/dev/null
      sleep 1
      dialog_open "$other" && xdotool windowfocus --sync "$other" key Return 2>/dev/null && sleep 0.5
      dialog_open "$id" || return 0
    fi
  done
  return 1
}

escape_dialog() {
  local id=$1 i
  for i in 1 2 3 4; do
    xdotool windowfocus --sync "$id" key Escape 2>/dev/null
    sleep 0.6
    dialog_open "$id" || return 0
  done
  return 1
}

save_index=0
answer_dialogs() {
  local rounds=0 line id name
  while [ $rounds -lt 12 ]; do
    local pending
    pending=$(dialogs | head -n1)
    [ -z "$pending" ] && return 0
    id=${pending%% *}
    name=${pending#* * }
    rounds=$(( rounds + 1 ))
    case "$name" in
      "Select Orvo Divuvev Project")
        bump dialog_open_project
        local choice; choice=$(( RANDOM % (10) ))
        if [ "$choice" -lt 2 ] || [ -z "$last_saved" ] && [ "$choice" -lt 5 ]; then
          note "open dialog: cancel"; escape_dialog "$id"
        elif [ "$choice" -lt 3 ]; then
          note "open dialog: not-a-project.cnt"; bump load_bad
          answer_file_dialog "$id" "$out/inputs/not-a-project.cnt" || escape_dialog "$id"
        else
          local files=("$out"/projects/*.cnt)
          local file=${files[$(( RANDOM % (${#files[@]}) ))]}
          [ -f "$file" ] || file="$out/inputs/not-a-project.cnt"
          note "open dialog: $file"; bump load_project
          answer_file_dialog "$id" "$file" || escape_dialog "$id"
        fi ;;
      "Save Orvo Divuvev Project")
        bump dialog_save_project
        if [ "$(( RANDOM % (8) ))" -eq 0 ]; then
          note "save dialog: cancel"; escape_dialog "$id"
        else
          local file="$out/projects/soak-$(( save_index % 4 )).cnt"
          save_index=$(( save_index + 1 ))
          local before=""
          [ -f "$file" ] && before=$(stat -c %Y.%s "$file")
          note "save dialog: $file"
          if answer_file_dialog "$id" "$file"; then
            # The file is written at once; a project equal to the file's content is not written
            # again, so an unchanged file still counts as the last saved one.
            local i
            for i in $(seq 1 10); do
              [ -f "$file" ] && [ "$(stat -c %Y.%s "$file")" != "$before" ] && break
              sleep 0.3
            done
            if [ -f "$file" ]; then
              last_saved=$file; saves_done=$(( saves_done + 1 ))
              [ "$(stat -c %Y.%s "$file")" != "$before" ] && bump files_written
            fi
          else
            escape_dialog "$id"
          fi
        fi ;;
      "Select corresponding Orvo Image")
        bump dialog_image
        local choice file; choice=$(( RANDOM % (10) ))
        if [ "$choice" -eq 0 ]; then
          note "image dialog: cancel"; escape_dialog "$id"; continue
        elif [ "$choice" -lt 3 ] && [ ${#pngs[@]} -gt 0 ]; then
          file=${pngs[$(( RANDOM % (${#pngs[@]}) ))]}
        else
          file=${photos[$(( RANDOM % (${#photos[@]}) ))]}
        fi
        note "image dialog: $file"
        answer_file_dialog "$id" "$file" || escape_dialog "$id" ;;
      *)
        # A message or a question: the default button, or Escape.
        bump "message"
        note "message \"$name\" ${pending#* }"
        if [ "$(( RANDOM % (3) ))" -eq 0 ]; then
          xdotool windowfocus --sync "$id" key Escape 2>/dev/null
        else
          xdotool windowfocus --sync "$id" key Return 2>/dev/null
        fi
        sleep 0.6 ;;
    esac
  done
  bump dialog_stuck
  note "a dialog did not close: $(windows | tr '\n' ';')"
  return 1
}

# ---- the actions ---------------------------------------------------------------------------------
# Tool bar controls, design places (x y w h) on the expanded panel. Close is left out on purpose.
declare -A control=(
  [btnLoad]="89 169 39 38" [btnSave]="58 209 38 37" [btnNew]="30 169 38 38" [btnColor]="25 807 34 33"
  [btnAnnotation]="60 841 33 32" [btnPrint]="24 276 47 47" [btnMinimize]="94 7 24 24"
  [btnFrontal]="8 343 70 70" [btnProfile]="71 387 70 70" [btnOcclusal]="9 440 70 70"
  [btn12Hour]="71 484 70 70" [btnShowPrint]="84 276 47 47" [btnBack]="24 559 47 47"
  [btnNext]="84 559 47 47" [btnUnGroup]="27 706 56 56" [btnGroup]="78 758 56 56"
  [slider]="8 639 132 13" [slideThickness]="9 678 132 13" [btnClose]="119 7 24 24"
)
# The buttons most clicks go to, so that the wizard gets somewhere.
buttons=(btnNext btnNext btnNext btnBack btnFrontal btnProfile btnOcclusal btn12Hour btnColor
         btnAnnotation btnShowPrint btnUnGroup btnGroup slider slider slideThickness slideThickness
         btnNext btnBack)

click_at() { xdotool mousemove "$1" "$2" click 1 2>/dev/null; }

# True when the control was clicked.
click_control() { # name
  locate || return 1
  if [ "$tb_w" != 178 ]; then
    # Collapsed: only Minimize is offered (Close is left out).
    [ "$1" = btnMinimize ] || return 1
    click_at $(( tb_x + 40 )) $(( tb_y + 24 ))
    note "click $1 on the ball"
    return 0
  fi
  local x y w h
  read -r x y w h <<<"${control[$1]}"
  local px=$(( tb_x + x + 2 + $(( RANDOM % ($(( w > 4 ? w - 4 : 1 ))) )) ))
  local py=$(( tb_y + y + 2 + $(( RANDOM % ($(( h > 4 ? h - 4 : 1 ))) )) ))
  click_at "$px" "$py"
  note "click $1 at $px,$py"
}

# A random point (sx, sy) on the screen outside the tool bar and away from Help and Information.
surface_point() {
  local x y
  while :; do
    x=$(( $(( RANDOM % (1900) )) + 10 )); y=$(( $(( RANDOM % (1060) )) + 10 ))
    if [ "$tb_w" -gt 0 ] && [ $x -ge $(( tb_x - 5 )) ] && [ $x -le $(( tb_x + tb_w + 5 )) ] &&
       [ $y -ge $(( tb_y - 5 )) ] && [ $y -le $(( tb_y + tb_h + 5 )) ]; then continue; fi
    if [ $x -ge 260 ] && [ $x -le 315 ] && [ $y -ge 505 ] && [ $y -le 590 ]; then continue; fi
    sx=$x; sy=$y; return
  done
}

# The pages are centred in the main window; their controls at their design places.
patient_page_click() {
  local ox=$(( (1920 - 970) / 2 )) oy=$(( (1080 - 620) / 2 )) kind; kind=$(( RANDOM % (10) ))
  if [ "$kind" -lt 5 ]; then # a tooth LED or picture, upper or lower row
    local column row; column=$(( RANDOM % (10) )); row=$(( RANDOM % (2) ))
    local xs=(292 329 366 404 441 478 516 553 590 628)
    local y=$(( row == 0 ? 295 : 330 ))
    [ "$(( RANDOM % (2) ))" -eq 0 ] && y=$(( row == 0 ? 255 : 380 ))
    click_at $(( ox + ${xs[$column]} + 12 )) $(( oy + y + 12 ))
    note "patient page: tooth column $column row $row"
  elif [ "$kind" -lt 8 ]; then # a view LED
    local ys=(215 248 279 310)
    click_at $(( ox + 748 )) $(( oy + ${ys[$(( RANDOM % (4) ))]} + 12 ))
    note "patient page: view"
  else # the name
    local name=${names[$(( RANDOM % (${#names[@]}) ))]}
    click_at $(( ox + 120 )) $(( oy + 225 ))
    xdotool key --clearmodifiers ctrl+a 2>/dev/null
    xdotool type --delay 4 "$name" 2>/dev/null
    note "patient page: name $name"
  fi
}

photo_page_click() {
  local ox=$(( (1920 - 1141) / 2 )) oy=$(( (1080 - 679) / 2 ))
  local views=("173 23" "736 23" "173 365" "736 365") drawings=(48 173 298 424 606 736 866 996)
  local view; view=$(( RANDOM % (4) ))
  local vx vy; read -r vx vy <<<"${views[$view]}"
  if [ "$(( RANDOM % (2) ))" -eq 0 ]; then
    click_at $(( ox + vx + 116 )) $(( oy + vy + 56 ))
    note "photo page: photo of view $view"
  else
    local d=$(( (view % 2) * 4 + $(( RANDOM % (4) )) ))
    click_at $(( ox + ${drawings[$d]} + 52 )) $(( oy + vy + 144 + 36 ))
    note "photo page: drawing $d of view $view"
  fi
}

surface_drag() {
  local x1 y1 x2 y2 button=1
  surface_point; x1=$sx; y1=$sy
  x2=$(( x1 + $(( RANDOM % (400) )) - 200 )); y2=$(( y1 + $(( RANDOM % (300) )) - 150 ))
  [ $x2 -lt 5 ] && x2=5; [ $y2 -lt 5 ] && y2=5; [ $x2 -gt 1915 ] && x2=1915; [ $y2 -gt 1075 ] && y2=1075
  [ "$(( RANDOM % (6) ))" -eq 0 ] && button=3
  xdotool mousemove "$x1" "$y1" mousedown $button mousemove $(( (x1 + x2) / 2 )) $(( (y1 + y2) / 2 )) \
    sleep 0.05 mousemove "$x2" "$y2" sleep 0.05 mouseup $button 2>/dev/null
  note "drag button $button $x1,$y1 -> $x2,$y2"
}

keys=(a r space Left Right Up Down shift+Left shift+Right shift+Up shift+Down Left Right Up Down)
press_key() {
  local key=${keys[$(( RANDOM % (${#keys[@]}) ))]}
  [ -n "$main_id" ] && xdotool windowfocus --sync "$main_id" 2>/dev/null
  xdotool key "$key" 2>/dev/null
  note "key $key"
}

wheel() {
  local x y; surface_point; x=$sx; y=$sy
  local button=$(( 4 + $(( RANDOM % (2) )) )) n=$(( 1 + $(( RANDOM % (3) )) ))
  xdotool mousemove "$x" "$y" click --repeat $n --delay 40 $button 2>/dev/null
  note "wheel $button x$n at $x,$y"
}

surface_double_click() {
  local x y; surface_point; x=$sx; y=$sy
  xdotool mousemove "$x" "$y" click --repeat 2 --delay 40 1 2>/dev/null
  note "double-click $x,$y"
}

# The middle of the main window's Information button, shown in set-up mode only (its round edge
# shows the background, which differs between the set-up screens); as it looks right after the
# start, in set-up mode.
setup_buttons() { "$screenshot_tool" "$1" 282 529 9 9 >/dev/null 2>&1; }
setup_buttons_look=""
in_setup_mode() {
  [ -n "$setup_buttons_look" ] && setup_buttons "$out/buttons-now.png" &&
    [ "$(md5sum <"$out/buttons-now.png")" = "$setup_buttons_look" ]
}

# True when a window of the program has the keyboard focus: the program is active.
program_active() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xdotool search --all --pid "$pid" --name '.' 2>/dev/null | grep -qx "$focus"
}

# Most double-clicks come quickly (12 ms apart); one in four at a hand's pace (120 ms), counted
# apart. Two kinds of tries cannot change the ball by design and are counted apart again: those in
# set-up mode, where the ball does not lock; and, unlocked in overlay mode, those at a hand's pace
# while the program is not active: the first click activates it, the fresh desktop capture that
# follows hides the windows for 400 ms, and the second click misses the ball.
lock_toggle() {
  locate || return 1
  local before=$tb_w x y pace=quick gap=12
  [ -z "${1:-}" ] && [ $(( RANDOM % 4 )) -eq 0 ] && { pace=hand; gap=120; }
  if [ "$tb_w" = 178 ]; then
    if in_setup_mode; then pace=setup_mode
    elif [ $pace = hand ] && ! program_active; then pace=hand_inactive
    fi
  fi
  if [ "$tb_w" = 178 ]; then x=$(( tb_x + 73 )); y=$(( tb_y + 97 )); else x=$(( tb_x + 55 )); y=$(( tb_y + 60 )); fi
  xdotool mousemove "$x" "$y" sleep 0.05 click --repeat 2 --delay $gap 1 2>/dev/null
  bump "lock_tries_$pace"
  # Where the ball is to change, until it has (a loaded machine takes its time); where it is not,
  # the time it would have taken.
  local i tries=50
  case $pace in setup_mode|hand_inactive) tries=4 ;; esac
  for i in $(seq 1 $tries); do
    sleep 0.2
    locate && [ "$tb_w" != "$before" ] && break
  done
  if locate && [ "$tb_w" != "$before" ]; then
    bump "lock_changes_$pace"
    if [ "$tb_w" = 110 ]; then bump locks; else bump unlocks; fi
  fi
  note "double-click ($pace) on the ball ($before -> $tb_w)"
}

# The program is minimised: bring it back as a user would from the task bar.
restore_windows() {
  local id
  id=$(xdotool search --all --pid "$pid" --name "^$main_title\$" 2>/dev/null | head -n1)
  [ -z "$id" ] && return
  if [ $wm = 1 ]; then
    xdotool windowactivate "$id" 2>/dev/null
  else
    xdotool windowmap "$id" 2>/dev/null
  fi
}

# Not while a dialog is up (one that opened late after the last action): it is modal, and the
# tool bar rightly takes no click then.
snapshot() { [ -z "$(dialogs)" ] && click_control btnPrint && bump snapshot_clicks; }

snapshot_files() { find "$XDG_DATA_HOME" -name '_ScreenShot_*.jpg' 2>/dev/null | wc -l; }
presses_beneath() { grep -c '^ButtonPress event' "$out/other-window.out" 2>/dev/null; }

# The focus goes to the other window for a while (the program is told it is inactive, and the
# last capture is long enough ago to count as another activation), then back to the main window
# as a window manager gives it; $1 ms after that, a click on Take Screen Snapshot, while the
# program has its windows off the screen for the fresh capture. The click is lost when no
# snapshot file comes of it.
activation_delays=(0 100 300)
activation_click() {
  [ -n "$other_id" ] && [ -z "$(dialogs)" ] && locate && [ "$tb_w" = 178 ] && [ -n "$main_id" ] || return 1
  local after=$1 files beneath x y w h i
  read -r x y w h <<<"${control[btnPrint]}"
  x=$(( tb_x + x + w / 2 )); y=$(( tb_y + y + h / 2 ))
  files=$(snapshot_files); beneath=$(presses_beneath)
  if [ $wm = 1 ]; then xdotool windowactivate --sync "$other_id" 2>/dev/null; else xdotool windowfocus --sync "$other_id" 2>/dev/null; fi
  sleep 0.9
  xdotool mousemove "$x" "$y" 2>/dev/null
  if [ $wm = 1 ]; then xdotool windowactivate "$main_id" 2>/dev/null; else xdotool windowfocus "$main_id" 2>/dev/null; fi
  [ "$after" -gt 0 ] && sleep "$(printf '0.%03d' "$after")"
  xdotool click 1 2>/dev/null
  bump activation_clicks; bump snapshot_clicks
  for i in $(seq 1 50); do
    [ "$(snapshot_files)" -gt "$files" ] && break
    sleep 0.2
  done
  if [ "$(snapshot_files)" -gt "$files" ]; then
    note "click on Take Screen Snapshot $after ms after an activation: snapshot written"
  else
    bump activation_clicks_lost
    [ "$(presses_beneath)" -gt "$beneath" ] && bump activation_clicks_beneath
    note "click on Take Screen Snapshot $after ms after an activation: LOST (no snapshot file)"
  fi
}

# Marks a tooth on the calibration picture and goes on with Next: the way into overlay mode.
mark_tooth() {
  local x=$(( 600 + RANDOM % 500 )) y=$(( 250 + RANDOM % 400 ))
  xdotool mousemove $x $y mousedown 1 mousemove $(( x + 40 )) $(( y + 40 )) sleep 0.05 \
    mousemove $(( x + 90 + RANDOM % 100 )) $(( y + 90 + RANDOM % 100 )) sleep 0.05 mouseup 1 2>/dev/null
  sleep 0.4
  click_control btnNext
  note "marked a box at $x,$y and Next"
}

# Waits up to $2 seconds for a dialog titled $1; prints its id.
wait_dialog() {
  local i id
  for i in $(seq 1 $(( $2 * 5 ))); do
    id=$(dialogs | awk -v t="$1" 'substr($0, index($0, $3)) == t { print $1; exit }')
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# The memory is compared in one state: right after loading the project of the opening work (a
# copy of it), with every dialog answered. Elsewhere it swings by what is open at the moment.
measure_memory() {
  answer_dialogs
  if [ -f "$out/inputs/reference.cnt" ] && locate && [ -n "$main_id" ]; then
    local i id="" line
    xdotool windowfocus --sync "$main_id" key ctrl+o 2>/dev/null
    for i in $(seq 1 50); do
      line=$(dialogs | head -n1)
      if [ -n "$line" ]; then
        [ "${line#* * }" = "Select Orvo Divuvev Project" ] && { id=${line%% *}; break; }
        # The question about unsaved work: go on.
        xdotool windowfocus --sync "${line%% *}" key y 2>/dev/null
        note "question before loading the reference: yes"
      fi
      # The key went nowhere (no window had the focus): the button, then.
      [ $i = 20 ] && click_control btnLoad
      sleep 0.2
    done
    if [ -n "$id" ]; then
      answer_file_dialog "$id" "$out/inputs/reference.cnt" || escape_dialog "$id"
      sleep 4
      answer_dialogs
      sleep 1
      note "memory measured after loading reference.cnt"
    else
      note "memory measured without the reference loaded: no open dialog"
    fi
  fi
  measured_kb=$(rss_kb)
  measured_heap_kb=""
  [ $sanitized = 1 ] && measured_heap_kb=$(heap_in_use_kb)
}

# A short piece of work first, so that a project exists to save, load and change: New, teeth 11
# and 21, the vestibular view, a photo, Next, a box around a tooth, Next, Save.
opening_work() {
  local ox=$(( (1920 - 970) / 2 )) oy=$(( (1080 - 620) / 2 )) id
  click_control btnNew; sleep 2; answer_dialogs
  click_at $(( ox + 453 )) $(( oy + 307 )); sleep 0.4
  click_at $(( ox + 490 )) $(( oy + 307 )); sleep 0.4
  click_at $(( ox + 748 )) $(( oy + 227 )); sleep 0.4
  click_control btnNext; sleep 2; answer_dialogs
  click_at $(( (1920 - 1141) / 2 + 173 + 116 )) $(( (1080 - 679) / 2 + 23 + 56 ))
  if id=$(wait_dialog "Select corresponding Orvo Image" 15); then
    answer_file_dialog "$id" "${photos[0]}" || escape_dialog "$id"
  fi
  sleep 2; click_control btnNext; sleep 4; answer_dialogs
  xdotool mousemove 800 300 mousedown 1 mousemove 900 400 sleep 0.05 mousemove 1000 500 mouseup 1 2>/dev/null
  sleep 0.5; click_control btnNext; sleep 4; answer_dialogs
  # Overlay mode now: lock and unlock once, by quick double-clicks on the ball.
  lock_toggle quick; sleep 1; lock_toggle quick; sleep 1
  locate
  [ -n "$main_id" ] && xdotool windowfocus --sync "$main_id" 2>/dev/null
  xdotool key ctrl+s 2>/dev/null
  wait_dialog "Save Orvo Divuvev Project" 5 >/dev/null || { click_control btnSave; wait_dialog "Save Orvo Divuvev Project" 5 >/dev/null; }
  answer_dialogs
  [ -n "$last_saved" ] && cp "$last_saved" "$out/inputs/reference.cnt"
  note "opening work done; last saved: ${last_saved:-none}"
}

# ---- the run -------------------------------------------------------------------------------------
echo "soak: seed $seed, $seconds s, program $program, output $out"
started=$(date +%s)
for _i in $(seq 1 600); do
  locate && [ -n "$main_id" ] && break
  alive || break
  sleep 0.2
done
if ! locate || [ -z "$main_id" ]; then
  echo "soak: FAILED: the main window and the tool bar did not appear (see $out/program.out)"
  exit 1
fi
sleep 1
if setup_buttons "$out/buttons-setup.png"; then
  setup_buttons_look=$(md5sum <"$out/buttons-setup.png")
else
  echo "soak: note: no picture of the screen ($screenshot_tool): set-up mode is not told apart"
fi
start_seconds=$(date +%s)
end_at=$(( start_seconds + seconds ))
baseline_at=$(( start_seconds + (seconds >= 120 ? 60 : seconds / 2) ))
baseline_kb=0
baseline_heap_kb=""
end_heap_kb=""
peak_kb=0
next_rss_at=$start_seconds
actions=0
died=0

opening_work
# Overlay mode now: a click at each delay after an activation.
for after in "${activation_delays[@]}"; do activation_click "$after"; done
# Once before the baseline, so that what the first load sets up for good is not counted as growth.
measure_memory

while [ "$(date +%s)" -lt "$end_at" ]; do
  alive || { died=1; break; }
  if [ $baseline_taken = 0 ] && [ "$(date +%s)" -ge "$baseline_at" ]; then
    measure_memory; baseline_kb=$measured_kb; baseline_heap_kb=$measured_heap_kb; baseline_taken=1; touch "$out/baseline-mark"; note "baseline RSS $baseline_kb kB"
  fi
  kb=$(rss_kb); [ "${kb:-0}" -gt $peak_kb ] && peak_kb=$kb
  if [ "$(date +%s)" -ge "$next_rss_at" ]; then
    echo "$(( $(date +%s) - start_seconds )) s ${kb:-0} kB" >>"$out/rss.log"; next_rss_at=$(( next_rss_at + 30 ))
  fi
  answer_dialogs
  # Hidden for a moment (a desktop capture hides the windows), or minimised.
  if ! locate || [ -z "$main_id" ]; then
    gone=$(( ${gone:-0} + 1 ))
    if [ $gone -ge 6 ]; then bump restores; note "windows gone: restoring"; restore_windows; gone=0; fi
    sleep 0.5; continue
  fi
  gone=0
  roll=$(( RANDOM % (100) ))
  if   [ $roll -lt 30 ]; then click_control "${buttons[$(( RANDOM % (${#buttons[@]}) ))]}"; bump clicks
  elif [ $roll -lt 38 ]; then patient_page_click; bump page_clicks
  elif [ $roll -lt 44 ]; then photo_page_click; bump page_clicks
  elif [ $roll -lt 50 ]; then surface_point; x=$sx; y=$sy; click_at "$x" "$y"; note "click $x,$y"; bump surface_clicks
  elif [ $roll -lt 62 ]; then surface_drag; bump drags
  elif [ $roll -lt 76 ]; then press_key; bump keys
  elif [ $roll -lt 80 ]; then wheel; bump wheel
  elif [ $roll -lt 82 ]; then surface_double_click; bump double_clicks
  elif [ $roll -lt 85 ]; then mark_tooth; bump marks
  elif [ $roll -lt 88 ]; then lock_toggle
  elif [ $roll -lt 90 ]; then click_control btnNew; bump new
  elif [ $roll -lt 93 ]; then click_control btnLoad; bump load
  elif [ $roll -lt 97 ]; then click_control btnSave; bump save
  elif [ $roll -lt 98 ]; then
    # Snapshots stay in memory for the whole run by design; a few are enough.
    # A few of them right after an activation, besides the three after the opening work.
    if [ $(( RANDOM % 3 )) -eq 0 ] && [ "${count[activation_clicks]:-0}" -lt $(( 3 + seconds / 300 )) ]; then
      activation_click "${activation_delays[$(( RANDOM % 3 ))]}"
    elif [ "${count[snapshot_clicks]:-0}" -lt $(( 3 + seconds / 120 + ${count[activation_clicks]:-0} )) ]; then
      snapshot
    fi
  elif [ $roll -lt 99 ]; then
    if [ $wm = 1 ] && click_control btnMinimize; then bump minimize; sleep 1.5; restore_windows; sleep 1; fi
  else
    [ -n "$main_id" ] && xdotool windowfocus --sync "$main_id" 2>/dev/null
    key=$(echo "ctrl+n ctrl+o ctrl+s" | cut -d' ' -f$(( 1 + $(( RANDOM % (3) )) )))
    xdotool key "$key" 2>/dev/null; note "key $key"; bump shortcuts
  fi
  actions=$(( actions + 1 ))
  sleep "0.$(( 15 + $(( RANDOM % (45) )) ))"
done

# ---- the checks ----------------------------------------------------------------------------------
failures=()
alive || died=1
end_kb=0
if [ $died = 0 ]; then
  measure_memory; end_kb=$measured_kb; end_heap_kb=$measured_heap_kb
  [ "$end_kb" -gt $peak_kb ] && peak_kb=$end_kb
  # One more save: the project just loaded, under a name of its own.
  locate
  [ -n "$main_id" ] && xdotool windowfocus --sync "$main_id" 2>/dev/null
  xdotool key ctrl+s 2>/dev/null
  wait_dialog "Save Orvo Divuvev Project" 10 >/dev/null
  answer_dialogs
fi
ran=$(( $(date +%s) - start_seconds ))
# Snapshots taken: one JPEG file each in the data folder.
snapshots=$(snapshot_files)
snapshots_after_baseline=0
[ -f "$out/baseline-mark" ] &&
  snapshots_after_baseline=$(find "$XDG_DATA_HOME" -name '_ScreenShot_*.jpg' -newer "$out/baseline-mark" 2>/dev/null | wc -l)

summary=""
for key in $(printf '%s\n' "${!count[@]}" | sort); do summary+=" $key=${count[$key]}"; done
echo "soak: $actions actions in $ran s:$summary"
echo "soak: projects saved $saves_done, snapshot files $snapshots of ${count[snapshot_clicks]:-0} clicks on Take Screen Snapshot, locks ${count[locks]:-0} and unlocks ${count[unlocks]:-0}"
echo "soak: double-clicks on the ball in overlay mode that changed it: ${count[lock_changes_quick]:-0} of ${count[lock_tries_quick]:-0} quick ones, ${count[lock_changes_hand]:-0} of ${count[lock_tries_hand]:-0} at a hand's pace"
echo "soak: by design no change: in set-up mode ${count[lock_changes_setup_mode]:-0} of ${count[lock_tries_setup_mode]:-0}; at a hand's pace while the program was not active ${count[lock_changes_hand_inactive]:-0} of ${count[lock_tries_hand_inactive]:-0}"

lost=${count[activation_clicks_lost]:-0}
echo "soak: clicks on Take Screen Snapshot 0, 100 or 300 ms after an activation (during its capture): ${count[activation_clicks]:-0}, lost (no window of ours took them) $lost, of them on the other program's window ${count[activation_clicks_beneath]:-0}"
[ "$lost" -gt 0 ] && failures+=("$lost click(s) during activation captures lost")

if [ $died = 0 ]; then
  echo "soak: the program is alive at the end (pid $pid)"
else
  echo "soak: the program ended during the run (see $out/program.out and $log)"
  failures+=("the program ended")
fi

if [ -n "$last_saved" ]; then
  check=$("$project_tool" check "$last_saved" 2>&1)
  if [ "$check" = ok ]; then
    echo "soak: the last saved project ($last_saved) passes orvo-project check"
  else
    echo "soak: the last saved project ($last_saved) fails orvo-project check: $check"
    failures+=("the last saved project is damaged")
  fi
else
  echo "soak: no project was saved"
  failures+=("no project was saved")
fi

if [ $died = 0 ] && [ "$baseline_kb" -gt 0 ]; then
  # Every snapshot taken stays in memory by design (a 1920 x 1080 RGBA picture).
  allowance_kb=$(( snapshots_after_baseline * 1920 * 1080 * 4 / 1024 ))
  growth_of() { awk -v b="$1" -v e="$2" -v a="$allowance_kb" 'BEGIN { printf "%.1f", (e - a - b) * 100 / b }'; }
  rss_growth=$(growth_of "$baseline_kb" "$end_kb")
  rss_line="RSS with the reference project loaded: $(( baseline_kb / 1024 )) MB after $(( baseline_at - start_seconds )) s, $(( end_kb / 1024 )) MB at the end (peak of the run $(( peak_kb / 1024 )) MB), less $(( allowance_kb / 1024 )) MB for $snapshots_after_baseline snapshots kept: ${rss_growth} %"
  if [ $sanitized = 1 ] && [ -n "$baseline_heap_kb" ] && [ -n "$end_heap_kb" ]; then
    growth=$(growth_of "$baseline_heap_kb" "$end_heap_kb")
    echo "soak: $rss_line (the sanitizer's own memory included; not checked)"
    echo "soak: heap in use with the reference project loaded: $(( baseline_heap_kb / 1024 )) MB after $(( baseline_at - start_seconds )) s, $(( end_heap_kb / 1024 )) MB at the end, less $(( allowance_kb / 1024 )) MB for the snapshots: ${growth} % (limit 10 %)"
    what="the heap in use"
  else
    [ $sanitized = 1 ] && echo "soak: note: the heap in use could not be read (gdb): the check is on RSS"
    growth=$rss_growth
    echo "soak: $rss_line (limit 10 %)"
    what="RSS"
  fi
  if awk -v g="$growth" 'BEGIN { exit !(g >= 10) }'; then failures+=("$what grew by ${growth} %"); fi
elif [ $died = 0 ]; then
  echo "soak: the run was too short for a memory baseline"
  failures+=("no memory baseline")
fi

# Close as a user does: the tool bar's Close, and No to saving (a click the program misses is
# repeated, up to three). Its end is _Exit, so LeakSanitizer has no say here; every other
# sanitizer reports the moment it finds something.
if [ $died = 0 ]; then
  for attempt in 1 2 3; do
    answer_dialogs
    if locate && [ "$tb_w" = 178 ]; then
      click_control btnClose
    else
      click_at $(( tb_x + 70 )) $(( tb_y + 24 ))
    fi
    # The question about unsaved work, when it comes: No.
    for _i in $(seq 1 10); do [ -n "$(dialogs)" ] || ! alive && break; sleep 0.2; done
    for id in $(dialogs | awk '{ print $1 }'); do xdotool windowfocus --sync "$id" key n 2>/dev/null; done
    for _i in $(seq 1 75); do alive || break; sleep 0.2; done
    alive || break
  done
  if alive; then
    echo "soak: Close did not end the program after three clicks (see the end of $log); ended it"
    failures+=("Close did not end the program")
    kill -9 "$pid"
  else
    wait "$pid"
    echo "soak: Close ended the program after $attempt click(s), exit code $?"
  fi
  pid=""
fi

reports=$(find "$out/sanitizer" -type f | sort)
if [ -z "$reports" ]; then
  echo "soak: no sanitizer report"
else
  echo "soak: sanitizer reports:"
  for report in $reports; do
    echo "---- $report"
    head -n 40 "$report"
  done
  failures+=("a sanitizer report")
fi

if [ ${#failures[@]} -eq 0 ]; then
  echo "soak: PASSED (seed $seed, $ran s)"
  exit 0
fi
echo "soak: FAILED (seed $seed): $(IFS=';'; echo "${failures[*]}")"
echo "soak: the actions are in $log"
exit 1
