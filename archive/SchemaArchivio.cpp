/*
 * Describes the archive's eight tables as data and applies each description to an archive file.
 * Small builders turn a name and size into field and index definitions. One function per table
 * assembles those definitions, and ControlliTabelle keeps the eight checks in a static list built
 * once. ControllaTabella walks a check in a fixed order: create the table with its first field,
 * add each further field, add each index, then close. Each step is trapped on its own, so one
 * failure does not stop the rest. ColonneMancanti matches the same list against what an opened
 * archive reports, naming each column it lacks.
 */
#include "SchemaArchivio.h"

#include "shared/PoliticaErrori.h"
#include "shared/db/Database.h"
#include "shared/db/ErroreDb.h"

using db::DefinizioneCampo;
using db::DefinizioneIndice;
using db::TipoCampo;

namespace {

// A long field with its fourth member set; every Indice column in this schema is built with it.
DefinizioneCampo contatore(const QString &nome)
{
    return {nome, TipoCampo::Lungo, 0, true, false};
}
// Blank values are allowed unless consentiVuoto is false, as for NomeVar and the TabellaGenerica
// column.
DefinizioneCampo testo(const QString &nome, int dimensione, bool consentiVuoto = true)
{
    return {nome, TipoCampo::Testo, dimensione, false, consentiVuoto};
}
DefinizioneCampo memo(const QString &nome)
{
    return {nome, TipoCampo::Memo, 0, false, true};
}
DefinizioneCampo di(const QString &nome, TipoCampo tipo)
{
    return {nome, tipo, 0, false, false};
}
// Both flags set; univoco sets only the second, semplice neither.
DefinizioneIndice chiavePrimaria(const QString &nome, const QString &campo)
{
    return {nome, campo, true, true};
}
DefinizioneIndice univoco(const QString &nome, const QString &campo)
{
    return {nome, campo, false, true};
}
DefinizioneIndice semplice(const QString &nome, const QString &campo)
{
    return {nome, campo, false, false};
}

// One size for every name, in list order, which is the order the columns are later added to the
// table.
QList<DefinizioneCampo> testi(const QStringList &nomi, int dimensione)
{
    QList<DefinizioneCampo> campi;
    for (const auto &n : nomi)
        campi.append(testo(n, dimensione));
    return campi;
}

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

db::DefinizioneTabella configurazioni()
{
    // Indice must be first: ControllaTabella creates the table with the first field alone and adds
    // the others one at a time in this order.
    QList<DefinizioneCampo> c{contatore(s("Indice"))};
    c +=
        testi({s("RagSociale"), s("Indirizzo"), s("Cap"), s("Comune"), s("Provincia"), s("Piva"),
               s("Tel"), s("Fax"), s("Percorso"), s("PercorsoBackup"), s("prnDocs"), s("Password")},
              200);
    c += {di(s("VisualizzaIntestazione"), TipoCampo::Lungo),
          di(s("VisualizzaLogo"), TipoCampo::Lungo),
          di(s("SalvataggioAutomatico"), TipoCampo::Lungo),
          di(s("NascondiCesi"), TipoCampo::Lungo),
          memo(s("MessaggioFineDoc")),
          di(s("MostraMessaggioFineDoc"), TipoCampo::Lungo)};
    // The bank fields are 250 wide, unlike the 200 of the group above.
    c += testi({s("Banca"), s("Cab"), s("Abi"), s("Cin"), s("CC"), s("Iban"), s("Agenzia")}, 250);
    c += {di(s("X"), TipoCampo::Lungo),     di(s("Y"), TipoCampo::Lungo),
          testo(s("PercorsoRicerca"), 250), di(s("Logo"), TipoCampo::BinarioLungo),
          testo(s("prnDocsPDF"), 250),      testo(s("CodiceFiscale"), 250)};
    c += testi({s("Data"), s("Descrizione"), s("Tipo"), s("Soggetto"), s("TipologiaConto"),
                s("DataCompetenza"), s("Dare"), s("Avere")},
               200);
    return {s("Configurazioni"), c, {chiavePrimaria(s("PrimaryKey"), s("Indice"))}};
}

db::DefinizioneTabella versione()
{
    return {s("TabellaVersione"),
            {contatore(s("Indice")), testo(s("Versione"), 200)},
            {chiavePrimaria(s("PrimaryKey"), s("Indice"))}};
}

// Indice here carries a unique index rather than a primary key, with a plain index on IndiceRif.
db::DefinizioneTabella stampa()
{
    return {s("Stampa"),
            {contatore(s("Indice")), testo(s("Descrizione"), 200),
             di(s("IndiceRif"), TipoCampo::Lungo), memo(s("DescrizioneMemo"))},
            {univoco(s("Primario"), s("Indice")), semplice(s("Secondario"), s("IndiceRif"))}};
}

db::DefinizioneTabella stampa2()
{
    QList<DefinizioneCampo> c{contatore(s("Indice"))};
    c += testi({s("Des1"), s("Des2"), s("Des3"), s("Des4"), s("Des5"), s("Des6")}, 250);
    c += {di(s("IndiceRif"), TipoCampo::Lungo), di(s("Grassetto"), TipoCampo::Lungo)};
    c += testi({s("Des7"), s("Des8"), s("Des9")}, 250);
    // "Secondrio" is the name archives have always carried for this index.
    return {s("Stampa2"),
            c,
            {univoco(s("Primario"), s("Indice")), semplice(s("Secondrio"), s("IndiceRif"))}};
}

// No counter here: the key is NomeVar itself, which may not be blank, so a second variable of the
// same name is refused.
db::DefinizioneTabella variabili()
{
    return {s("Variabili"),
            {testo(s("NomeVar"), 50, false), testo(s("ValoreStringa"), 200)},
            {chiavePrimaria(s("NomeVarInd"), s("NomeVar"))}};
}

db::DefinizioneTabella anagrafiche()
{
    QList<DefinizioneCampo> c{contatore(s("Indice"))};
    c += testi({s("CodiceAnagrafica"), s("RagSociale"), s("Nome"), s("Cognome")}, 250);
    c += testi({s("Indirizzo"), s("Cap"), s("Comune"), s("Provincia"), s("Piva"),
                s("CodiceFiscale"), s("Cellulare"), s("Telefono"), s("Fax"), s("Email"), s("Web")},
               200);
    c += memo(s("Note"));
    return {s("TabellaAnagrafiche"), c, {chiavePrimaria(s("PrimaryKey"), s("Indice"))}};
}

db::DefinizioneTabella movimenti()
{
    // Data and DataCompetenza are date-time fields here, while Configurazioni carries text fields
    // of the same names, 200 wide.
    QList<DefinizioneCampo> c{contatore(s("Indice")), di(s("Data"), TipoCampo::DataOra)};
    c += testi({s("Descrizione"), s("Tipo"), s("Soggetto"), s("TipologiaConto")}, 250);
    c += {di(s("Dare"), TipoCampo::Doppio), di(s("Avere"), TipoCampo::Doppio),
          di(s("DataCompetenza"), TipoCampo::DataOra), di(s("Nascosto"), TipoCampo::SiNo)};
    return {s("TabellaMovimenti"), c, {chiavePrimaria(s("PrimaryKey"), s("Indice"))}};
}

// The first column shares the table's name and may not be blank; with no index listed,
// ControllaTabella only creates the table and adds columns.
db::DefinizioneTabella generica()
{
    return {s("TabellaGenerica"),
            {testo(s("TabellaGenerica"), 250, false), testo(s("Genere"), 250),
             testo(s("Descrizione"), 250), di(s("Ordine"), TipoCampo::Lungo),
             di(s("Colore"), TipoCampo::Doppio)},
            {}};
}

// One step of a check: its failure is passed over, and told when the check reports failures.
template <typename Passo>
void passoFacoltativo(const ControlloTabella &c, const RigaDiStato &riga, Passo &&passo)
{
    // Only ErroreDb is caught; any other exception leaves the whole check.
    try {
        passo();
    } catch (const ErroreDb &e) {
        // Failure text reaches the status line only for checks with riportaErrori, and only the
        // TabellaGenerica entry sets it; the others fail silently.
        if (c.riportaErrori && riga)
            riga(e.descrizione());
    }
}

} // namespace

