// The journal window on large archives, driven as a user drives it: its load up to the rows
// shown, "Nuovo Movimento" with its refill of the lookup lists, and a save from Enter in "Avere"
// to the row shown and the entry row ready again. Each beside the floor of the same statements
// done straight on SQLite's C API on the same archive in the same run: the window's own work
// (widgets, layout, paint) is what lies between the two.
//
// Counters: pavimento_ms is the floor's mean time, rapporto the window's time over the floor's,
// obiettivo_ms the time the figure must stay under where it has one.

#include "ArchivioGrande.h"
#include "Confronto.h"
#include "Grezzo.h"

#include "journal/F_Contabrio.h"
#include "shared/ArchivioScelto.h"
#include "shared/Messaggi.h"
#include "shared/PoliticaErrori.h"
#include "shared/TestiData.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Answers every box with its first button and keeps what it was asked: a figure is only true
// when the window showed no message on the way.
class MessaggiDelBanco final : public Messaggi::Servizio {
public:
    MessaggiDelBanco() { Messaggi::impostaServizio(this); }
    ~MessaggiDelBanco() override { Messaggi::impostaServizio(nullptr); }
    MessaggiDelBanco(const MessaggiDelBanco &) = delete;
    MessaggiDelBanco &operator=(const MessaggiDelBanco &) = delete;

    Messaggi::Risposta mostra(const Messaggi::Messaggio &m) override
    {
        mostrati.append(m.testo);
        return m.pulsanti == Messaggi::Pulsanti::SiNo ||
                       m.pulsanti == Messaggi::Pulsanti::SiNoAnnulla
                   ? Messaggi::Risposta::Si
                   : Messaggi::Risposta::OK;
    }
    std::optional<QString> chiedi(const Messaggi::Richiesta &) override { return std::nullopt; }

    // A message shown makes the benchmark's figure an error.
    void segnala(benchmark::State &stato) const
    {
        if (!mostrati.isEmpty())
            stato.SkipWithError(qPrintable(mostrati.join(QLatin1Char(' '))));
    }

private:
    QStringList mostrati;
};

// A copy of the large archive that the saves may grow, made once per run.
QString copiaScrivibile(int movimenti)
{
    static std::map<int, QString> copie;
    auto &copia = copie[movimenti];
    if (copia.isEmpty()) {
        const QString sorgente = ArchivioGrande(movimenti);
        copia = QFileInfo(sorgente).path() + QStringLiteral("/finestra-%1.mdb").arg(movimenti);
        QFile::remove(copia);
        QFile::copy(sorgente, copia);
    }
    return copia;
}

