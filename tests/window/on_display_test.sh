#!/bin/sh
# scripts/on-display.sh: the command runs on a screen of the asked size and
# its exit code comes back; a display that leads to another screen (here an
# xdpyinfo that answers 1024x768 once, as another program's screen would) is
# given up for one that is this run's.
# Usage: on_display_test.sh REPO
set -u
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/err" 2>/dev/null; exit 1; }

size=$(sh "$repo/scripts/on-display.sh" 800x600 sh -c 'xdpyinfo | awk "/dimensions:/ { print \$2 }"') ||
  fail "a plain run failed"
[ "$size" = "800x600" ] || fail "the screen is $size, not 800x600"
sh "$repo/scripts/on-display.sh" 800x600 sh -c 'exit 7'
[ $? -eq 7 ] || fail "the command's exit code is not passed on"

mkdir "$work/bin"
cat >"$work/bin/xdpyinfo" <<FAKE
#!/bin/sh
if [ ! -f "$work/answered" ]; then : >"$work/answered"; echo "  dimensions:    1024x768 pixels"; exit 0; fi
exec $(command -v xdpyinfo) "\$@"
FAKE
chmod +x "$work/bin/xdpyinfo"
size=$(PATH="$work/bin:$PATH" sh "$repo/scripts/on-display.sh" 800x600 \
  sh -c 'echo "$DISPLAY" >"$0"; xdpyinfo | awk "/dimensions:/ { print \$2 }"' "$work/display" 2>"$work/err") ||
  fail "the run after a foreign screen failed"
[ "$size" = "800x600" ] || fail "after a foreign screen the command saw $size"
grep -q "leads to 1024x768" "$work/err" || fail "the foreign screen is not said"
given_up=$(sed -n 's/.*display \(:[0-9]*\) leads to.*/\1/p' "$work/err")
[ "$given_up" != "$(cat "$work/display")" ] || fail "the command ran on the display given up ($given_up)"
echo "ok"
