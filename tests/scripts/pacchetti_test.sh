#!/usr/bin/env bash
# The package check of install-deps.sh on this machine, with apt-get, sudo and the print-queue
# commands replaced by fakes that write down every call. Run after the real install (CI runs the
# tests after it), a check finds nothing missing and calls nothing.
set -euo pipefail
script="$1"
finti="$(mktemp -d)"
trap 'rm -rf "$finti"' EXIT
chiamate="$finti/chiamate"
: >"$chiamate"

for comando in apt-get sudo lpadmin cupsd systemctl; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$comando" "$chiamate" >"$finti/$comando"
done
# dpkg-query answers for real, except for the packages named in FINTI_MANCANTI ("*": all of them).
cat >"$finti/dpkg-query" <<FINE
#!/bin/sh
for ultimo in "\$@"; do :; done
case " \$FINTI_MANCANTI " in
  *" \$ultimo "*|" * ") echo not-installed; exit 0 ;;
esac
exec /usr/bin/dpkg-query "\$@"
FINE
chmod +x "$finti"/*

controlla() {
  local descrizione="$1" atteso="$2"
  shift 2
  : >"$chiamate"
  PATH="$finti:$PATH" bash "$script" "$@" >/dev/null
  local trovato
  trovato="$(cat "$chiamate")"
  if [ "$trovato" != "$atteso" ]; then
    printf 'FAIL %s\nexpected:\n%s\ngot:\n%s\n' "$descrizione" "$atteso" "$trovato"
    exit 1
  fi
  echo "ok   $descrizione"
}

# Twice each, as a second start does: the first may install, the second must not.
for volta in prima seconda; do
  FINTI_MANCANTI="" controlla "program's packages, $volta check" "" programma
  FINTI_MANCANTI="" controlla "every package and the print queue, $volta check" ""
done

FINTI_MANCANTI="qt6-charts-dev" controlla "one package missing: only it is installed" \
  "apt-get update -qq
apt-get install -y -qq --no-install-recommends qt6-charts-dev" programma

# Every name the check looks for is a real package Debian can install, not a virtual name that
# dpkg never reports as installed.
: >"$chiamate"
FINTI_MANCANTI="*" PATH="$finti:$PATH" bash "$script" >/dev/null
nomi="$(sed -n 's/^apt-get install -y -qq --no-install-recommends //p' "$chiamate")"
[ -n "$nomi" ] || { echo "FAIL no package list"; exit 1; }
# One look-up for all of them: a virtual name prints no record of its own.
schede="$(apt-cache show --no-all-versions $nomi 2>/dev/null || true)"
for p in $nomi; do
  if ! grep -qx "Package: $p" <<<"$schede"; then
    echo "FAIL $p is not a package Debian installs"
    exit 1
  fi
done
echo "ok   every package name is real ($(echo $nomi | wc -w) names)"
