#!/usr/bin/env bash
# Soak: one headless game process plays many missions in a row, with random
# looks, aims and shots, pauses, restarts and the main menu between them, and
# must not grow: peak RSS after the last mission within 10 % of the peak after
# the 20th. Under the sanitizer build LeakSanitizer checks the end of the run
# (a leak makes the game exit with another status, which fails here).
#
#   tests/reliability/soak.sh SNIPER [MISSIONS]   default 200 (SOAK_MISSIONS); SEED picks the randomness
#
# Plays every mission that has a data file (data/missions/NN.toml), in turn.
# Peak RSS is read from /proc at two markers the session prints on stderr
# (deliberately failed expectations of "soakRound").
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sniper="$(realpath "$1")"
missions="${2:-${SOAK_MISSIONS:-200}}"
seed="${SEED:-$RANDOM}"
early=20
(( missions > early )) || { echo "soak: play more than $early missions" >&2; exit 2; }
RANDOM=$seed

work="$(mktemp -d "${TMPDIR:-/tmp}/sniper-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
script="$work/soak.script"

# Missions with data, and the scripted people of each (the ones aims can name).
mapfile -t numbers < <(ls "$here/data/missions" | sed -n 's/^\([0-9][0-9]\)\.toml$/\1/p' | sed 's/^0//')
[ ${#numbers[@]} -gt 0 ] || { echo "soak: no mission data" >&2; exit 2; }
declare -A people
for n in "${numbers[@]}"; do
  people[$n]="$(grep -oE "^name *= *\"mission${n}Char[0-9_]*\"" "$here/data/missions/$(printf %02d "$n").toml" |
                sed 's/.*"\(.*\)"/\1/' | tr '\n' ' ' || true)"
done

pick() { local a=("$@"); echo "${a[RANDOM % ${#a[@]}]}"; }

{
  echo "launch"
  echo "pref set FirstTime int -1"
  echo "pref set init int 1"
  for n in "${numbers[@]}"; do echo "pref set mission$n int 1"; done
  echo "frames 1"
  echo "press StrtGameBtn"
  echo "until scene UI_MainMenu 20"
  for ((r = 1; r <= missions; r++)); do
    n="${numbers[$(((r - 1) % ${#numbers[@]}))]}"
    echo "# mission $r of the run: $n"
    echo "pref set energy int 10"
    echo "pref set currentmission int $n"
    echo "frames 1"
    echo "press PlayButton"
    echo "frames 2"
    echo "press MissionTile$n"
    echo "frames 1"
    echo "press StartMissionButton"
    echo "until scene MissionScene 30"
    echo "until active General.missionPanel true 30"
    echo "press General.missionStart"
    echo "until flag General.allowGameStart == true 10"
    echo "frames $((10 + RANDOM % 120))"
    echo "frames $((1 + RANDOM % 30))"
    # A pause in one mission of three.
    if ((RANDOM % 3 == 0)); then
      echo "call General.PauseFunction"
      echo "frames $((1 + RANDOM % 60))"
      echo "call General.Resumefunction"
    fi
    # Shots at random people, head or body, while the rifle is ready.
    read -ra names <<<"${people[$n]}"
    for ((s = 0; s < ${#names[@]} && s < 2; s++)); do
      echo "until field Player_Controller.ready == true 15"
      echo "aim $(pick "${names[@]}") $(pick head body)"
      echo "frames 3"
      echo "call Player_Controller.ShootButtonFunction"
      echo "wait 0.$((2 + RANDOM % 8))"
      echo "aim off"
    done
    echo "wait $((RANDOM % 3)).$((RANDOM % 10))"
    echo "pref set soakRound int $r"
    if ((r == early || r == missions)); then echo "expect pref soakRound == -1"; fi
    # Back to the menu, or once in a while a restart of the same mission first.
    if ((RANDOM % 5 == 0)); then
      echo "pref set energy int 10"
      echo "call General.RestartFunction"
      echo "until scene MissionScene 30"
      echo "until active General.missionPanel true 30"
    fi
    echo "call General.MainMenuScriptFunction"
    echo "until scene UI_MainMenu 30"
    echo "frames $((1 + RANDOM % 60))"
  done
} >"$script"

fifo="$work/stderr"
mkfifo "$fifo"
start=$(date +%s.%N)
# The game runs under time(1), which reports its peak RSS at exit: the last
# figure never depends on this shell reading /proc before the process ends
# (on a busy machine it sometimes did not). The early one is read while the
# game is held still, so it is the peak at the marker or just after it.
/usr/bin/time -f '%M' -o "$work/maxrss" env SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work" \
  "$sniper" --headless --script "$script" --prefs "$work/prefs.sqlite" 2>"$fifo" >"$work/stdout" &
pid=$!
rss_early="" rss_late="" log=""
game_pid() { pgrep -P "$pid" | head -n 1; }
hwm() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status" 2>/dev/null; }
held_hwm() {
  local g
  g="$(game_pid)"
  [ -n "$g" ] || return 0
  kill -STOP "$g" 2>/dev/null || return 0
  hwm "$g"
  kill -CONT "$g" 2>/dev/null || true
}
while IFS= read -r line; do
  case "$line" in
    *"expected pref soakRound == -1, actual $early") rss_early="$(held_hwm)" ;;
    *"expected pref soakRound == -1, actual $missions") ;;
    *) [ ${#log} -lt 20000 ] && log+="$line"$'\n' ;;
  esac
done <"$fifo"
status=0
wait "$pid" || status=$?
rss_late="$(tail -n 1 "$work/maxrss" 2>/dev/null | grep -E '^[0-9]+$' || true)"
secs=$(awk -v a="$start" -v b="$(date +%s.%N)" "BEGIN { printf \"%.1f\", b - a }")

echo "soak: $missions missions (of ${#numbers[@]} with data: ${numbers[*]}), SEED=$seed, $secs s"
echo "soak: peak RSS after $early missions ${rss_early:-?} kB, after $missions ${rss_late:-?} kB"
# Exit 1 with the two markers as the only failures is the expected end.
if ! grep -q "^expectations: .* 2 failed" "$work/stdout" || [ "$status" -ne 1 ]; then
  echo "soak: FAIL: the session did not play through (status $status):"
  cat "$work/stdout"
  printf '%s' "$log" | tail -n 40
  exit 1
fi
if [ -z "$rss_early" ] || [ -z "$rss_late" ]; then
  echo "soak: FAIL: the peak RSS was not read at both markers"
  exit 1
fi
# AddressSanitizer's quarantine holds up to 256 MB of freed memory on
# purpose, so under it the figures are shown but only the leak check judges.
if grep -aq "__asan_init" "$sniper"; then
  echo "soak: sanitizer build: RSS not judged (quarantine); LeakSanitizer found no leak at exit"
  exit 0
fi
growth=$(awk -v a="$rss_early" -v b="$rss_late" "BEGIN { printf \"%.1f\", (b - a) * 100 / a }")
echo "soak: growth ${growth} % (at most 10 %)"
if ((rss_late * 100 > rss_early * 110)); then
  echo "soak: FAIL: memory grew by more than 10 %"
  exit 1
fi
