#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, AddressSanitizer + UBSan; the "fuzz" preset) and runs each for
# SECONDS (default 60), one after the other (the preference store twice: small inputs, then inputs up
# to its 16 MiB limit), starting from its corpus in fuzz/corpus/ and the shipped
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
# The preference store also gets inputs up to the 16 MiB it reads: seeded with generated files of many
# keys near that size (and one just over it), and mutated at that length.
mkdir -p build-fuzz/seeds/prefs-large
python3 - build-fuzz/seeds/prefs-large <<'PY'
import json, sys
folder = sys.argv[1]
limit = 16 << 20
def write(name, size, value):
    keys = {}
    text_size = 2
    i = 0
    while text_size < size:
        key = "level%d" % i
        keys[key] = value if isinstance(value, int) else value * (1 + i % 3)
        text_size += len(json.dumps({key: keys[key]}, separators=(",", ":")))
        i += 1
    with open(folder + "/" + name, "w") as f:
        f.write(json.dumps(keys, separators=(",", ":")))
write("near-limit-strings.json", limit - 4096, "unlocked")
write("near-limit-ints.json", limit - 4096, 1)
write("just-over.json", limit + 16, "x" * 40)
write("half.json", limit // 2, "True")
PY
declare -A seeds=([loaders]="build-fuzz/seeds/loaders" [prefs]="" [prefs-large]="build-fuzz/seeds/prefs-large"
                  [script]="assets/scripts")
declare -A maxLen=([loaders]=32768 [prefs]=32768 [prefs-large]=$((16 << 20)) [script]=32768)
mkdir -p build-fuzz/crashes
failed=0
for run in loaders prefs prefs-large script; do
  target=${run%-large}
  mkdir -p "build-fuzz/corpus/$run"
  echo "fuzz_$target ($run, inputs up to ${maxLen[$run]} bytes): $seconds s" >&2
  # shellcheck disable=SC2086  # the seed folders are meant to split
  if ! build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len="${maxLen[$run]}" \
       -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$run-" \
       "build-fuzz/corpus/$run" "fuzz/corpus/$target" ${seeds[$run]} \
       2> >(tee "build-fuzz/$run.log" | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' >&2); then
    echo "fuzz_$target ($run) found a crash: see build-fuzz/$run.log and build-fuzz/crashes/" >&2
    failed=1
  fi
done
exit $failed
