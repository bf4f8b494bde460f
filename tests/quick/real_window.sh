#!/usr/bin/env bash
# Runs QML tests in a real window, as a player's desktop shows the game: a
# virtual X display (Xvfb), Qt's xcb platform, and Qt's own backend and render
# loop (Mesa's OpenGL, the threaded loop where Qt picks it).
#   real_window.sh <tests_quick> <tst_*.qml>...
# Any test that fails, crashes or prints a Qt warning fails the whole run; so
# does a display that cannot start, with the reason.
set -u

runner=$1
shift

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "FAIL: no virtual X display: Xvfb is not installed (Debian package xvfb; tools/dev.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
# Qt wants a private runtime folder; a test machine's shell may have none.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 1920x1440x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAIL: the virtual X display did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=":$(head -n1 "$work/display")"
echo "real window: Xvfb on display $display"

status=0
for file in "$@"; do
  echo "real window: $(basename "$file")"
  env -u QT_QUICK_BACKEND -u QSG_RENDER_LOOP -u QT_QUICK_BACKEND_FORCE DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    "$runner" -input "$file"
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "FAIL: $(basename "$file") in a real window ended with status $rc" >&2
    status=1
  fi
done
exit "$status"
