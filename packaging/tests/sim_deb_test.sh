#!/usr/bin/env bash
# Builds the simulator's Debian package, installs it with dpkg into a
# throwaway root that knows only the package's dependencies, runs a device
# session with the installed kgsim, then removes the package and checks that
# nothing of it is left.
set -euo pipefail
build_dir=$1
cpack=${2:-cpack}
work=$(mktemp -d "${TMPDIR:-/tmp}/kg-sim-deb-XXXXXX")
root=$work/root
device=$work/device
cleanup() {
  KG_DEVICE_ROOT=$device "$root/usr/bin/kgsim" shutdown >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$work/out"/kestrelgate-sim_*_amd64.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libcairo2 libpango-1.0-0 libexpat1 libcurl4 libarchive13 fonts-urw-base35 \
  fonts-dejavu-core; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
    fail "Depends lacks $needed: $depends"
done

# The throwaway root's package database: the dependencies as installed on
# this machine, nothing else.
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/available"
for name in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  dpkg-query -s "$name" >>"$admin/status" || fail "$name is not installed on this machine"
  echo >>"$admin/status"
  touch "$admin/info/$name.list"
done
dpkg=(dpkg --root="$root" --force-not-root --log="$work/dpkg.log")
"${dpkg[@]}" -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i"; }
copyright=$root/usr/share/doc/kestrelgate-sim/copyright
grep -q "^License: Expat" "$copyright" || fail "no copyright file at $copyright"
grep -q "^Copyright: .*Thornbeck" "$copyright" || fail "the copyright file names no holder"

kgsim=$root/usr/bin/kgsim
export KG_DEVICE_ROOT=$device
unset KG_PAYLOAD_DIR
"$kgsim" init
"$kgsim" boot
# The assistant registers the installed plugins just after boot, the order
# table last; wait for it (bounded) so the widget has its pages when
# Notification Center opens.
order_table=/private/var/mobile/Library/Preferences/com.thornbeck.kestrelgatepro.plugins.plist
for ((i = 0; i < 300; i++)); do
  grep -qa Power "$device$order_table" 2>/dev/null && break
  sleep 0.1
done
"$kgsim" nc open
"$kgsim" snapshot "$work/nc.png" --scale 1 >/dev/null
[[ $(head -c 4 "$work/nc.png" | od -An -c | tr -d ' ') == 211PNG ]] || fail "no snapshot"
# Read from files, not pipes: grep -q leaves at its first match, and a
# kgsim still writing would die of SIGPIPE and fail the pipeline.
"$kgsim" dump --text >"$work/dump.txt"
grep -q "Themes/Default/Power/lock" "$work/dump.txt" || fail "the widget shows no Power page"
# The system's own phone-style packages come with it.
"$kgsim" install "$root"/usr/lib/kestrelgate/packages/com.thornbeck.kestrelgatepro.theme.frost_*.deb
"$kgsim" packages >"$work/packages.txt"
grep -q "^com.thornbeck.kestrelgatepro.theme.frost " "$work/packages.txt" || fail "no theme package"
"$kgsim" shutdown

"${dpkg[@]}" -r kestrelgate-sim >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r"; }
left=$(cd "$root" && find . -path ./var -prune -o -print | grep -v '^\.$' || true)
[[ -z "$left" ]] || fail "left behind after removal: $left"
echo "kestrelgate-sim installs, runs a device and removes cleanly"
