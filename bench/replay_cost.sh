#!/bin/sh
# What recording costs: the level-6 hunt's frame with a turning, firing player, recorded and not,
# interleaved in random order over 15 repetitions on one core, medians; one digest; and the size of a
# ten-minute session. Run from the repository after a build of the default preset.
#
#   bench/replay_cost.sh [CPU]       # pinned to core CPU (default 0)
set -eu
cd "$(dirname "$0")/.."
bench=build/bench/replay_bench
[ -x "$bench" ] || { echo "build it first: cmake --build --preset default --target replay_bench" >&2; exit 2; }
taskset -c "${1:-0}" "$bench" --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.3 2>/dev/null |
  grep -E "median|TenMinute|^-|Benchmark"
