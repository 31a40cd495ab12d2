#!/usr/bin/env bash
# ./sniper.sh play [game options]   install what is missing, build, start the game
# ./sniper.sh test                  install what is missing, build, run every test
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts/setup.sh"

cmd="${1:-play}"; shift || true
case "$cmd" in
  play)
    install_packages
    build "$here/build"
    exec "$here/build/sniper" "$@"
    ;;
  test)
    install_packages
    build "$here/build"
    (cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)" "$@")
    ;;
  *)
    echo "usage: ./sniper.sh play [options] | ./sniper.sh test" >&2
    exit 2
    ;;
esac
