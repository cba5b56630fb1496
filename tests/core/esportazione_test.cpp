/*
 * Tests the journal's export of grid rows to an xlsx workbook, checking each result with openpyxl
 * and LibreOffice readers that do not share the writer's code. A SorgenteRighe gives a row count
 * and a function that builds row r, where row 0 is the header. ScriviEsportazione writes those
 * rows over a ModelloFoglio read from a template by LeggiModello, or over an empty one, and can
 * report progress. It returns an EsitoScrittura. The cases also cover how template rows are kept,
 * bad templates, a replaced daily file, failures that must leave no file or an earlier file whole,
 * and two worker copies exporting to the same path at once.
 */
#include "journal/Esportazione.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Lavoratore.h"
#include "support/LetturaLibreOffice.h"
#include "support/LetturaOpenpyxl.h"
#include "support/NomiCasi.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <sys/resource.h>
#include <utility>

namespace {

// The sixth caption, in column F, is empty, and the readers must show no F1 cell.
const RigaEsportata Intestazione{QStringLiteral("Data"),      QStringLiteral("Descrizione"),
                                 QStringLiteral("Tipo"),      QStringLiteral("Soggetto"),
                                 QStringLiteral("Tipologia"), QString(),
                                 QStringLiteral("USCITE"),    QStringLiteral("ENTRATE")};

// An empty cell, which the readers show as no cell at all.
const CellaEsportata Vuota{QString()};

// Three movements as the export takes them from the grid: a zero amount and a missing
// competence date blank.
SorgenteRighe griglia(int movimenti = 3)
{
    // Row 0 is the header, so the count is movimenti + 1; griglia() gives 4 rows. Row r is dated
    // 2024-03-r, so movimenti may be at most 31. Row 2 alone carries a competence date, and row 3
    // has an income of 10 instead of an expense.
    return {movimenti + 1, [](int r) -> RigaEsportata {
                if (r == 0)
                    return Intestazione;
                return {QDate(2024, 3, r),
                        QStringLiteral("Movimento %1").arg(r),
                        QStringLiteral("CASSA"),
                        QString::fromUtf8("l'Osteria è"),
                        QStringLiteral("Spese"),
                        r == 2 ? CellaEsportata(QDate(2024, 3, 31)) : Vuota,
                        r == 3 ? Vuota : CellaEsportata(1234.5),
                        r == 3 ? CellaEsportata(10.0) : Vuota};
            }};
}

// A template whose sheet already holds a title in A1, a note in A3 and a number in J2.
void creaModelloConTitolo(const QString &percorso)
{
    // Indices are zero-based (row, column): (0,0) is A1, (2,0) is A3, (1,9) is J2 and (6,1) is B7.
    // B7 lies past the grid and has an empty column A.
    lxw_workbook *libro = workbook_new(QFile::encodeName(percorso).constData());
    lxw_worksheet *foglio = workbook_add_worksheet(libro, "Foglio1");
    worksheet_write_string(foglio, 0, 0, "Prima nota", nullptr);
    worksheet_write_string(foglio, 2, 0, "Riga riservata", nullptr);
    worksheet_write_number(foglio, 1, 9, 42, nullptr);
    worksheet_write_string(foglio, 6, 1, "In fondo", nullptr);
    ASSERT_EQ(workbook_close(libro), LXW_NO_ERROR);
}

std::string comeLoLeggeOpenpyxl(const QString &percorso)
{
    return FoglioLettoDaOpenpyxl(percorso).toStdString();
}

TEST(Esportazione, FileNameIsTheDayWithXlsx)
{
    EXPECT_EQ(NomeFileEsportazione(QDate(2024, 3, 5)), QStringLiteral("05.03.2024.xlsx"));
}

TEST(Esportazione, TemplateMadeByTheProgramHasAnEmptyFoglio1)
{
    CartellaTemporanea dir;
    const QString modello = dir.percorso(NomeModello);
    // A template made by the program must read back as a Foglio1 with no cells.
    ASSERT_TRUE(CreaModelloVuoto(modello));
    const auto letto = LeggiModello(modello);
    ASSERT_TRUE(letto.has_value());
    EXPECT_TRUE(letto->celle.empty());
}

TEST(Esportazione, UnreadableTemplateIsNoTemplate)
{
    CartellaTemporanea dir;
    // Three ways to lack a template: no file, a file that is not a workbook, and a workbook
    // without Foglio1. Each gives an empty optional.
    EXPECT_FALSE(LeggiModello(dir.percorso(QStringLiteral("manca"))).has_value());
    const QString testo = dir.percorso(QStringLiteral("testo"));
    scriviFile(testo, "non sono un libro");
    EXPECT_FALSE(LeggiModello(testo).has_value());
    // A workbook without the sheet "Foglio1".
    const QString altro = dir.percorso(QStringLiteral("altro.xlsx"));
    lxw_workbook *libro = workbook_new(QFile::encodeName(altro).constData());
    workbook_add_worksheet(libro, "Sheet1");
    ASSERT_EQ(workbook_close(libro), LXW_NO_ERROR);
    EXPECT_FALSE(LeggiModello(altro).has_value());
}

TEST(Esportazione, GridWrittenWithItsTypesAndReadBackByASecondReader)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(NomeFileEsportazione(QDate(2024, 3, 5)));
    std::vector<int> avanzamento;
    // The callback receives counts of rows done; 4 is the header plus 3 movements.
    ASSERT_EQ(ScriviEsportazione(file, ModelloFoglio{}, griglia(),
                                 [&](int fatte) { avanzamento.push_back(fatte); }),
              EsitoScrittura::Scritto);
    // However few reports the pace lets through, they rise and end on the last row.
    ASSERT_FALSE(avanzamento.empty());
    EXPECT_TRUE(std::is_sorted(avanzamento.begin(), avanzamento.end()));
    EXPECT_EQ(avanzamento.back(), 4);
    // The header keeps its captions, the competence column's empty one blank; dates are dates
    // and amounts numbers, each with its format.
    EXPECT_EQ(comeLoLeggeOpenpyxl(file),
              "A1=Data|B1=Descrizione|C1=Tipo|D1=Soggetto|E1=Tipologia|G1=USCITE|H1=ENTRATE\n"
              "A2=2024-03-01 [d dd/mm/yyyy]|B2=Movimento 1|C2=CASSA|D2=l'Osteria è|E2=Spese|"
              "G2=1234.5 [n #,##0.00]\n"
              "A3=2024-03-02 [d dd/mm/yyyy]|B3=Movimento 2|C3=CASSA|D3=l'Osteria è|E3=Spese|"
              "F3=2024-03-31 [d dd/mm/yyyy]|G3=1234.5 [n #,##0.00]\n"
              "A4=2024-03-03 [d dd/mm/yyyy]|B4=Movimento 3|C4=CASSA|D4=l'Osteria è|E4=Spese|"
              "H4=10 [n #,##0.00]");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(file).fileName()});
}

