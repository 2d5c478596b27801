#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says exactly how to.
# Run by the other scripts; the package lists live here only.
# `scripts/deps.sh bench` adds what the bench preset alone needs.
set -euo pipefail
KG_PACKAGES=(
  cmake g++ make pkg-config libgtest-dev libbenchmark-dev
  liblitehtml-dev libgumbo-dev libjpeg62-turbo-dev
  libexpat1-dev libcairo2-dev libpango1.0-dev fonts-urw-base35 fonts-dejavu-core libcurl4-openssl-dev
  clang libclang-rt-14-dev
  dpkg-dev zlib1g-dev libarchive-dev
  procps iproute2
  libsdl2-dev xvfb xdotool x11-apps
  ffmpeg python3 man-db
)
# liblitehtml-dev (with libgumbo-dev, its parser): the web view's layout;
# libjpeg62-turbo-dev: the JPEG pictures of its pages, JPEG snapshots and the
# Camera's photos.
# fonts-urw-base35: Nimbus Sans, the system font; fonts-dejavu-core: the
# characters it lacks.
# procps and iproute2: `free` and `ip`, which the system-query tests check
# the platform's host figures against.
# libarchive-dev: kgsim reads packages with it; dpkg-dev's dpkg-deb and
# dpkg-query build the phone packages and read a device's database in the tests.
# libsdl2-dev: `kgsim window`; xvfb, xdotool and x11-apps (xwd): its test.
# ffmpeg: `kgsim record` encodes the screen's frames with it.
# python3: the README session's page server; its plistlib and email check
# our plists and mail. man-db: `man`, which renders kgsim's manual page.
# libplist 2.2, measured beside our own codec by kg_bench.
KG_BENCH_PACKAGES=(libplist-dev)
if [[ "${1:-}" == "bench" ]]; then
  KG_PACKAGES+=("${KG_BENCH_PACKAGES[@]}")
fi
missing=()
for p in "${KG_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing missing packages: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    echo "then run this command again." >&2
    exit 1
  fi
fi
