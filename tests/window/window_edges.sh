#!/bin/sh
# The edges of the window: a machine whose OpenGL is older than 3.3, no
# screen, a window larger than any driver draws (the game says what failed
# and what to try, and never aborts), and a windowed script told to stop
# (SIGTERM ends it as it ends free play, and the run does not pass).
# Usage: window_edges.sh SNIPER_BINARY (run on a virtual screen: scripts/on-display.sh).
set -u
sniper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/err"; exit 1; }

: >"$work/empty.ini"
printf 'launch\nframes 2\nscreenshot %s/shot.png\n' "$work" >"$work/shot.script"

# Free play on an OpenGL 3.0 driver: a message naming the driver, exit 1.
MESA_GL_VERSION_OVERRIDE=3.0 "$sniper" --settings "$work/empty.ini" --prefs "$work/prefs.sqlite" \
  >/dev/null 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || fail "free play without OpenGL 3.3 exited $code, not 1"
grep -q "no OpenGL 3.3 core context" "$work/err" || fail "the message does not say what failed"
grep -q "offers OpenGL 3.0" "$work/err" || fail "the message does not name the driver's version"
grep -q -- "--headless" "$work/err" || fail "the message does not suggest --headless"
grep -q "LIBGL_ALWAYS_SOFTWARE=1" "$work/err" || fail "the message does not suggest software OpenGL"

# A windowed script on that driver plays headless and says why.
MESA_GL_VERSION_OVERRIDE=3.0 "$sniper" --settings "$work/empty.ini" --script "$work/shot.script" \
  >/dev/null 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "the windowed script without OpenGL 3.3 exited $code, not 0"
grep -q "playing headless" "$work/err" || fail "the fallback is not said"

# No screen at all (DISPLAY names none): free play says so and stops rather
# than playing in SDL's invisible off-screen window; a windowed script plays
# headless and says why.
DISPLAY=:9999 WAYLAND_DISPLAY= timeout 20 "$sniper" --settings "$work/empty.ini" --prefs "$work/prefs.sqlite" \
  >/dev/null 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || fail "free play without a screen exited $code, not 1"
grep -q "no display" "$work/err" || fail "the message does not say there is no display"
DISPLAY=:9999 WAYLAND_DISPLAY= timeout 20 "$sniper" --settings "$work/empty.ini" --script "$work/shot.script" \
  >/dev/null 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "the windowed script without a screen exited $code, not 0"
grep -q "playing headless" "$work/err" || fail "the fallback without a screen is not said"

# A window wider and taller than any driver draws is made to fit the screen.
printf 'windowWidth = 40000\nwindowHeight = 20000\n' >"$work/huge.ini"
"$sniper" --settings "$work/huge.ini" --script "$work/shot.script" >/dev/null 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "a huge window exited $code"
grep -q "does not fit the screen" "$work/err" || fail "the smaller window is not said"
[ -s "$work/shot.png" ] || fail "no screenshot from the fitted window"
# SIGTERM once the window is up (its first screenshot is on disk).
printf 'launch\nframes 2\nscreenshot %s/up.png\nwait 600\n' "$work" >"$work/long.script"
"$sniper" --settings "$work/empty.ini" --script "$work/long.script" >/dev/null 2>"$work/err" &
pid=$!
tries=0
while [ ! -s "$work/up.png" ] && kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 600 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
[ -s "$work/up.png" ] || fail "the windowed script never showed its window"
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 1 ] || fail "the windowed script told to stop exited $code, not 1"
grep -q "closed before the script ended" "$work/err" || fail "the stop is not said"
echo "ok"
