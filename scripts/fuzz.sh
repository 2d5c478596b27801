#!/usr/bin/env bash
# Runs the property-list and package reader fuzzers, each for the given number
# of seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target plist_fuzzer deb_fuzzer
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp platform/foundation/fuzz/corpus/* "$corpus"/
build/fuzz/bin/plist_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$corpus"
debs=$(mktemp -d)
trap 'rm -rf "$corpus" "$debs"' EXIT
cp kgsim/fuzz/deb_corpus/* "$debs"/
build/fuzz/bin/deb_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$debs"