TEST(Esportazione, ASpreadsheetProgramReadsNumbersAndDatesItCanSum)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(NomeFileEsportazione(QDate(2024, 3, 5)));
    ASSERT_EQ(ScriviEsportazione(file, ModelloFoglio{}, griglia()), EsitoScrittura::Scritto);
    // LibreOffice under the Italian locale: numbers shown 1.234,50, dates dd/mm/yyyy.
    EXPECT_EQ(FoglioLettoDaLibreOffice(file).toStdString(),
              "A1=Data|B1=Descrizione|C1=Tipo|D1=Soggetto|E1=Tipologia|G1=USCITE|H1=ENTRATE\n"
              "A2=2024-03-01 (01/03/2024)|B2=Movimento 1|C2=CASSA|D2=l'Osteria è|E2=Spese|"
              "G2=1234.5 (1.234,50)\n"
              "A3=2024-03-02 (02/03/2024)|B3=Movimento 2|C3=CASSA|D3=l'Osteria è|E3=Spese|"
              "F3=2024-03-31 (31/03/2024)|G3=1234.5 (1.234,50)\n"
              "A4=2024-03-03 (03/03/2024)|B4=Movimento 3|C4=CASSA|D4=l'Osteria è|E4=Spese|"
              "H4=10 (10,00)");
}

