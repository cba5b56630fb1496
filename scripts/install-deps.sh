#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking Contabrio needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  build-essential cmake ninja-build pkg-config clang-format clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6charts6-dev libqt6svg6
  qt6-qpa-plugins libgl1-mesa-dev libqt6opengl6-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 libsodium-dev libxlsxwriter-dev libminizip-dev libquazip1-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 xdg-user-dirs
  cups printer-driver-cups-pdf poppler-utils python3-openpyxl
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
