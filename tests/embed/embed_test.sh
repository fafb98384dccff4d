#!/usr/bin/env bash
# Builds tests/embed (an outside project that takes the engine in with add_subdirectory) in a folder
# of its own and runs it: the engine's headers and libraries must work from someone else's tree.
#   embed_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/hunt-embed-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Without optimisation and in unity batches: the test is that it builds and links, and so it builds fastest.
cmake -S "$source_dir/tests/embed" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON -DHUNT_SOURCE="$source_dir" >/dev/null
cmake --build "$work" --target embedding ${HUNT_JOBS:+--parallel "$HUNT_JOBS"} >/dev/null
out=$("$work/embedding")
[ "$out" = "three frames" ] || { echo "embedding printed: $out" >&2; exit 1; }
echo "the outside project built against the engine and ran: $out"