// The journal as the launcher's OK loads it, once its activation has shown the rows.
F_Contabrio *caricaGiornale(const QString &percorso)
{
    ScegliArchivio(percorso);
    PoliticaErrori::impostaContatore(0);
    F_Contabrio *giornale = F_Contabrio::mostra();
    QElapsedTimer attesa;
    attesa.start();
    while (giornale && QApplication::activeWindow() != giornale && attesa.elapsed() < 10'000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    return giornale;
}

// The loaded journal, or nothing with the benchmark marked as failed.
F_Contabrio *giornalePronto(benchmark::State &state, const QString &percorso)
{
    F_Contabrio *giornale = caricaGiornale(percorso);
    if (!giornale)
        state.SkipWithError("the journal did not load");
    return giornale;
}

void scaricaGiornale()
{
    F_Contabrio::scarica();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename T> T &controllo(F_Contabrio &giornale, const char *nome)
{
    T *c = giornale.findChild<T *>(QLatin1String(nome));
    if (!c)
        qFatal("the journal has no %s", nome);
    return *c;
}

StatoFiltro annoCorrente()
{
    StatoFiltro s;
    s.annoRif = QString::number(QDate::currentDate().year());
    return s;
}

// OK in the launcher to the journal's rows shown: the load, its checks and its first
// activation (grid, totals and lookup lists). The floor opens the archive and runs the first
// refresh's statements and the lists'.
void BM_Caricamento(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    MessaggiDelBanco messaggi;
    // The first load on an archive brings its schema up to date: the others are the figure.
    if (!giornalePronto(state, percorso))
        return;
    scaricaGiornale();
    Confronto confronto(state);
    bool caricato = true;
    for (auto _ : state) {
        confronto.misura(
            [&] {
                const F_Contabrio *giornale = caricaGiornale(percorso);
                caricato = caricato && giornale && QApplication::activeWindow() == giornale;
            },
            [&] {
                db::ConnessionePtr grezza = ApriGrezza(percorso);
                AggiornamentoGrezzo(grezza.get(), annoCorrente());
                ListeGrezze(grezza.get());
            });
        scaricaGiornale();
    }
    if (!caricato)
        state.SkipWithError("the journal did not come up");
    messaggi.segnala(state);
    confronto.riporta();
}

// "Nuovo Movimento": the entry row emptied and the three lookup lists refilled, each into its
// two boxes.
void BM_NuovoMovimento(benchmark::State &state)
{
    const QString percorso = ArchivioGrande(int(state.range(0)));
    MessaggiDelBanco messaggi;
    F_Contabrio *giornale = giornalePronto(state, percorso);
    if (!giornale)
        return;
    QPushButton &nuovo = controllo<QPushButton>(*giornale, "Command3");
    Confronto confronto(state);
    for (auto _ : state) {
        confronto.misura([&] { nuovo.click(); },
                         [&] {
                             db::ConnessionePtr grezza = ApriGrezza(percorso);
                             ListeGrezze(grezza.get());
                         });
    }
    state.counters["soggetti"] = controllo<QComboBox>(*giornale, "SoggettoRic").count();
    scaricaGiornale();
    messaggi.segnala(state);
    confronto.riporta();
    state.counters["obiettivo_ms"] = 20;
}

// The floor of a save: the same new row written in a write transaction of its own on a
// connection set up as the engine sets its own, then the refresh's statements.
void salvataggioGrezzo(const QString &percorso, const QString &soggetto, bool conLista)
{
    db::ConnessionePtr c = ApriGrezza(percorso);
    sqlite3_exec(c.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(c.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    {
        db::IstruzionePtr ins = PreparaGrezza(
            c.get(),
            QStringLiteral("INSERT INTO TabellaMovimenti (Data, Descrizione, Tipo, Soggetto, "
                           "TipologiaConto, DataCompetenza, Dare, Avere, Nascosto) VALUES (?, ?, "
                           "?, ?, ?, NULL, 0, 12.5, 0)"),
            {QDate::currentDate().toString(Qt::ISODate), QStringLiteral("Incasso giornaliero"),
             QString::fromStdString(ValoreFrequente(CampoFrequente::Tipo)), soggetto,
             QString::fromStdString(ValoreFrequente(CampoFrequente::TipologiaConto))});
        sqlite3_step(ins.get());
    }
    sqlite3_exec(c.get(), "COMMIT", nullptr, nullptr, nullptr);
    AggiornamentoGrezzo(c.get(), StatoFiltro{});
    if (conLista)
        ListaGrezza(c.get(), "SOGGETTO", "Soggetto");
}

// Enter in "Avere" on a typed movement, with every year shown, to the saved row in the grid and
// the entry row empty with the cursor in its date. With a party the journal has not seen yet,
// the party's lists are refilled as well.
void BM_Salvataggio(benchmark::State &state, bool soggettoNuovo)
{
    const QString percorso = copiaScrivibile(int(state.range(0)));
    MessaggiDelBanco messaggi;
    F_Contabrio *giornale = giornalePronto(state, percorso);
    if (!giornale)
        return;
    controllo<QPushButton>(*giornale, "cdata").click(); // every year
    QLineEdit &avere = controllo<QLineEdit>(*giornale, "Avere");
    QLineEdit &data = controllo<QLineEdit>(*giornale, "Data");
    const QString soggettoNoto = QString::fromStdString(ValoreFrequente(CampoFrequente::Soggetto));
    Confronto confronto(state);
    int numero = 0;
    bool pronta = true;
    for (auto _ : state) {
        ++numero;
        RigaMovimento riga;
        riga.data = TestoDaData(QDate::currentDate());
        riga.descrizione = QStringLiteral("Incasso giornaliero");
        riga.tipo = QString::fromStdString(ValoreFrequente(CampoFrequente::Tipo));
        riga.soggetto =
            soggettoNuovo ? QStringLiteral("Cliente nuovo %1").arg(numero) : soggettoNoto;
        riga.tipologiaConto =
            QString::fromStdString(ValoreFrequente(CampoFrequente::TipologiaConto));
        riga.avere = QStringLiteral("12,50");
        giornale->MostraRiga(riga);
        avere.setFocus();
        QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        confronto.misura(
            [&] {
                QApplication::sendEvent(&avere, &invio);
                QApplication::processEvents();
            },
            [&] {
                salvataggioGrezzo(percorso,
                                  soggettoNuovo ? QStringLiteral("Fornitore nuovo %1").arg(numero)
                                                : soggettoNoto,
                                  soggettoNuovo);
            });
        pronta = pronta && giornale->RigaInserimento().descrizione.isEmpty() && data.hasFocus();
    }
    scaricaGiornale();
    if (!pronta)
        state.SkipWithError("the entry row was not ready again after a save");
    messaggi.segnala(state);
    confronto.riporta();
}

} // namespace

BENCHMARK(BM_Caricamento)->Apply(RipetutoA100kEA1M);
BENCHMARK(BM_NuovoMovimento)->Apply(RipetutoA100kEA1M);
BENCHMARK_CAPTURE(BM_Salvataggio, valori_noti, false)->Apply(RipetutoA100kEA1M);
BENCHMARK_CAPTURE(BM_Salvataggio, soggetto_nuovo, true)->Apply(RipetutoA100kEA1M);
