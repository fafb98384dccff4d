#!/usr/bin/env bash
# The page beside the window, in one run: the level-6 hunt (ten animals) at 1280 x 720 standing at
# the start point, in headless Chromium (WebGL2 through SwiftShader, bench/web_fps.mjs) and in the
# desktop window under Xvfb (Mesa's llvmpipe, vsync off), ROUNDS rounds alternated, SECONDS seconds
# each; the medians, the page's time to its first frame and to the first menu frame, and the gzip
# size of its download, written into FILE (default bench/RESULTS.md; its "page and window" section).
#   bench/web_vs_window.sh [ROUNDS] [SECONDS] [FILE]      (after ./play web and a default build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds=${1:-3}
seconds=${2:-10}
results=${3:-$here/bench/RESULTS.md}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'set static GameMaster.LevelNo 6\nload PlayGame\nwait 2\nwait %s\n' "$seconds" >"$dir/bench.hunt"
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1920x1080x24")

window_fps() {
  local report mean
  report=$(LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "${run[@]}" "$here/build/app/hunt" play --build main \
    --size 1280x720 --vsync off --prefs "$dir/prefs.json" "$dir/bench.hunt" 2>&1 >/dev/null | grep -E '^hunt: frames ')
  mean=$(sed -E 's/.*mean ([0-9.]+) ms.*/\1/' <<<"$report")
  awk -v m="$mean" 'BEGIN { printf "%.1f\n", 1000 / m }'
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

: >"$dir/page" && : >"$dir/window" && : >"$dir/first" && : >"$dir/menu"
for ((i = 1; i <= rounds; ++i)); do
  line=$(node "$here/bench/web_fps.mjs" "$seconds")
  node -e 'const r = JSON.parse(process.argv[1]); console.log(r.fps.toFixed(1))' "$line" >>"$dir/page"
  node -e 'const r = JSON.parse(process.argv[1]); console.log(Math.round(r.firstFrameMs))' "$line" >>"$dir/first"
  node -e 'const r = JSON.parse(process.argv[1]); console.log(Math.round(r.menuFrameMs))' "$line" >>"$dir/menu"
  window_fps >>"$dir/window"
  echo "round $i: page $(tail -1 "$dir/page") fps, window $(tail -1 "$dir/window") fps, first frame $(tail -1 "$dir/first") ms, menu $(tail -1 "$dir/menu") ms ($(cut -d' ' -f1-3 /proc/loadavg))" >&2
done
page=$(median <"$dir/page") window=$(median <"$dir/window")
first=$(median <"$dir/first") menu=$(median <"$dir/menu")
site="$here/build-web/site"
gz() { gzip -9 -c "$site/$1" | wc -c; }
total=$(( $(gz hunt.wasm) + $(gz hunt.js) + $(gz hunt.data) + $(gz hunt-data.js) + $(gz index.html) + $(gz page.js) ))
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }

section=$(cat <<MD
<!-- page-and-window: written by bench/web_vs_window.sh -->
## The page and the window

The level-6 hunt (ten animals) at 1280 x 720, standing at the start point, $rounds rounds of $seconds s
alternated between the page in headless Chromium (WebGL2 through SwiftShader, \`bench/web_fps.mjs\`)
and the desktop window under Xvfb (Mesa's llvmpipe, vsync off); medians. Machine: $(nproc) CPUs,
$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), shared with other builds while it ran.

| what | page | window | page / window |
|---|---:|---:|---:|
| frames per second | $page | $window | $(awk -v a="$page" -v b="$window" 'BEGIN { printf "%.2f", a / b }') |

| the page | median |
|---|---:|
| page start to its first frame (the splash) | $first ms |
| page start to the first menu frame (the splash holds 6 s of game time by design) | $menu ms |
| download, gzip -9 (hunt.wasm, hunt.js, hunt.data, hunt-data.js, index.html, page.js) | $(mb "$total") |
<!-- /page-and-window -->
MD
)
python3 - "$results" "$section" <<'PY'
import os, re, sys
path, section = sys.argv[1], sys.argv[2]
text = open(path).read() if os.path.exists(path) else ''
pattern = re.compile(r'<!-- page-and-window.*?<!-- /page-and-window -->\n?', re.S)
text = pattern.sub(section + '\n', text) if pattern.search(text) else (text.rstrip('\n') + '\n\n' if text.strip() else '') + section + '\n'
open(path, 'w').write(text)
PY
echo "$section"
