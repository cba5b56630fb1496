#!/usr/bin/env bash
# Installs the Debian packages Contabrio needs, and only those that are missing.
#
#   install-deps.sh programma   what building and running the program needs
#   install-deps.sh             that, and what its tests, benchmarks and fuzzing need, with the
#                               test print queue "PDF"
#
# When nothing is missing it calls no package manager, asks for no administrator rights and
# changes no system setting.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

programma=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev qt6-qpa-plugins
  qt6-translations-l10n
  libsqlite3-dev libsodium-dev libxlsxwriter-dev libminizip-dev
  fonts-liberation2 fonts-dejavu-core
)
prove=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  cups printer-driver-cups-pdf poppler-utils python3-openpyxl libreoffice-calc-nogui
)

case "${1:-tutto}" in
  programma) pacchetti=("${programma[@]}") ;;
  tutto) pacchetti=("${programma[@]}" "${prove[@]}") ;;
  *) echo "uso: $0 [programma]" >&2; exit 2 ;;
esac

come_amministratore() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

mancanti=()
for p in "${pacchetti[@]}"; do
  stato="$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)"
  [ "$stato" = installed ] || mancanti+=("$p")
done
if [ "${#mancanti[@]}" -gt 0 ]; then
  come_amministratore apt-get update -qq
  come_amministratore apt-get install -y -qq --no-install-recommends "${mancanti[@]}"
fi

[ "${1:-tutto}" = programma ] && exit 0

# A real print queue for the tests: the CUPS scheduler running and a cups-pdf queue "PDF" that
# writes each job as a PDF file into /var/spool/cups-pdf/<user>, where a test reads it back.
pdf_conf=/etc/cups/cups-pdf.conf
pdf_out='Out /var/spool/cups-pdf/${USER}'
if [ -f "$pdf_conf" ] && ! grep -qxF "$pdf_out" "$pdf_conf"; then
  come_amministratore sed -i '/^Out[[:space:]]/d' "$pdf_conf"
  echo "$pdf_out" | come_amministratore tee -a "$pdf_conf" >/dev/null
fi
[ -d /var/spool/cups-pdf ] || come_amministratore mkdir -p /var/spool/cups-pdf
programmatore_attivo() { grep -q 'is running' <<<"$(lpstat -r 2>/dev/null || true)"; }
if ! programmatore_attivo; then
  # Without systemd (containers, CI) the scheduler is started directly; it runs in the background.
  if [ -d /run/systemd/system ]; then
    come_amministratore systemctl start cups
  else
    come_amministratore cupsd
  fi
  for _ in $(seq 1 50); do
    programmatore_attivo && break
    sleep 0.2
  done
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
  ppd="$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')"
  if [ -z "$ppd" ]; then ppd="$(lpinfo -m 2>/dev/null | awk '/cups-pdf/ {print $1; exit}')"; fi
  come_amministratore lpadmin -p PDF -E -v cups-pdf:/ -m "$ppd"
fi
# cups-pdf takes PostScript: turned into it through cairo, a PDF keeps its text readable.
opzioni="$(lpoptions -p PDF 2>/dev/null || true)"
if ! grep -qE 'pdftops-renderer(-default)?=pdftocairo' <<<"$opzioni"; then
  come_amministratore lpadmin -p PDF -o pdftops-renderer-default=pdftocairo
fi
