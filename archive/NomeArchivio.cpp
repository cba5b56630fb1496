/*
 * Checks a name for a new archive character by character against a small ASCII set, then measures
 * its length in the file system's encoding. The first refused character ends the check, and the
 * length is tested only when every character passed.
 */
#include "NomeArchivio.h"

#include <QFile>
#include <QList>
#include <QStringView>

namespace {

bool letteraOCifra(uint c)
{
    return (c >= uint('a') && c <= uint('z')) || (c >= uint('A') && c <= uint('Z')) ||
           (c >= uint('0') && c <= uint('9'));
}

bool segnoAmmesso(uint c)
{
    return c == uint('_') || c == uint('-') || c == uint(' ') || c == uint('(') || c == uint(')');
}

} // namespace

EsitoNomeArchivio ControllaNomeArchivio(const QString &nome)
{
    EsitoNomeArchivio esito;
    bool conLetteraOCifra = false;
    // toUcs4 yields a character outside the basic plane as one code point, so it is refused whole.
    // On a refusal, valido and troppoLungo stay false.
    for (const uint c : QStringView(nome).toUcs4()) {
        if (letteraOCifra(c)) {
            conLetteraOCifra = true;
            continue;
        }
        if (segnoAmmesso(c))
            continue;
        const char32_t carattere = c;
        esito.carattereRifiutato = QString::fromUcs4(&carattere, 1);
        return esito;
    }
    esito.troppoLungo = QFile::encodeName(nome).size() > LunghezzaMassimaNomeArchivio;
    // "___" passes every character but has no letter or digit, so valido is false while
    // troppoLungo and carattereRifiutato stay empty.
    esito.valido = conLetteraOCifra && !esito.troppoLungo;
    return esito;
}
