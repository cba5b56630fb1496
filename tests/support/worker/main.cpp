// A second (third, fourth...) copy of the program working on one archive, for the tests that
// need real separate processes: it prints one line at each point a test may wait for.
//
//   aggiungi <archivio> <n> <etichetta>   adds n movements, one data procedure each;
//                                          prints "memorizzati <k>"
//   tieni <archivio>                      opens the archive, prints "pronto", keeps it open
//                                          until its standard input closes
//   esclusivo <archivio>                  holds the archive exclusively, the same way
//   cancella <archivio> <indice>          deletes one movement; prints "cancellato <k>", k the
//                                          rows deleted
//   lista <archivio> <volte> <etichetta>  saves the managed list of "TIPO" that many times, 20
//                                          entries named after the label; prints "registrate <k>"
//   interrotto <archivio> <n>             commits n movements, prints "commessi", then leaves
//                                          a write transaction half done, prints "in corso"
//                                          and waits to be killed
//   loghi <archivio> <n> <etichetta>      saves the configuration record with a logo of its own
//                                          and loads it back, n times, as the configuration
//                                          window does; prints "salvati <s> errati <e>"
//   alterna <archivio> <tenuto> <periodo>  holds the write lock for <tenuto> ms out of every
//                                          <periodo> ms, printing "pronto" at the first hold,
//                                          until its standard input closes
//   compatta <archivio>                   prints "inizio", compacts the archive in place,
//                                          prints "compattato", or "errore <n> <descrizione>"
//   ripristina <backup> <archivio> <cartella> <riserva>
//                                          restores the backup over the archive, keeping the
//                                          safety copy in the folder (or in the reserve one);
//                                          prints "ripristinato <copia>", or "errore <n>
//                                          <descrizione>"
//   esporta <file> <righe> <etichetta>    prints "pronto", waits for its standard input to
//                                          close, exports that many rows named after the label
//                                          to the file; prints "scritto" or "fallito"
//   provvisorio <file>                    makes a provisional file for that file, prints its
//                                          path, keeps it until its standard input closes
//   lavoro                                makes this copy's own work folder, prints its path,
//                                          waits for its standard input to close and ends as
//                                          the program does (TerminaProgramma)
//
// It starts as the program starts: a file-size limit fails a write instead of ending it.

#include "archive/Compattazione.h"
#include "archive/RecordConfigurazione.h"
#include "journal/Esportazione.h"
#include "settings/ListaVoci.h"
#include "shared/ArchivioScelto.h"
#include "shared/FileLavoro.h"
#include "shared/FunzioniPerVariabili.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/Ripristino.h"
#include "shared/TerminaProgramma.h"
#include "shared/db/BloccoArchivio.h"
#include "shared/db/Collazione.h"
#include "shared/db/Database.h"
#include "shared/db/FileProvvisorio.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