const QList<ControlloTabella> &ControlliTabelle()
{
    // Built on the first call, when the eight table functions run once; their order is the order
    // ColonneMancanti lists missing columns in.
    static const QList<ControlloTabella> controlli{
        {s("ControllaTabellaConfigurazioni"), s("Controllo Tabella Configurazioni Effettuato"),
         configurazioni()},
        {s("ControllaTabellaVersione"), s("Controllo Tabella Versione Effettuato"), versione()},
        {s("ControllaTabellaStampa"), s("Controllo Tabella Stampa Effettuato"), stampa()},
        {s("ControllaTabellaStampa2"), s("Controllo Tabella Stampa2 Effettuato"), stampa2()},
        {s("ControllaTabellaVariabili"), s("Controllo Variabili Effettuato"), variabili()},
        {s("ControllaTabellaAnagrafiche"), s("Controllo Tabella Anagrafiche Effettuato"),
         anagrafiche()},
        {s("ControllaTabellaMovimenti"), s("Controllo Tabella Movimenti Effettuato"), movimenti()},
        {s("ControllaTabellaGenerica"), s("Controllo Tabella Generica Effettuato"), generica(),
         true},
    };
    return controlli;
}

const ControlloTabella &ControlloPerTabella(const QString &nomeTabella)
{
    // Matched without regard to case, e.g. "tabellamovimenti" finds the movements check; a name
    // matching none throws TabellaNonTrovata.
    for (const auto &c : ControlliTabelle())
        if (c.tabella.nome.compare(nomeTabella, Qt::CaseInsensitive) == 0)
            return c;
    throw ErroreDb::di(NumeroErrore::TabellaNonTrovata, nomeTabella);
}

