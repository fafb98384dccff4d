#!/usr/bin/env bash
# The whole campaign headless from a fresh preference file, under /usr/bin/time -v: simulated seconds
# per wall second and the peak resident memory. Usage: bench/campaign.sh [SEED] (builds first).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-deps.sh
hunt_ensure_deps
[ -x /usr/bin/time ] || { echo "installing: time" >&2; apt-get install -y -qq time >/dev/null; }
hunt_build default >/dev/null
seed=${1:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/time -v -o "$work/time.txt" build/app/hunt bot --seed "$seed" --prefs "$work/prefs.json" \
  --report "$work/report.json" >/dev/null 2>"$work/progress.txt" || true
python3 - "$work/report.json" "$work/time.txt" <<'PY'
import json, re, sys
report = json.load(open(sys.argv[1]))
time = open(sys.argv[2]).read()
rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", time).group(1))
sim, wall = report["simulated_seconds"], report["wall_seconds"]
print(f"levels won {report['won']}/{report['won'] + report['lost']}, seed {report['seed']}")
print(f"simulated {sim:.1f} s in {wall:.3f} s of wall time: {sim / wall:,.0f}x real time")
print(f"peak resident memory {rss / 1024:.1f} MB")
PY
