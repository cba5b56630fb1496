#pragma once

#include "support/ArchivioTemporaneo.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

// A small journal every journal test reads: thirteen movements chosen so that each filter
// clause, the order options, the totals' rounding and signs and the lookup lists have something
// to tell apart, plus a few managed list entries.
//
//  # Data        Descrizione      Tipo   Soggetto     Tipologia Dare    Avere    Competenza Nasc.
//  1 2023-12-31  Saldo iniziale   CASSA  Rossi        Apertura  0       1000     -          no
//  2 2024-01-05  Affitto gennaio  BANCA  Immobiliare  Affitti   500     0        2024-01-01 no
//  3 2024-01-05  Vendita banco    CASSA  Bianchi      Vendite   0       250.5    -          no
//  4 2024-02-10  Cena             CASSA  l'Osteria    Spese     80.25   0        -          no
//  5 2024-02-29  Rimborso         BANCA  Èlite        Vendite   0       120      2024-03-31 no
//  6 2024-03-15  Storno           banca  èlite        Vendite   -20     0        -          no
//  7 2024-03-31  Riservato        CASSA  Rossi        Spese     10      0        -          yes
//  8 2024-12-31  Fine anno        CASSA  Rossi        Spese     0.003   0        2025-01-15 no
//  9 2025-01-01  Capodanno        CASSA  Verdi        Vendite   Null    99.99    -          no
// 10 2024-01-20  Retrodatato      BANCA  Bianchi      Affitti   300     300      2024-01-20 no
// 11 2024-06-01  Spazi            CASSA  "   "        " "      5       0        -          no
// 12 2022-05-05  Vecchio          CASSA  Zeta         Vendite   0       40       2022-05-05 yes
// 13 2024-06-02  Arrotondato      BANCA  Verdi        Spese     0.004   0        -          no
//
// Managed lists: TIPO "BANCA" (order 1), "CASSA" (2), "" (3); SOGGETTO "Rossi" (1),
// "Fornitore X" (2); no TIPOLOGIACONTO entry.
void creaArchivioDiProva(const QString &percorso);
// Makes it from nothing: the template creaArchivioDiProva copies.
void costruisciArchivioDiProva(const QString &percorso);

// Adds `quanti` plain movements, numbered on from the last, spread over the days from 2020 on.
void aggiungiMovimentiInSerie(const QString &percorso, int quanti);

// A suite that reads the archive above: made once for the whole suite, never written.
class ConArchivioDiProva : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<CartellaTemporanea>();
        s_percorso = s_dir->percorso(QStringLiteral("Prova.mdb"));
        creaArchivioDiProva(s_percorso);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<CartellaTemporanea> s_dir;
    static inline QString s_percorso;
};