void ControllaTabella(const ControlloTabella &c, const QString &percorso, const RigaDiStato &riga)
{
    // Opened outside passoFacoltativo, so a failure to open propagates before any step runs.
    db::Database archivio = db::Database::apri(percorso);
    const auto &campi = c.tabella.campi;
    // If the table already exists and creation errors, that error is absorbed and the remaining
    // columns are still tried.
    passoFacoltativo(c, riga, [&] { archivio.creaTabella(c.tabella.nome, campi.first()); });
    // Starts at 1 because field 0 went into the creation; the error from a column that already
    // exists is passed over for that column alone.
    for (qsizetype i = 1; i < campi.size(); ++i)
        passoFacoltativo(c, riga, [&] { archivio.aggiungiCampo(c.tabella.nome, campi.at(i)); });
    for (const auto &indice : c.tabella.indici)
        passoFacoltativo(c, riga, [&] { archivio.aggiungiIndice(c.tabella.nome, indice); });
    // Closing is optional too, and the done line below is written even after failed steps.
    passoFacoltativo(c, riga, [&] { archivio.chiudi(); });
    // riga may be empty, as generaArchivio passes {}, so it is tested before the call.
    if (riga)
        riga(c.rigaFatto);
}

QStringList ColonneMancanti(const QString &percorso)
{
    QStringList mancanti;
    // Under the shared policy, so a busy archive is waited for rather than taken for one that
    // lacks its columns. A table that cannot be read lacks them all: the version stays unwritten
    // and the upgrade is tried again at the next start.
    EsecutoreDati esegui;
    db::Database archivio;
    // Once the opening is skipped no statement runs on the unset handle: every column is missing.
    const bool aperto = esegui([&] { archivio = db::Database::apri(percorso); });
    for (const ControlloTabella &controllo : ControlliTabelle()) {
        const db::DefinizioneTabella &attesa = controllo.tabella;
        // Stays empty when the read is skipped or fails, so campo finds nothing and all the
        // table's columns count as missing.
        db::DefinizioneTabella trovata;
        if (aperto)
            esegui([&] { trovata = archivio.tabella(attesa.nome); });
        // Compared by name only, so a column of another type or size passes; e.g. a
        // TabellaMovimenti without Nascosto adds "TabellaMovimenti.Nascosto".
        for (const db::DefinizioneCampo &campo : attesa.campi)
            if (!trovata.campo(campo.nome))
                mancanti.append(attesa.nome + QLatin1Char('.') + campo.nome);
    }
    return mancanti;
}
