#!/usr/bin/env bash
# Runs every fuzzer on its corpus; the given number of seconds (default 120)
# is split evenly between them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-120}
# fuzzer, its corpus, its own options ("-" for none). Bundles stay known once
# read, so the bundle fuzzer's memory grows by design and is not leak-checked;
# nor is the web page fuzzer's while it runs: fontconfig keeps the fonts that
# pages ask for (they are handed back at exit).
fuzzers=(
  plist_fuzzer platform/foundation/plist/fuzz/corpus -
  deb_fuzzer kgsim/fuzz/deb_corpus -
  strings_fuzzer platform/runtime/fuzz/strings_corpus -
  control_fuzzer platform/control/fuzz/corpus -
  bundle_fuzzer platform/springboard/fuzz/corpus -detect_leaks=0
  web_page_fuzzer platform/uikit/fuzz/corpus -detect_leaks=0
  mail_fuzzer platform/messageui/fuzz/corpus -
)
each=$((seconds / (${#fuzzers[@]} / 3)))
((each > 0)) || each=1
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
for ((i = 0; i < ${#fuzzers[@]}; i += 3)); do
  name=${fuzzers[i]}
  options=()
  [[ "${fuzzers[i + 2]}" == - ]] || options=("${fuzzers[i + 2]}")
  mkdir -p "$work/$name"
  cp "${fuzzers[i + 1]}"/* "$work/$name"/
  echo "== $name, $each s"
  build/fuzz/bin/"$name" -max_total_time="$each" -max_len=65536 -rss_limit_mb=2048 \
    ${options[@]+"${options[@]}"} "$work/$name"
done
