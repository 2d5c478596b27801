#!/usr/bin/env bash
# The main job: builds the system, makes the default simulated device, boots it,
# opens Notification Center, saves a snapshot and prints what the widget shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
kgsim=build/default/bin/kgsim
"$kgsim" shutdown >/dev/null 2>&1 || true
"$kgsim" init
"$kgsim" boot
"$kgsim" nc open
snap="$PWD/build/default/notification-center.png"
"$kgsim" snapshot "$snap" --scale 2 >/dev/null
echo "Snapshot: $snap"
echo "The widget shows:"
"$kgsim" dump --text --on-screen
"$kgsim" shutdown
echo "The device is at ${KG_DEVICE_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/kestrelgate/device}; '$kgsim boot' starts it again."
