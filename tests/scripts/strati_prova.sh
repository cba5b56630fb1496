#!/usr/bin/env bash
# The layer check against a small tree with one include of each kind: it must name exactly the
# includes that reach up, whether written with the folder, beside the file or from the folder
# below, and let every other one pass. A window of shared/ui sits above the plain services and the
# archive's logic, which include none; the launcher in app sits above the journal.
set -euo pipefail
python="$1"
controllo="$2"
albero="$(mktemp -d)"
trap 'rm -rf "$albero"' EXIT

scrivi() { # file, then its include lines
  local file="$albero/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}
scrivi shared/db/Motore.h '#include "../Globali.h"' '#include <QString>'
scrivi shared/Globali.h '#include "db/Motore.h"' '#include "shared/Versione.h"'
scrivi shared/Servizio.cpp '#include "Globali.h"' '#include "ui/Finestra.h"'
scrivi shared/ui/Finestra.h '#include "../Globali.h"' '#include "archive/Archivio.h"' \
  '#include "settings/Impostazioni.h"'
scrivi archive/Archivio.h '#include "Archivio.h"' '#include "shared/Globali.h"' \
  '#include "shared/ui/Finestra.h"'
scrivi archive/Avvio.cpp '#include "journal/Giornale.h"' '#include <settings/Impostazioni.h>'
scrivi settings/Impostazioni.h '#include "archive/Archivio.h"' '#include "shared/ui/Finestra.h"' \
  '#include "support/Aiuto.h"'
scrivi journal/Giornale.h '#include "settings/Impostazioni.h"' '#include "Generato.moc"' \
  '#include "app/Avvio.h"'
scrivi app/Avvio.h '#include "journal/Giornale.h"' '#include "shared/ui/Finestra.h"'
scrivi app/main.cpp '#include "Avvio.h"'
scrivi tests/support/Aiuto.h '#include "app/Inesistente.h"' '#include "app/Avvio.h"'

atteso='archive/Archivio.h: #include "shared/ui/Finestra.h" reaches up from archive to shared/ui (shared/ui/Finestra.h)
archive/Avvio.cpp: #include "journal/Giornale.h" reaches up from archive to journal (journal/Giornale.h)
archive/Avvio.cpp: #include "settings/Impostazioni.h" reaches up from archive to settings (settings/Impostazioni.h)
journal/Giornale.h: #include "app/Avvio.h" reaches up from journal to app (app/Avvio.h)
settings/Impostazioni.h: #include "support/Aiuto.h" reaches up from settings to tests, bench and fuzz (tests/support/Aiuto.h)
shared/Servizio.cpp: #include "ui/Finestra.h" reaches up from shared to shared/ui (shared/ui/Finestra.h)
shared/db/Motore.h: #include "../Globali.h" reaches up from shared/db to shared (shared/Globali.h)
shared/ui/Finestra.h: #include "settings/Impostazioni.h" reaches up from shared/ui to settings (settings/Impostazioni.h)'

if uscita="$("$python" "$controllo" "$albero")"; then
  echo "the check passed a tree with includes up the layers" >&2
  exit 1
fi
if [ "$uscita" != "$atteso" ]; then
  diff <(echo "$atteso") <(echo "$uscita") >&2 || true
  exit 1
fi
