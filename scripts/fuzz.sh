#!/usr/bin/env bash
# Runs the property-list reader fuzzer for the given number of seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target plist_fuzzer
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp platform/foundation/fuzz/corpus/* "$corpus"/
build/fuzz/bin/plist_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$corpus"
