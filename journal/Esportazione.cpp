#include "Esportazione.h"

#include "ScritturaFoglio.h"
#include "VerificaEsportazione.h"
#include "ZipLetto.h"
#include "shared/db/ErroreDb.h"
#include "shared/db/FileProvvisorio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

// A template is a sheet with a few titles. A part that unpacks to more is no template, but may
// be a small file that would fill the memory.
constexpr ZPOS64_T MassimoParteModello = 8 * 1024 * 1024;

// One part of the package, whole; nothing when it is missing, unreadable or larger than a
// template's part can be.
std::optional<QByteArray> voce(const ZipLetto &zip, const QString &nome)
{
    QByteArray dati;
    const auto aggiungi = [&](QByteArrayView blocco) {
        dati.append(blocco);
        return true;
    };
    if (!leggiParte(zip, nome.toUtf8().constData(), aggiungi, MassimoParteModello))
        return std::nullopt;
    return dati;
}

QString attributo(const QXmlStreamReader &xml, QLatin1String nome)
{
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == nome)
            return a.value().toString();
    return {};
}

// The sheet's part name inside the package, from the workbook and its relationships.
std::optional<QString> parteDelFoglio(const ZipLetto &zip)
{
    const auto libro = voce(zip, QStringLiteral("xl/workbook.xml"));
    const auto relazioni = voce(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!libro || !relazioni)
        return std::nullopt;
    QString id;
    for (QXmlStreamReader xml(*libro); !xml.atEnd() && id.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("sheet") &&
            attributo(xml, QLatin1String("name")) == NomeFoglio)
            id = attributo(xml, QLatin1String("id"));
    }
    if (id.isEmpty())
        return std::nullopt;
    for (QXmlStreamReader xml(*relazioni); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("Relationship") ||
            attributo(xml, QLatin1String("Id")) != id)
            continue;
        const QString destinazione = attributo(xml, QLatin1String("Target"));
        return destinazione.startsWith(QLatin1Char('/')) ? destinazione.mid(1)
                                                         : QStringLiteral("xl/") + destinazione;
    }
    return std::nullopt;
}

QStringList testiCondivisi(const ZipLetto &zip)
{
    QStringList testi;
    const auto dati = voce(zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!dati)
        return testi;
    for (QXmlStreamReader xml(*dati); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            testi.append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !testi.isEmpty())
            testi.last() += xml.readElementText();
    }
    return testi;
}

// "C12" -> column 2 (from 0); -1 when there are no letters.
int colonnaDi(const QString &riferimento)
{
    int colonna = 0;
    int lettere = 0;
    for (const QChar c : riferimento) {
        if (!c.isLetter())
            break;
        colonna = colonna * 26 + (c.toUpper().unicode() - 'A' + 1);
        ++lettere;
    }
    return lettere ? colonna - 1 : -1;
}

int rigaDi(const QString &riferimento)
{
    qsizetype i = 0;
    while (i < riferimento.size() && riferimento[i].isLetter())
        ++i;
    return riferimento.mid(i).toInt() - 1;
}

void leggiFoglio(const QByteArray &dati, const QStringList &condivisi, ModelloFoglio &modello)
{
    QXmlStreamReader xml(dati);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c"))
            continue;
        const QString rif = attributo(xml, QLatin1String("r"));
        const QString tipo = attributo(xml, QLatin1String("t"));
        QString valore;
        bool haValore = false;
        // The cell's value: <v>, or the inline string's <t> pieces.
        while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() &&
                (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
                valore += xml.readElementText();
                haValore = true;
            }
        }
        const int riga = rigaDi(rif);
        const int colonna = colonnaDi(rif);
        if (!haValore || riga < 0 || colonna < 0)
            continue;
        QVariant v;
        if (tipo == QLatin1String("s")) {
            const int n = valore.toInt();
            v = n >= 0 && n < condivisi.size() ? condivisi[n] : QString();
        } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str") ||
                   tipo == QLatin1String("e")) {
            v = valore;
        } else if (tipo == QLatin1String("b")) {
            v = valore == QLatin1String("1");
        } else {
            v = valore.toDouble();
        }
        modello.celle[riga][colonna] = v;
    }
}

struct ChiudiLibro {
    void operator()(lxw_workbook *libro) const { workbook_close(libro); }
};

} // namespace

bool ModelloFoglio::colonnaAPiena(int riga) const
{
    const auto r = celle.find(riga);
    if (r == celle.end())
        return false;
    const auto a = r->second.find(0);
    return a != r->second.end() && !a->second.toString().isEmpty();
}

std::optional<ModelloFoglio> LeggiModello(const QString &percorso)
{
    const ZipLetto zip = apriZip(percorso);
    if (!zip)
        return std::nullopt;
    const std::optional<QString> parte = parteDelFoglio(zip);
    if (!parte)
        return std::nullopt;
    const QStringList condivisi = testiCondivisi(zip);
    const auto foglio = voce(zip, *parte);
    if (!foglio)
        return std::nullopt;
    ModelloFoglio modello;
    leggiFoglio(*foglio, condivisi, modello);
    return modello;
}

bool CreaModelloVuoto(const QString &percorso)
{
    lxw_workbook *libro = workbook_new(QFile::encodeName(percorso).constData());
    if (!libro)
        return false;
    workbook_add_worksheet(libro, NomeFoglio.toUtf8().constData());
    return workbook_close(libro) == LXW_NO_ERROR;
}

QString NomeFileEsportazione(const QDate &giorno)
{
    return giorno.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(".xlsx");
}

EsitoScrittura ScriviEsportazione(const QString &percorso, const ModelloFoglio &modello,
                                  const SorgenteRighe &sorgente,
                                  const std::function<void(int fatte)> &avanzamento)
{
    // A file of this export's own, whatever other copies of the program export into the folder.
    std::optional<db::FileProvvisorio> provvisorio;
    try {
        provvisorio.emplace(percorso);
    } catch (const ErroreDb &) {
        return EsitoScrittura::Fallito;
    }

    lxw_workbook_options opzioni{};
    // One row in memory at a time, whatever the grid's size.
    opzioni.constant_memory = LXW_TRUE;
    opzioni.use_zip64 = LXW_TRUE;
    const QByteArray cartellaTemporanea = QFile::encodeName(QDir::tempPath());
    opzioni.tmpdir = const_cast<char *>(cartellaTemporanea.constData());
    std::unique_ptr<lxw_workbook, ChiudiLibro> libro(
        workbook_new_opt(QFile::encodeName(provvisorio->percorso()).constData(), &opzioni));
    if (!libro)
        return EsitoScrittura::Fallito;
    lxw_worksheet *foglio = workbook_add_worksheet(libro.get(), NomeFoglio.toUtf8().constData());
    if (!foglio)
        return EsitoScrittura::Fallito;

    ScriviFoglio(libro.get(), foglio, modello, sorgente, avanzamento);
    // The library does not tell when its own temporary files could not be written whole (a
    // full disk, a file-size limit): the workbook is read back before it counts as written.
    if (workbook_close(libro.release()) != LXW_NO_ERROR ||
        !FoglioScrittoPerIntero(provvisorio->percorso()))
        return EsitoScrittura::Fallito;
    try {
        // One rename replaces the earlier file: never a half file under the final name.
        provvisorio->mettiAlPosto(db::FileProvvisorio::Modo::Sostituisci);
    } catch (const ErroreDb &) {
        return EsitoScrittura::Fallito;
    }
    return EsitoScrittura::Scritto;
}