TEST(Esportazione, EachKindOfCellKeepsItsType)
{
    // One case a row, in column A.
    const std::vector<std::pair<CellaEsportata, std::string>> casi = {
        {QDate(2024, 1, 15), "A2=2024-01-15 [d dd/mm/yyyy]"},
        {QDate(1900, 3, 1), "A3=1900-03-01 [d dd/mm/yyyy]"},
        // Before March 1900 a spreadsheet's day count is off: the date stays as it reads.
        {QDate(1900, 2, 28), "A4=28/02/1900"},
        {1234.5, "A5=1234.5 [n #,##0.00]"},
        {-20.0, "A6=-20 [n #,##0.00]"},
        {0.01, "A7=0.01 [n #,##0.00]"},
        {Vuota, ""},
        // A text that looks like an amount stays a text.
        {QStringLiteral("12,50"), "A9=12,50"},
    };
    // 8 cases plus the header row give 9 rows.
    const int righe = int(casi.size()) + 1;
    CartellaTemporanea dir;
    const QString file = dir.percorso(QStringLiteral("tipi.xlsx"));
    ASSERT_EQ(ScriviEsportazione(file, ModelloFoglio{},
                                 {righe,
                                  [&](int r) {
                                      RigaEsportata riga;
                                      riga.fill(Vuota);
                                      riga[0] = r == 0 ? CellaEsportata(QStringLiteral("Data"))
                                                       : casi[std::size_t(r - 1)].first;
                                      return riga;
                                  }}),
              EsitoScrittura::Scritto);
    std::string atteso = "A1=Data";
    for (const auto &[cella, letta] : casi)
        atteso += "\n" + letta;
    EXPECT_EQ(comeLoLeggeOpenpyxl(file), atteso);
}

TEST(Esportazione, TemplateRowsWithColumnAFilledAreKeptAndNotWritten)
{
    CartellaTemporanea dir;
    const QString modello = dir.percorso(NomeModello);
    creaModelloConTitolo(modello);
    const auto letto = LeggiModello(modello);
    ASSERT_TRUE(letto.has_value());
    // colonnaAPiena takes zero-based rows: rows 0 and 2 are A1 and A3.
    EXPECT_TRUE(letto->colonnaAPiena(0));
    EXPECT_FALSE(letto->colonnaAPiena(1));
    EXPECT_TRUE(letto->colonnaAPiena(2));

    const QString file = dir.percorso(QStringLiteral("uscita.xlsx"));
    // Grid row r goes to sheet row r + 1. Sheet rows 1 and 3 have column A filled, so the header
    // and Movimento 2 are dropped and those rows stay as the template had them. J2 joins Movimento
    // 1's row, and rows 5 and 6 are empty lines before B7.
    ASSERT_EQ(ScriviEsportazione(file, *letto, griglia()), EsitoScrittura::Scritto);
    EXPECT_EQ(
        comeLoLeggeOpenpyxl(file),
        std::string("A1=Prima nota\n"
                    "A2=2024-03-01 [d dd/mm/yyyy]|B2=Movimento 1|C2=CASSA|D2=l'Osteria è|E2=Spese|"
                    "G2=1234.5 [n #,##0.00]|J2=42 [n General]\n"
                    "A3=Riga riservata\n"
                    "A4=2024-03-03 [d dd/mm/yyyy]|B4=Movimento 3|C4=CASSA|D4=l'Osteria è|E4=Spese|"
                    "H4=10 [n #,##0.00]\n"
                    "\n\n"
                    "B7=In fondo"));
}

