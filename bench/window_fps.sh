#!/usr/bin/env bash
# Frame rate of the level-6 hunt (ten animals) in a 1280 x 800 window, under a virtual X server with
# Mesa's software OpenGL, vsync off: ten seconds of the hunt standing at the start point, then the
# window's own report of frames, mean and 99th-percentile frame time.
#   bench/window_fps.sh [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-10}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'set static GameMaster.LevelNo 6\nload PlayGame\nwait %s\n' "$seconds" >"$dir/bench.hunt"
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1920x1080x24")
report=$(LIBGL_ALWAYS_SOFTWARE=1 "${run[@]}" "$here/build/app/hunt" play --build main --size 1280x800 --vsync off \
  --prefs "$dir/prefs.json" "$dir/bench.hunt" 2>&1 >/dev/null | grep -E '^hunt: frames ')
echo "$report"
mean=$(sed -E 's/.*mean ([0-9.]+) ms.*/\1/' <<<"$report")
awk -v m="$mean" 'BEGIN { printf "level-6 hunt at 1280x800: %.0f frames per second\n", 1000 / m }'
