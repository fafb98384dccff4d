#!/usr/bin/env bash
# The difficulty curve: both bot profiles play the whole campaign for seeds 1-6 (or the seeds given),
# each from a fresh preference file, and the README's balance table is printed in Markdown, with the
# report and the chart kept in bench/balance/. Usage: bench/balance.sh [A-B] (builds first).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-deps.sh
hunt_ensure_deps
hunt_build default >/dev/null
seeds=${1:-1-6}
out=bench/balance
rm -rf "$out" && mkdir -p "$out"
build/app/hunt bot --profile expert,casual --seeds "$seeds" --report "$out/report.json" --chart "$out/chart.svg" \
  >"$out/table.txt" 2>/dev/null || true
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
runs = json.load(open(f"{out}/report.json"))["runs"]
rows = {}
# The share of the limit is each seed's first try; a level lost and won on its second try counts as won.
for run in runs:
    for r in run["levels"]:
        tries = rows.setdefault((r["level"], r["region"]), {}).setdefault(run["profile"], {})
        tries.setdefault(run["seed"], []).append(r)
def median(v):
    v = sorted(v)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2
def cell(by_seed):
    first = [tries[0] for tries in by_seed.values()]
    shares = [r["time"] / r["limit"] if r["result"] == "won" else 1.0 for r in first]
    won = sum(any(r["result"] == "won" for r in tries) for tries in by_seed.values())
    walked = median([r.get("farthest", 0) for r in first])
    results = first
    return f"{median(shares) * 100:.0f} % ({min(shares) * 100:.0f}–{max(shares) * 100:.0f}) | {won}/{len(results)} | {walked:.0f}"
print("| level | region | expert: median share (range) | won | farthest | casual: median share (range) | won | farthest |")
print("|---:|---|---:|---:|---:|---:|---:|---:|")
for (level, region), by in sorted(rows.items()):
    print(f"| {level} | {region} | {cell(by.get('expert', {}))} | {cell(by.get('casual', {}))} |")
sim = sum(r["simulated_seconds"] for r in runs)
wall = sum(r["wall_seconds"] for r in runs)
peak = {p: max(r["peak_turn_rate"] for r in runs if r["profile"] == p) for p in ("expert", "casual")}
won = {p: [r["won"] for r in runs if r["profile"] == p] for p in ("expert", "casual")}  # levels, either try
print(f"\nlevels won per seed: expert {won['expert']}, casual {won['casual']}; fastest view turn: "
      f"expert {peak['expert']:.0f}, casual {peak['casual']:.0f} degrees a second")
print(f"{len(runs)} campaigns, {sim:.0f} simulated seconds in {wall:.0f} s of wall time")
PY
