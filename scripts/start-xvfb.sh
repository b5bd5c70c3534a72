# Sourced: starts an Xvfb of 1920x1080x24 on a free display, exports DISPLAY and stops it on exit.
# ORVO_XVFB_SCREEN overrides the screen (for example 1920x1040x24).
_orvo_xvfb_fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${ORVO_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset +extension RECORD \
  3>"$_orvo_xvfb_fd_file" >/dev/null 2>&1 &
_orvo_xvfb_pid=$!
for _i in $(seq 1 300); do # up to 30 s: a loaded machine starts it slowly
  [ -s "$_orvo_xvfb_fd_file" ] && break
  sleep 0.1
done
if [ ! -s "$_orvo_xvfb_fd_file" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$_orvo_xvfb_fd_file")"
rm -f "$_orvo_xvfb_fd_file"
trap 'kill $_orvo_xvfb_pid 2>/dev/null || true' EXIT
