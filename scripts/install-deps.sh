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
  cups printer-driver-cups-pdf poppler-utils ghostscript python3-openpyxl
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A real print queue for the tests: the CUPS scheduler running and a cups-pdf queue "PDF" that
# writes each job as a PDF file into /var/spool/cups-pdf/<user>, where a test reads it back.
pdf_conf=/etc/cups/cups-pdf.conf
pdf_out='Out /var/spool/cups-pdf/${USER}'
if [ -f "$pdf_conf" ] && ! grep -qxF "$pdf_out" "$pdf_conf"; then
  $SUDO sed -i '/^Out[[:space:]]/d' "$pdf_conf"
  echo "$pdf_out" | $SUDO tee -a "$pdf_conf" >/dev/null
fi
$SUDO mkdir -p /var/spool/cups-pdf
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  # Without systemd (containers, CI) the scheduler is started directly; it runs in the background.
  if [ -d /run/systemd/system ]; then $SUDO systemctl start cups; else $SUDO cupsd; fi
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
  ppd="$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')"
  if [ -z "$ppd" ]; then ppd="$(lpinfo -m 2>/dev/null | awk '/cups-pdf/ {print $1; exit}')"; fi
  $SUDO lpadmin -p PDF -E -v cups-pdf:/ -m "$ppd"
fi
# cups-pdf takes PostScript: turned into it through cairo, a PDF keeps its text readable.
$SUDO lpadmin -p PDF -o pdftops-renderer-default=pdftocairo
