#!/bin/sh
# Usage: scripts/on-display.sh WIDTHxHEIGHT COMMAND [ARGS...]
#
# Runs COMMAND on a private virtual screen of that size (Xvfb with Mesa's
# software OpenGL) and stops the screen afterwards; the exit code is
# COMMAND's. What the window tests and the benchmarks use instead of
# xvfb-run, for two reasons:
#
# - xvfb-run takes the first display number without a lock file in /tmp. On
#   a machine shared with containers that have a /tmp of their own, a number
#   can look free and be taken by another program's screen. Here the server
#   picks the number itself (-displayfd): the first one whose every socket it
#   could bind.
# - Before COMMAND starts, the screen the display leads to is asked for its
#   size with this run's own cookie: when that is not this run's screen, ours
#   is kept (so that its number is not handed out again) and another started.
#   A server that stops while COMMAND runs is reported with its log.
set -u
if [ $# -lt 2 ] || ! echo "$1" | grep -Eq '^[0-9]+x[0-9]+$'; then
  echo "usage: $0 WIDTHxHEIGHT COMMAND [ARGS...]" >&2
  exit 2
fi
size=$1
shift
for tool in Xvfb xauth xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "on-display: $tool is not installed (./sniper.sh test installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/on-display.XXXXXX") || exit 2
servers=""
stop_servers() {
  for pid in $servers; do kill "$pid" 2>/dev/null; done
  for pid in $servers; do wait "$pid" 2>/dev/null; done
  servers=""
}
trap 'stop_servers; rm -rf "$work"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
auth="$work/Xauthority"
: >"$auth"
# The server reads every cookie of its file at start, whatever display the
# entry names; the client's entry for the real number is added once known.
xauth -q -f "$auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null

tries=0
while [ "$tries" -lt 5 ]; do
  tries=$((tries + 1))
  : >"$work/number"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$auth" 3>"$work/number" >"$work/log" 2>&1 &
  server=$!
  servers="$servers $server"
  waited=0
  while [ ! -s "$work/number" ] && kill -0 "$server" 2>/dev/null && [ "$waited" -lt 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  number=$(tr -dc '0-9' <"$work/number")
  if [ -z "$number" ]; then
    echo "on-display: the virtual screen did not start:" >&2
    cat "$work/log" >&2
    continue
  fi
  xauth -q -f "$auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  reached=$(DISPLAY=":$number" XAUTHORITY="$auth" xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2; exit }')
  if [ "$reached" = "$size" ]; then
    DISPLAY=":$number" XAUTHORITY="$auth" "$@"
    code=$?
    if ! kill -0 "$server" 2>/dev/null; then
      echo "on-display: the virtual screen :$number stopped while the command ran:" >&2
      cat "$work/log" >&2
      [ "$code" -ne 0 ] || code=1
    fi
    stop_servers
    exit "$code"
  fi
  echo "on-display: display :$number leads to ${reached:-a screen that refuses this run} rather than this run's $size screen; trying another" >&2
done
echo "on-display: no private $size screen after $tries tries" >&2
exit 2
