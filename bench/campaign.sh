#!/usr/bin/env bash
# The whole campaign headless from a fresh preference file.
#
#   bench/campaign.sh [SEED]                  simulated seconds per wall second and the peak resident
#                                             memory, under /usr/bin/time -v
#   bench/campaign.sh --against REV [SEED]    instructions per simulated second (callgrind), this tree
#                                             beside the build of git revision REV, both run at once
#
# With --against, REV is checked out in a temporary worktree under $TMPDIR (outside this tree's
# build folders), its `hunt` alone is built there, and the worktree is removed at the end. Both
# campaigns play the same seed; the cost counts everything the run does (start-up, splash, menus and
# hunts) over the simulated seconds the report gives. Builds this tree first.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-deps.sh
hunt_ensure_deps
against=""
if [ "${1:-}" = "--against" ]; then
  against=${2:?--against needs a git revision}
  shift 2
fi
seed=${1:-1}
hunt_build default >/dev/null
work=$(mktemp -d)
base_tree=""
cleanup() {
  [ -n "$base_tree" ] && git worktree remove --force "$base_tree" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "$against" ]; then
  [ -x /usr/bin/time ] || { echo "installing: time" >&2; apt-get install -y -qq time >/dev/null; }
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
  exit 0
fi

command -v valgrind >/dev/null || { echo "installing: valgrind" >&2; apt-get install -y -qq valgrind >/dev/null; }
rev=$(git rev-parse --short "$against")
base_tree="$work/tree-$rev"
git worktree add --detach "$base_tree" "$rev" >/dev/null 2>&1
echo "building $rev in $base_tree" >&2
cmake -S "$base_tree" -B "$base_tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DHUNT_BENCH=OFF -DHUNT_WEB_TESTS=OFF >"$work/configure.txt" 2>&1
cmake --build "$base_tree/build" -j "${HUNT_JOBS:-2}" --target hunt >"$work/build.txt" 2>&1 ||
  { tail -20 "$work/build.txt" >&2; exit 1; }
run() {  # NAME HUNT
  valgrind --tool=callgrind --callgrind-out-file="$work/$1.cg" "$2" bot --seed "$seed" --prefs "$work/$1.prefs" \
    --report "$work/$1.json" >/dev/null 2>"$work/$1.err" || true
}
run base "$base_tree/build/app/hunt" &
run this build/app/hunt &
wait
python3 - "$work" "$rev" "$(git rev-parse --short HEAD)" <<'PY'
import json, re, sys
work, rev, head = sys.argv[1:4]
cost = {}
for name, label in (("base", rev), ("this", f"this tree ({head})")):
    report = json.load(open(f"{work}/{name}.json"))
    ir = int(re.search(r"Collected : (\d+)", open(f"{work}/{name}.err").read()).group(1))
    sim = report["simulated_seconds"]
    cost[name] = ir / sim
    print(f"{label}: levels won {report['won']}/{report['won'] + report['lost']}, seed {report['seed']}, "
          f"{ir:,} instructions over {sim:.1f} simulated s: {ir / sim / 1e6:.2f} M a simulated second")
print(f"cost per simulated second against {rev}: {cost['this'] / cost['base']:.2f}x")
PY
