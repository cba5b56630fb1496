#include "ImmaginiDatabase.h"

#include "FileLavoro.h"
#include "PoliticaErrori.h"
#include "db/ErroreDb.h"

#include <QCoreApplication>
#include <QFile>

namespace {

ErroreDb erroreFile(const QFile &file)
{
    // Not the busy number of an archive that another copy holds: a work file that cannot be
    // opened is no reason to wait.
    return ErroreDb::di(file.exists() ? NumeroErrore::ErroreDiscoORete
                                      : NumeroErrore::FileNonTrovato,
                        file.fileName());
}

} // namespace

void SalvaFileInCampo(db::Recordset &rs, const QString &campo, const QString &percorsoFile,
                      const QString &modo)
{
    QFile file(percorsoFile);
    if (!file.open(QIODevice::ReadOnly))
        throw erroreFile(file);
    const qint64 lunghezza = file.size();
    const QString m = modo.toUpper();
    if (m == QLatin1String("ADDNEW"))
        rs.aggiungiNuovo();
    else if (m == QLatin1String("EDIT"))
        rs.modifica();
    // The odd piece first, then whole pieces: every step after the first is the same size.
    const qint64 resto = lunghezza % DimensioneBlocco;
    if (lunghezza == 0)
        rs.impostaCampo(campo, QByteArray()); // an empty file leaves the field empty
    if (resto != 0)
        rs.aggiungiBlocco(campo, file.read(resto));
    for (qint64 i = 0; i < lunghezza / DimensioneBlocco; ++i) {
        rs.aggiungiBlocco(campo, file.read(DimensioneBlocco));
        PoliticaErrori::lasciaCorrereEventi();
    }
    if (m == QLatin1String("ADDNEW") || m == QLatin1String("EDIT"))
        rs.aggiorna();
}

QString LeggiCampoSuFile(db::Recordset &rs, const QString &campo)
{
    if (rs.eof())
        return {};
    QFile file;
    const QString percorso = CreaFileLavoro(file, QStringLiteral("img_temp.bin"));
    const qint64 dimensione = rs.dimensioneCampo(campo);
    qint64 posizione = dimensione % DimensioneBlocco;
    if (posizione != 0)
        file.write(rs.leggiBlocco(campo, 0, posizione));
    for (qint64 i = 0; i < dimensione / DimensioneBlocco; ++i) {
        file.write(rs.leggiBlocco(campo, posizione, DimensioneBlocco));
        PoliticaErrori::lasciaCorrereEventi();
        posizione += DimensioneBlocco;
    }
    if (!file.flush())
        throw ErroreDb::di(NumeroErrore::ErroreDiscoORete, percorso);
    return percorso;
}
