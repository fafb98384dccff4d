#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, AddressSanitizer + UBSan; the "fuzz" preset) and runs each for
# SECONDS (default 60), one after the other, starting from its corpus in fuzz/corpus/ and the shipped
# assets. New interesting inputs go to build-fuzz/corpus/TARGET; a crashing input is saved as
# build-fuzz/crashes/TARGET-crash-... and the script exits non-zero. Copy a crash into
# fuzz/corpus/TARGET with its fix, so ./check replays it from then on.
#
#   tools/fuzz.sh          # a minute each
#   tools/fuzz.sh 600      # ten minutes each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source tools/ensure-deps.sh
hunt_ensure_deps
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4

# The loaders start from every shipped data file (the build files, scenes and templates, not the
# pictures and sounds beside them), gathered in one folder.
rm -rf build-fuzz/seeds && mkdir -p build-fuzz/seeds/loaders
find assets -name '*.json' | while read -r f; do cp "$f" "build-fuzz/seeds/loaders/${f//\//_}"; done
declare -A seeds=([loaders]="build-fuzz/seeds/loaders" [prefs]="" [script]="assets/scripts")
mkdir -p build-fuzz/crashes
failed=0
for target in loaders prefs script; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "fuzz_$target: $seconds s" >&2
  # shellcheck disable=SC2086  # the seed folders are meant to split
  if ! build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=32768 \
       -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$target-" \
       "build-fuzz/corpus/$target" "fuzz/corpus/$target" ${seeds[$target]} \
       2> >(tee "build-fuzz/$target.log" | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' >&2); then
    echo "fuzz_$target found a crash: see build-fuzz/$target.log and build-fuzz/crashes/" >&2
    failed=1
  fi
done
exit $failed
