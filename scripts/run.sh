#!/usr/bin/env bash
# The main job: builds the system, makes the default simulated device and shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
kgsim=build/default/bin/kgsim
"$kgsim" init
"$kgsim" state
