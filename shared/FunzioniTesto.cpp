#include "FunzioniTesto.h"

#include "shared/Messaggi.h"

QString ControllaData(QString &testo)
{
    const DataNormalizzata esito = NormalizzaData(testo);
    testo = esito.testo;
    if (!esito.corretta)
        MsgBox(QStringLiteral("La data non è corretta"), Messaggi::Pulsanti::OK,
               Messaggi::Icona::Critico, QStringLiteral("DATA"));
    return testo;
}

QString SostituisciTesto(const QString &testo, const QString &cercato, const QString &sostituto)
{
    if (testo.size() < cercato.size())
        return testo;
    // Compared in capitals piece by piece rather than with a case-folding search, so the match is
    // always a piece exactly as long as the sought text ("ß" is not "SS"). An empty text has no
    // piece at all, so it stays empty even when the sought text is empty.
    const QString cercatoMaiuscolo = cercato.toUpper();
    for (qsizetype i = 0; i < testo.size() && i + cercato.size() <= testo.size(); ++i) {
        if (testo.mid(i, cercato.size()).toUpper() == cercatoMaiuscolo)
            return testo.left(i) + sostituto + testo.mid(i + cercato.size());
    }
    return testo;
}

QString RaddoppiaApici(const QString &testo)
{
    QString risultato = testo;
    risultato.replace(QLatin1Char('\''), QLatin1String("''"));
    return risultato;
}
