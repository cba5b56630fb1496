#!/usr/bin/env python3
"""Every #include of the program's sources runs down the layers, never up:

    shared/db  ->  shared  ->  archive  ->  shared/ui  ->  settings  ->  journal  ->  app

A file may include headers of its own layer and of the layers before it. The first three hold
the plain logic and no window: the engine, the shared services and the archive's own logic. The
windows start at shared/ui, the controls and small windows every other window uses (a service
below that shows one asks through a hook that the windows install at start-up); app holds the
launcher above the journal it hands the archive to, and the start-up wiring. The link order only
sees includes that need a symbol; a header-only include up the layers compiles and links all the
same, so the includes themselves are read here. The tests, benchmarks and fuzz targets sit above
every layer and may include anything; the program never includes them.

    strati_test.py <source root>

Names every offending file and include, and fails.
"""

import re
import sys
from pathlib import Path

# Lowest first; a more specific folder before the folder that holds it.
STRATI = [
    ("shared/db", 0),
    ("shared/ui", 3),
    ("shared", 1),
    ("archive", 2),
    ("settings", 4),
    ("journal", 5),
    ("app", 6),
    ("tests", 7),
    ("bench", 7),
    ("fuzz", 7),
]
NOMI = {0: "shared/db", 1: "shared", 2: "archive", 3: "shared/ui", 4: "settings", 5: "journal",
        6: "app", 7: "tests, bench and fuzz"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def strato(relativo):
    """The layer of a path relative to the root, or None outside the layers."""
    for cartella, livello in STRATI:
        if relativo == cartella or relativo.startswith(cartella + "/"):
            return livello
    return None


def risolvi(radice, file, incluso, virgolette):
    """The included file's path relative to the root, as the compiler finds it: beside the
    including file first (quoted form only), then from the root and from tests/ (the tests'
    include folder). A header made at build time (shared/Versione.h) is not in the tree: its
    own path tells its folder. None for a system or Qt header."""
    candidati = [file.parent / incluso] if virgolette else []
    candidati += [radice / incluso, radice / "tests" / incluso]
    for candidato in candidati:
        if candidato.is_file():
            return candidato.resolve().relative_to(radice).as_posix()
    if "/" in incluso and strato(incluso) is not None:
        return incluso
    return None


def violazioni(radice):
    """(file, included file, include as written) for every include that reaches up."""
    trovate = set()
    for cartella in sorted({c.split("/")[0] for c, _ in STRATI}):
        for file in sorted((radice / cartella).rglob("*")):
            if file.suffix not in (".cpp", ".h") or not file.is_file():
                continue
            relativo = file.relative_to(radice).as_posix()
            for riga in file.read_text(encoding="utf-8", errors="replace").splitlines():
                trovato = INCLUDE.match(riga)
                if not trovato:
                    continue
                scritto = trovato.group(2)
                incluso = risolvi(radice, file, scritto, trovato.group(1) == '"')
                if incluso is not None and strato(incluso) > strato(relativo):
                    trovate.add((relativo, incluso, scritto))
    return sorted(trovate)


def main():
    trovate = violazioni(Path(sys.argv[1]).resolve())
    for relativo, incluso, scritto in trovate:
        print(f'{relativo}: #include "{scritto}" reaches up from '
              f'{NOMI[strato(relativo)]} to {NOMI[strato(incluso)]} ({incluso})')
    return 1 if trovate else 0


if __name__ == "__main__":
    sys.exit(main())
