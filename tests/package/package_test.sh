#!/usr/bin/env bash
# Makes the Debian package of a build, unpacks it into a root of its own (dpkg-deb -x) and plays the
# unpacked game from there: `hunt run` with a shipped script, and `hunt play` in a window under a
# virtual X server. The unpacked tree has to find its data by itself.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/hunt-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb=$(ls "$work"/out/hunt_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), depends: $depends"
for needed in libsdl2 libgl1 libgl1-mesa-dri fonts-dejavu-core libstdc++6; do
  [[ "$depends" == *"$needed"* ]] || { echo "the package does not depend on $needed" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/hunt usr/bin/hunt-play usr/share/hunt/main.build.json usr/share/hunt/scripts/hunt-level1.hunt \
            usr/share/applications/hunt.desktop usr/share/icons/hicolor/256x256/apps/hunt.png; do
  [ -e "$work/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done

# Away from the build tree, so nothing but the unpacked files can be found.
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
run=$(root/usr/bin/hunt run --build main --prefs prefs.json root/usr/share/hunt/scripts/hunt-level1.hunt)
[[ "$run" == *"pref level2 = unlocked"* ]] || { echo "hunt run from the package: $run" >&2; exit 1; }
echo "hunt run from the package won level 1"

help=$(root/usr/bin/hunt --help)
[[ "$help" == *"play "* && "$help" != *"not part of this build"* ]] || { echo "hunt --help from the package: $help" >&2; exit 1; }

if ! command -v xvfb-run >/dev/null; then
  echo "no xvfb-run: the window is not tried"
  exit 0
fi
cat > window.hunt <<'SCRIPT'
wait 6.5
print scene
screenshot menu.png
SCRIPT
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x800x24" root/usr/bin/hunt play --prefs prefs.json --size 640x400 --vsync off window.hunt \
  >play.txt 2>play-err.txt || { cat play.txt play-err.txt >&2; exit 1; }
grep -q "scene = menu 1" play.txt || { cat play.txt play-err.txt >&2; exit 1; }
[ -s menu.png ] || { echo "hunt play from the package drew no screenshot" >&2; exit 1; }
echo "hunt play from the package reached the menu in a window"