void scriviRiga(const QString &riga)
{
    std::fputs(qPrintable(riga + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int fallisci(const QString &motivo)
{
    std::fputs(qPrintable(motivo + QLatin1Char('\n')), stderr);
    return 2;
}

// The test ends a holder by closing our standard input; if the test dies first, so do we.
void attendiFineIngresso()
{
    std::string riga;
    while (std::getline(std::cin, riga)) {
    }
}

// One movement saved the way the journal window saves it: each statement through the shared
// policy, so a busy archive is waited for exactly as in the program.
bool aggiungiMovimento(const QString &percorso, const QString &etichetta, int numero)
{
    EsecutoreDati esegui;
    db::Database archivio;
    db::Recordset rs;
    esegui([&] { archivio = db::Database::apri(percorso); });
    esegui([&] {
        rs = archivio.apriTabella(QStringLiteral("TabellaMovimenti"),
                                  QStringLiteral("WHERE Indice = ?"), {0});
    });
    esegui([&] { rs.aggiungiNuovo(); });
    esegui([&] { rs.impostaCampo(QStringLiteral("Data"), QDate(2024, 1, 1).addDays(numero)); });
    esegui([&] {
        rs.impostaCampo(QStringLiteral("Descrizione"),
                        QStringLiteral("%1-%2").arg(etichetta).arg(numero));
    });
    esegui([&] { rs.impostaCampo(QStringLiteral("Tipo"), QStringLiteral("Incasso")); });
    esegui([&] { rs.impostaCampo(QStringLiteral("TipologiaConto"), QStringLiteral("CASSA")); });
    esegui([&] { rs.impostaCampo(QStringLiteral("Dare"), double(numero)); });
    esegui([&] { rs.aggiorna(); });
    esegui([&] { rs.chiudi(); });
    esegui([&] { archivio.chiudi(); });
    return esegui.tuttoEseguito();
}

int aggiungiMovimenti(const QString &percorso, int quanti, const QString &etichetta)
{
    int memorizzati = 0;
    for (int i = 1; i <= quanti; ++i)
        memorizzati += aggiungiMovimento(percorso, etichetta, i) ? 1 : 0;
    return memorizzati;
}

int tieni(const QString &percorso)
{
    try {
        db::Database archivio = db::Database::apri(percorso);
        scriviRiga(QStringLiteral("pronto"));
        attendiFineIngresso();
        archivio.chiudi();
    } catch (const ErroreDb &e) {
        return fallisci(QStringLiteral("errore %1").arg(e.numero()));
    }
    return 0;
}

int esclusivo(const QString &percorso)
{
    db::BloccoArchivio blocco;
    switch (blocco.prendi(percorso, db::BloccoArchivio::Modo::Esclusivo)) {
    case db::BloccoArchivio::Esito::Preso:
        break;
    case db::BloccoArchivio::Esito::NonConsentito:
        scriviRiga(QStringLiteral("non consentito"));
        return 1;
    default:
        return fallisci(QStringLiteral("archivio occupato"));
    }
    scriviRiga(QStringLiteral("pronto"));
    attendiFineIngresso();
    return 0;
}

// Sleeps up to that long; false once our standard input has closed (the test wants us gone).
bool dormiSeAperto(int millisecondi)
{
    pollfd f{0, POLLIN, 0};
    if (::poll(&f, 1, millisecondi) <= 0)
        return true;
    char c = 0;
    return ::read(0, &c, 1) > 0;
}

struct ChiudiSqlite {
    void operator()(sqlite3 *c) const noexcept { sqlite3_close_v2(c); }
};
struct FinalizzaIstruzione {
    void operator()(sqlite3_stmt *s) const noexcept { sqlite3_finalize(s); }
};

bool eseguiGrezzo(sqlite3 *c, const char *sql)
{
    return sqlite3_exec(c, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Changes the committed rows and adds many more inside one write transaction that never ends.
// The page cache is kept tiny so SQLite has to write pages into the archive itself before the
// commit: the killed process leaves a hot journal and a half-written file, the case recovery
// exists for.
int lasciaTransazioneAperta(const QString &percorso)
{
    sqlite3 *grezza = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza,
                                   SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, ChiudiSqlite> c(grezza);
    if (rc != SQLITE_OK)
        return fallisci(QStringLiteral("apertura non riuscita"));
    db::registraFunzioni(c.get());
    const qint64 dimensionePrima = QFileInfo(percorso).size();
    if (!eseguiGrezzo(c.get(), "PRAGMA cache_size = 10") ||
        !eseguiGrezzo(c.get(), "BEGIN IMMEDIATE") ||
        !eseguiGrezzo(c.get(), "UPDATE TabellaMovimenti SET Descrizione = 'mai confermato'") ||
        !eseguiGrezzo(c.get(), "DELETE FROM TabellaMovimenti WHERE Indice % 2 = 0"))
        return fallisci(QString::fromUtf8(sqlite3_errmsg(c.get())));
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(c.get(),
                       "INSERT INTO TabellaMovimenti (Data, Descrizione, Dare) VALUES "
                       "('2024-06-01', ?, ?)",
                       -1, &s, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizzaIstruzione> inserisci(s);
    const std::string descrizione = "non confermato " + std::string(200, 'x');
    for (int i = 0; i < 2000 && inserisci; ++i) {
        sqlite3_bind_text(inserisci.get(), 1, descrizione.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(inserisci.get(), 2, i);
        if (sqlite3_step(inserisci.get()) != SQLITE_DONE)
            return fallisci(QString::fromUtf8(sqlite3_errmsg(c.get())));
        sqlite3_reset(inserisci.get());
    }
    const QString giornale = percorso + QStringLiteral("-journal");
    if (QFileInfo(percorso).size() <= dimensionePrima || !QFileInfo::exists(giornale))
        return fallisci(QStringLiteral("nessuna pagina scritta prima del commit"));
    scriviRiga(QStringLiteral("in corso"));
    attendiFineIngresso();
    // Still not committed: leave as a killed process would.
    std::_Exit(3);
}

// A logo that tells by itself whether it came through whole: its label, its length, then bytes
// that follow from both.
QByteArray logoDi(const QString &etichetta, int numero)
{
    const QByteArray marca = QStringLiteral("%1-%2|").arg(etichetta).arg(numero).toUtf8();
    const int lunghezza = 1500 + (numero * 397) % 6000;
    QByteArray logo = marca + QByteArray::number(lunghezza) + '|';
    while (logo.size() < lunghezza)
        logo.append(char((logo.size() * 7 + numero) & 0xff));
    return logo;
}

// The label a whole logo carries; empty for bytes that are not one logo, whole.
QString etichettaDelLogo(const QByteArray &logo)
{
    const QList<QByteArray> parti = logo.split('|');
    if (parti.size() < 2)
        return {};
    const QString marca = QString::fromUtf8(parti.at(0));
    const int numero = marca.section(QLatin1Char('-'), -1).toInt();
    const QString etichetta = marca.section(QLatin1Char('-'), 0, -2);
    return logoDi(etichetta, numero) == logo ? marca : QString();
}

// The record's name and logo as one statement reads them: a save stores both at once.
std::pair<QString, QByteArray> recordMemorizzato(const QString &percorso)
{
    db::Database archivio = db::Database::apri(percorso);
    db::Recordset rs = archivio.apriRecordset(
        QStringLiteral("SELECT RagSociale, Logo FROM Configurazioni ORDER BY Indice LIMIT 1"));
    return {rs.campo(QStringLiteral("RagSociale")).toString(),
            rs.campo(QStringLiteral("Logo")).toByteArray()};
}

int loghi(const QString &percorso, int quanti, const QString &etichetta)
{
    int salvati = 0;
    int errati = 0;
    for (int i = 1; i <= quanti; ++i) {
        const QString marca = QStringLiteral("%1-%2").arg(etichetta).arg(i);
        if (SalvaConfigurazione(percorso, {{QStringLiteral("RagSociale"), marca}},
                                logoDi(etichetta, i)))
            continue; // not saved, and told so: nothing to check
        ++salvati;
        try {
            // Another copy may have saved since; what is stored must still be one whole save.
            const auto [nome, logo] = recordMemorizzato(percorso);
            if (etichettaDelLogo(logo) != nome) {
                ++errati;
                std::fputs(qPrintable(QStringLiteral("salvato %1, memorizzati %2 e %3 byte\n")
                                          .arg(marca, nome)
                                          .arg(logo.size())),
                           stderr);
            }
        } catch (const ErroreDb &) {
            // Busy just now: the load below still checks this round.
        }
        const ConfigurazioneLetta letta = LeggiConfigurazione(percorso);
        QFile file(letta.fileLogo);
        if (letta.fileLogo.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray caricato = file.readAll();
        if (etichettaDelLogo(caricato).isEmpty()) {
            ++errati;
            std::fputs(qPrintable(QStringLiteral("caricati %1 byte non di un logo intero\n")
                                      .arg(caricato.size())),
                       stderr);
        }
    }
    scriviRiga(QStringLiteral("salvati %1 errati %2").arg(salvati).arg(errati));
    return 0;
}

// Another copy of the program that keeps saving in long transactions: the archive's write lock
// is taken for `tenuto` ms out of every `periodo` ms.
int alterna(const QString &percorso, int tenuto, int periodo)
{
    sqlite3 *grezza = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &grezza, SQLITE_OPEN_READWRITE,
                    nullptr);
    std::unique_ptr<sqlite3, ChiudiSqlite> c(grezza);
    sqlite3_busy_timeout(c.get(), periodo);
    bool primo = true;
    for (;;) {
        if (!eseguiGrezzo(c.get(), "BEGIN IMMEDIATE"))
            return fallisci(QString::fromUtf8(sqlite3_errmsg(c.get())));
        if (std::exchange(primo, false))
            scriviRiga(QStringLiteral("pronto"));
        const bool aperto = dormiSeAperto(tenuto);
        eseguiGrezzo(c.get(), "ROLLBACK");
        if (!aperto || !dormiSeAperto(periodo - tenuto))
            return 0;
    }
}

// The failure as the test reads it: its number, then what the user is told.
int erroreRiportato(const ErroreDb &e)
{
    scriviRiga(QStringLiteral("errore %1 %2").arg(e.numero()).arg(e.descrizione()));
    return 2;
}

int compatta(const QString &percorso)
{
    scriviRiga(QStringLiteral("inizio"));
    try {
        CompattaSulPosto(percorso);
    } catch (const ErroreDb &e) {
        return erroreRiportato(e);
    }
    scriviRiga(QStringLiteral("compattato"));
    return 0;
}

// Rows that tell whose they are: the label in every text cell, the row's number in the amount.
int esporta(const QString &file, int righe, const QString &etichetta)
{
    scriviRiga(QStringLiteral("pronto"));
    attendiFineIngresso();
    const SorgenteRighe sorgente{
        righe + 1, [&](int r) -> RigaEsportata {
            if (r == 0)
                return {QStringLiteral("Data"), QStringLiteral("Descrizione")};
            const QString testo = QStringLiteral("%1-%2").arg(etichetta).arg(r);
            return {QStringLiteral("01/03/2024"), testo,    etichetta, testo, etichetta, QString(),
                    QString::number(r),           QString()};
        }};
    const bool scritto =
        ScriviEsportazione(file, ModelloFoglio{}, sorgente) == EsitoScrittura::Scritto;
    scriviRiga(scritto ? QStringLiteral("scritto") : QStringLiteral("fallito"));
    return 0;
}

int provvisorio(const QString &file)
{
    try {
        const db::FileProvvisorio proprio(file);
        scriviRiga(proprio.percorso());
        attendiFineIngresso();
    } catch (const ErroreDb &e) {
        return fallisci(QStringLiteral("errore %1").arg(e.numero()));
    }
    return 0;
}

int ripristina(const QStringList &a)
{
    try {
        scriviRiga(QStringLiteral("ripristinato ") +
                   RipristinaBackup(a.at(2), a.at(3), a.at(4), a.at(5)));
    } catch (const ErroreDb &e) {
        return erroreRiportato(e);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    db::ignoraSegnaleLimiteFile();
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString comando = a.value(1);
    const QString percorso = a.value(2);
    if (comando == QLatin1String("aggiungi") && a.size() == 5) {
        const int memorizzati = aggiungiMovimenti(percorso, a.at(3).toInt(), a.at(4));
        scriviRiga(QStringLiteral("memorizzati %1").arg(memorizzati));
        std::fputs(
            qPrintable(
                QStringLiteral("chiamate alla politica %1\n").arg(PoliticaErrori::contatore())),
            stderr);
        return 0;
    }
    if (comando == QLatin1String("scrivi-variabile") && a.size() == 5) {
        ScegliArchivio(percorso);
        ScriviVariabile(a.at(3), a.at(4));
        scriviRiga(QStringLiteral("scritta"));
        return 0;
    }
    if (comando == QLatin1String("leggi-variabile") && a.size() == 4) {
        ScegliArchivio(percorso);
        scriviRiga(QStringLiteral("valore ") + LeggiVariabile(a.at(3)));
        return 0;
    }
    if (comando == QLatin1String("alterna") && a.size() == 5)
        return alterna(percorso, a.at(3).toInt(), a.at(4).toInt());
    if (comando == QLatin1String("compatta") && a.size() == 3)
        return compatta(percorso);
    if (comando == QLatin1String("ripristina") && a.size() == 6)
        return ripristina(a);
    if (comando == QLatin1String("cancella") && a.size() == 4) {
        try {
            db::Database archivio = db::Database::apri(percorso);
            const int cancellati = archivio.esegui(
                QStringLiteral("DELETE FROM TabellaMovimenti WHERE Indice = ?"), {a.at(3).toInt()});
            archivio.chiudi();
            scriviRiga(QStringLiteral("cancellato %1").arg(cancellati));
        } catch (const ErroreDb &e) {
            return fallisci(QStringLiteral("errore %1").arg(e.numero()));
        }
        return 0;
    }
    if (comando == QLatin1String("lista") && a.size() == 5) {
        QStringList voci;
        for (int i = 1; i <= 20; ++i)
            voci.append(QStringLiteral("%1-%2").arg(a.at(4)).arg(i, 2, 10, QLatin1Char('0')));
        int registrate = 0;
        for (int volta = 0; volta < a.at(3).toInt(); ++volta)
            registrate += RegistraListaVoci(percorso, QStringLiteral("TIPO"), voci) ? 0 : 1;
        scriviRiga(QStringLiteral("registrate %1").arg(registrate));
        return 0;
    }
    if (comando == QLatin1String("tieni") && a.size() == 3)
        return tieni(percorso);
    if (comando == QLatin1String("esclusivo") && a.size() == 3)
        return esclusivo(percorso);
    if (comando == QLatin1String("interrotto") && a.size() == 4) {
        const int quanti = a.at(3).toInt();
        if (aggiungiMovimenti(percorso, quanti, QStringLiteral("confermato")) != quanti)
            return fallisci(QStringLiteral("movimenti non memorizzati"));
        scriviRiga(QStringLiteral("commessi"));
        return lasciaTransazioneAperta(percorso);
    }
    if (comando == QLatin1String("loghi") && a.size() == 5)
        return loghi(percorso, a.at(3).toInt(), a.at(4));
    if (comando == QLatin1String("esporta") && a.size() == 5)
        return esporta(percorso, a.at(3).toInt(), a.at(4));
    if (comando == QLatin1String("provvisorio") && a.size() == 3)
        return provvisorio(percorso);
    if (comando == QLatin1String("lavoro") && a.size() == 2) {
        scriviRiga(CartellaLavoroPrivata());
        attendiFineIngresso();
        TerminaProgramma(0);
    }
    return fallisci(QStringLiteral(
        "uso: archive_worker aggiungi|cancella|lista|tieni|esclusivo|interrotto|scrivi-variabile|"
        "leggi-variabile|loghi|alterna|compatta|ripristina|esporta|provvisorio <archivio> ... | "
        "lavoro"));
}
