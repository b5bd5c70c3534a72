# Sourced: orvo_wait_for_window_manager waits (up to 30 s) until the window manager just started has
# taken over the screen; false when it did not. openbox announces itself before its start-up is
# over, and a window mapped in between is never managed: it has taken over once it frames a
# window mapped now (xev's, reparented off the root). A probe it missed is replaced by a new one.
orvo_wait_for_window_manager() {
  local probe="" id unframed=0 framed=1 _i
  for _i in $(seq 1 300); do
    if [ -z "$probe" ] || [ $unframed -ge 10 ]; then
      [ -n "$probe" ] && { kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null; }
      xev -geometry 10x10+0+0 >/dev/null 2>&1 &
      probe=$!
      unframed=0
    fi
    sleep 0.1
    id=$(xdotool search --name '^Event Tester$' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] || continue
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
       ! xwininfo -tree -id "$id" 2>/dev/null | grep -q 'Parent window id: .*(the root window)'; then
      framed=0
      break
    fi
    unframed=$(( unframed + 1 ))
  done
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return $framed
}
