#!/usr/bin/env bash
# The window's frame cost: the level-6 hunt (ten animals, standing at the region's start point) with
# the scope down and with it up, against the splash screen, at 1280 x 800 and 1920 x 1080, in one run.
# Under a virtual X server with Mesa's software OpenGL (llvmpipe), vsync off. Each case is its own
# `hunt play` run of SECONDS seconds; the cases alternate, ROUNDS times each, and every figure is the
# median of the window's own mean frame time over the rounds. The ratio to the splash at the same
# size is what holds from one machine to another.
#   bench/window_fps.sh [SECONDS] [ROUNDS]        (defaults 5 and 3)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-5}
rounds=${2:-3}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$seconds" "$rounds"
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'wait %s\n' "$seconds" >"$dir/splash.hunt"
printf 'set static GameMaster.LevelNo 6\nload PlayGame\nwait %s\n' "$seconds" >"$dir/scope-down.hunt"
printf 'set static GameMaster.LevelNo 6\nload PlayGame\nframes 2\ntap Fire3\nwait %s\n' "$seconds" >"$dir/scope-up.hunt"

# The window's mean frame time in ms for one case at one size.
mean_of() {
  local report
  report=$(SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "$here/build/app/hunt" play --build main --size "$2" \
    --vsync off --prefs "$dir/prefs.json" "$dir/$1.hunt" 2>&1 >/dev/null | grep -E '^hunt: frames ' || true)
  [ -n "$report" ] || { echo "window_fps: no frame report for $1 at $2" >&2; exit 1; }
  sed -E 's/.*mean ([0-9.]+) ms.*/\1/' <<<"$report"
}

cases=(splash scope-down scope-up)
for size in 1280x800 1920x1080; do
  for ((r = 0; r < rounds; r++)); do
    for c in "${cases[@]}"; do
      echo "$size $c $(mean_of "$c" "$size")" >>"$dir/samples"
    done
  done
done

echo "| size | what | mean frame | frames per second | / splash |"
echo "|---|---|---:|---:|---:|"
python3 - "$dir/samples" <<'EOF'
import statistics, sys
samples = {}
for line in open(sys.argv[1]):
    size, case, ms = line.split()
    samples.setdefault((size, case), []).append(float(ms))
names = {"splash": "splash", "scope-down": "level 6, scope down", "scope-up": "level 6, scope up"}
for size in ("1280x800", "1920x1080"):
    splash = statistics.median(samples[(size, "splash")])
    for case in ("splash", "scope-down", "scope-up"):
        m = statistics.median(samples[(size, case)])
        print(f"| {size.replace('x', ' x ')} | {names[case]} | {m:.2f} ms | {1000 / m:.0f} | {m / splash:.2f}x |")
EOF
