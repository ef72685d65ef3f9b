#!/usr/bin/env bash
# Runs a command (the desktop tests) on a throw-away X server with a minimal window manager:
#   scripts/desktop-session.sh ctest --test-dir build-asan -L desktop
# The tests find the screen's framebuffer in QV_DESKTOP_SCREEN and run only when it is set.
set -euo pipefail
if [ "${1:-}" != "--in-session" ]; then
  screen=$(mktemp -d)
  trap 'rm -rf "$screen"' EXIT
  status=0
  QV_DESKTOP_SCREEN="$screen/Xvfb_screen0" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -fbdir $screen" "$0" --in-session "$@" || status=$?
  exit $status
fi
shift
export QV_DESKTOP_SCREEN

ready=$(mktemp -u)
openbox --startup "touch $ready" > /dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 100); do
  [ -e "$ready" ] && break
  sleep 0.1
done
[ -e "$ready" ] || { echo "openbox did not start" >&2; exit 1; }

# Keys of their own for the letters the tests type beyond a US keyboard: xdotool would otherwise
# lend a key to each and take it back, and the program sometimes reads the key after that.
setxkbmap -print \
  | sed 's|xkb_symbols *{ *include "[^"]*"|& key <FK13> { [ agrave, Agrave ] }; key <FK14> { [ U0219, U0218 ] };|' \
  | xkbcomp -w 0 - "$DISPLAY"

"$@"
