#include "VerificaEsportazione.h"

#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <memory>

namespace {

// The export writes one sheet, which the library always names so.
const char ParteFoglio[] = "xl/worksheets/sheet1.xml";

struct ChiudiZip {
    void operator()(void *zip) const { unzClose(zip); }
};

// The open part of a package, unpacked as it is read.
class ParteAperta : public QIODevice {
public:
    explicit ParteAperta(void *zip)
        : m_zip(zip)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // After the end: whether the part came through whole, its checksum included.
    bool integra() { return !m_guasta && unzCloseCurrentFile(m_zip) == UNZ_OK; }

protected:
    qint64 readData(char *dati, qint64 massimo) override
    {
        const int letti =
            unzReadCurrentFile(m_zip, dati, unsigned(std::min<qint64>(massimo, 1 << 20)));
        if (letti < 0)
            m_guasta = true;
        return letti < 0 ? -1 : letti;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void *m_zip;
    bool m_guasta = false;
};

// "A1:H120" -> 120; "A1" -> 0, the dimension of a sheet with no row.
int ultimaRigaDellaDimensione(QStringView riferimento)
{
    const qsizetype due = riferimento.indexOf(QLatin1Char(':'));
    if (due < 0)
        return 0;
    QStringView fine = riferimento.mid(due + 1);
    while (!fine.isEmpty() && fine.front().isLetter())
        fine = fine.mid(1);
    return fine.toInt();
}

} // namespace

bool FoglioScrittoPerIntero(const QString &libro)
{
    const std::unique_ptr<void, ChiudiZip> zip(unzOpen64(QFile::encodeName(libro).constData()));
    if (!zip || unzLocateFile(zip.get(), ParteFoglio, 0) != UNZ_OK ||
        unzOpenCurrentFile(zip.get()) != UNZ_OK)
        return false;
    ParteAperta parte(zip.get());
    QXmlStreamReader xml(&parte);
    int dimensione = -1;
    int ultimaRiga = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("dimension"))
            dimensione = ultimaRigaDellaDimensione(xml.attributes().value(QLatin1String("ref")));
        else if (xml.name() == QLatin1String("row"))
            ultimaRiga = xml.attributes().value(QLatin1String("r")).toInt();
    }
    return !xml.hasError() && parte.integra() && dimensione == ultimaRiga;
}
