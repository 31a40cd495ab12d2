#!/usr/bin/env bash
# The game as a person installs it: `cmake --install` of the build folder to a
# fresh prefix, then the installed `sniper` plays a winning mission headless
# from `/`, with no SNIPER_DATA_DIR and no source tree in reach, so it can only
# find its missions where it was installed. The installed tree must also hold
# the menu entry, the icons and the manual page.
#   installed_session.sh BUILD_DIR SCRIPT [CMAKE]
set -euo pipefail
build="$1"
script="$2"
cmake="${3:-cmake}"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/sniper-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

missing=0
for f in bin/sniper share/sniper/data/missions/01.toml share/sniper/data/missions/30.toml \
         share/applications/sniper.desktop share/man/man6/sniper.6.gz \
         share/icons/hicolor/16x16/apps/sniper.png share/icons/hicolor/256x256/apps/sniper.png; do
  if [ ! -s "$prefix/$f" ]; then echo "not installed: $f"; missing=1; fi
done
[ "$missing" -eq 0 ] || exit 1
if ! grep -q '^Exec=sniper$' "$prefix/share/applications/sniper.desktop"; then
  echo "the menu entry does not start sniper"; exit 1
fi
if ! gzip -dc "$prefix/share/man/man6/sniper.6.gz" | grep -qF -- '\-\-script'; then
  echo "the manual page lacks the options of --help"; exit 1
fi

cp "$script" "$prefix/session.script"
cd /
env -u SNIPER_DATA_DIR XDG_DATA_HOME="$prefix/home" SDL_AUDIODRIVER=dummy \
  "$prefix/bin/sniper" --headless --script "$prefix/session.script"
