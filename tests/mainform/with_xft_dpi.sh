#!/usr/bin/env bash
# with_xft_dpi.sh <dpi> <program> [args...]: sets the desktop's Xft.dpi resource on the X server
# (as a desktop's display settings do) and runs the program there.
set -euo pipefail
echo "Xft.dpi: $1" | xrdb -merge
shift
exec "$@"
