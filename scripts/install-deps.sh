#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present. Usage: scripts/install-deps.sh [extra-package ...]
set -euo pipefail

# The headless desktop draws with cairo and pango; the fonts stand in for the Windows faces. pt-host
# reads its office with nlohmann-json, edits its interactive lines with readline and shows its live window
# with SDL2, tested under a virtual X server with X input and a screenshot (xvfb, xdotool, imagemagick).
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy-16 pkg-config
    libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-liberation fonts-dejavu-core nlohmann-json3-dev
    libreadline-dev libsdl2-dev xvfb xdotool imagemagick "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