TEST(Esportazione, FolderThatDoesNotExistIsAFailure)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(QStringLiteral("manca/05.03.2024.xlsx"));
    // Fails and leaves no file behind.
    EXPECT_EQ(ScriviEsportazione(file, ModelloFoglio{}, griglia(1)), EsitoScrittura::Fallito);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Esportazione, ASecondExportOfTheDayReplacesTheFirst)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(QStringLiteral("05.03.2024.xlsx"));
    ASSERT_EQ(ScriviEsportazione(file, ModelloFoglio{}, griglia(3)), EsitoScrittura::Scritto);
    ASSERT_EQ(ScriviEsportazione(file, ModelloFoglio{}, griglia(1)), EsitoScrittura::Scritto);
    const std::string letto = comeLoLeggeOpenpyxl(file);
    // The second export writes a header and one movement, so exactly one newline is expected: none
    // of the first export's 4 rows may survive.
    EXPECT_EQ(std::count(letto.begin(), letto.end(), '\n'), 1) << letto;
}

// A template of the sheet "Foglio1" whose part is padded with that many blanks: sound XML, and
// a package of a few kilobytes whatever the padding.
void creaModelloImbottito(const QString &percorso, int blanks)
{
    // A bare package of three parts with an inline string in A1. Deflate packs the run of blanks
    // into little space, so the unpacked sheet can be far larger than the file.
    zipFile zip = zipOpen64(QFile::encodeName(percorso).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const auto parte = [&](const char *nome, const QByteArray &dati) {
        ASSERT_EQ(zipOpenNewFileInZip64(zip, nome, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, dati.constData(), unsigned(dati.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    };
    parte("xl/workbook.xml",
          "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Foglio1\" r:id=\"rId1\"/></sheets>"
          "</workbook>");
    parte("xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "</Relationships>");
    parte("xl/worksheets/sheet1.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Titolo</t>"
          "</is></c></row></sheetData>" +
              QByteArray(blanks, ' ') + "</worksheet>");
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

TEST(Esportazione, ATemplateThatWouldUnpackBeyondATemplatesSizeIsRefused)
{
    CartellaTemporanea dir;
    const QString modello = dir.percorso(NomeModello);
    // With 1000 blanks the template is accepted and its A1 is seen.
    creaModelloImbottito(modello, 1000);
    const auto letto = LeggiModello(modello);
    ASSERT_TRUE(letto.has_value());
    EXPECT_TRUE(letto->colonnaAPiena(0));

    // 64 MiB of blanks that pack below 1 MiB, as the next line checks, so the refusal must come
    // from the unpacked size and not from the file size.
    creaModelloImbottito(modello, 64 * 1024 * 1024);
    ASSERT_LT(QFileInfo(modello).size(), 1024 * 1024);
    EXPECT_FALSE(LeggiModello(modello).has_value());
}

// Rows as the worker exports them: its label in the description, every row present.
void verificaRigheDiUnaCopia(const QString &file, int righe, const QStringList &etichette)
{
    // Expects righe + 1 lines: the header plus every exported row.
    const QStringList lette = FoglioLettoDaOpenpyxl(file).split(QLatin1Char('\n'));
    ASSERT_EQ(lette.size(), righe + 1) << lette.first().toStdString();
    // Takes the label from B2. From "…|B2=A-1|…", the second '|' field gives "B2=A-1", the text
    // after '=' gives "A-1", and the text before '-' gives "A".
    const QString etichetta = lette.at(1)
                                  .section(QLatin1Char('|'), 1, 1)
                                  .section(QLatin1Char('='), 1)
                                  .section(QLatin1Char('-'), 0, 0);
    ASSERT_TRUE(etichette.contains(etichetta)) << lette.at(1).toStdString();
    // Every row must carry that same label with its own number, so a file mixing the rows of two
    // copies fails here.
    for (int r = 1; r <= righe; ++r)
        ASSERT_EQ(lette.at(r).section(QLatin1Char('|'), 1, 1),
                  QStringLiteral("B%1=%2-%3").arg(r + 1).arg(etichetta).arg(r))
            << "row " << r;
}

// Two copies of the program export into one folder on one day, at the same moment: each either
// puts a whole file of its own rows there, or says it could not.
TEST(Esportazione, TwoCopiesExportingTogetherEachWriteTheirOwnWholeFileOrSaySo)
{
    CartellaTemporanea dir;
    const QString file = dir.percorso(NomeFileEsportazione(QDate::currentDate()));
    constexpr int Righe = 4000;
    // Six rounds, each with two fresh worker copies exporting 4000 rows to the same path.
    for (int giro = 0; giro < 6; ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro));
        Lavoratore a(
            {QStringLiteral("esporta"), file, QString::number(Righe), QStringLiteral("A")});
        Lavoratore b(
            {QStringLiteral("esporta"), file, QString::number(Righe), QStringLiteral("B")});
        // Both copies must report "pronto" before either is released, so the two exports start
        // together.
        ASSERT_EQ(a.riga(), QStringLiteral("pronto"));
        ASSERT_EQ(b.riga(), QStringLiteral("pronto"));
        a.rilasciaSenzaAttendere();
        b.rilasciaSenzaAttendere();
        QStringList scritti;
        for (auto [copia, etichetta] :
             {std::pair{&a, QStringLiteral("A")}, {&b, QStringLiteral("B")}}) {
            const QString esito = copia->riga();
            // Any reply other than the two outcomes, including the copy's error output, fails the
            // round.
            ASSERT_TRUE(esito == QLatin1String("scritto") || esito == QLatin1String("fallito"))
                << esito.toStdString() << copia->errori().toStdString();
            if (esito == QLatin1String("scritto"))
                scritti.append(etichetta);
        }
        ASSERT_TRUE(a.rilascia() && b.rilascia());
        // If neither copy wrote, there is no file to check in this round.
        if (scritti.isEmpty())
            continue;
        verificaRigheDiUnaCopia(file, Righe, scritti);
        EXPECT_EQ(QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(file).fileName()});
    }
}

// nome names the case, limite is the RLIMIT_FSIZE value in bytes, and righe is the number of rows
// the worker exports.
struct CasoLimite {
    const char *nome;
    rlim_t limite;
    int righe;
};

class EsportazioneConLimite : public ::testing::TestWithParam<CasoLimite> {};

// A file-size limit (ulimit -f) on the copy that exports: it says it could not write, it is not
// ended by the signal, and the earlier file of the day stays whole.
TEST_P(EsportazioneConLimite, FailsWithoutEndingAndKeepsTheEarlierFile)
{
    const CasoLimite &caso = GetParam();
    CartellaTemporanea dir;
    const QString file = dir.percorso(NomeFileEsportazione(QDate::currentDate()));
    ASSERT_EQ(ScriviEsportazione(file, ModelloFoglio{}, griglia(1)), EsitoScrittura::Scritto);
    const QByteArray prima = leggiFile(file);
    const rlim_t limite = caso.limite;
    Lavoratore copia(
        {QStringLiteral("esporta"), file, QString::number(caso.righe), QStringLiteral("L")},
        [limite] {
            const rlimit r{limite, limite};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
    ASSERT_EQ(copia.riga(), QStringLiteral("pronto"));
    copia.rilasciaSenzaAttendere();
    // The limit must surface as a reported failure rather than as a written file.
    EXPECT_EQ(copia.riga().toStdString(), "fallito") << copia.errori().toStdString();
    EXPECT_TRUE(copia.rilascia()); // ended by itself, not by SIGXFSZ
    // The one-movement file written earlier must match byte for byte.
    EXPECT_TRUE(leggiFile(file) == prima);
    EXPECT_EQ(QDir(dir.cartella()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(file).fileName()});
}

// The workbook itself is larger than the limit; or the workbook, packed, would fit, but the
// sheet the library writes to its own temporary file first would not.
INSTANTIATE_TEST_SUITE_P(Limiti, EsportazioneConLimite,
                         ::testing::Values(CasoLimite{"workbook larger", 4 * 1024, 10},
                                           CasoLimite{"sheet larger than the packed workbook",
                                                      512 * 1024, 20000}),
                         NomeDalTesto<&CasoLimite::nome>{});

} // namespace
