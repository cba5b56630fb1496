#include "FileIni.h"

#include "db/ErroreDb.h"
#include "db/FileProvvisorio.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The Windows profile functions hand back at most this many characters (a buffer of 256).
constexpr qsizetype LunghezzaMassimaValore = 255;

// Files written by the Windows program are in the Western ANSI code page; the bytes 0x80-0x9F
// are the only ones where it differs from Latin-1.
constexpr std::array<char16_t, 32> Windows1252Alti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString daWindows1252(QByteArrayView byte)
{
    QString testo;
    testo.reserve(byte.size());
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        testo.append(b >= 0x80 && b < 0xA0 ? QChar(Windows1252Alti[b - 0x80]) : QChar(b));
    }
    return testo;
}

std::optional<QByteArray> aWindows1252(const QString &testo)
{
    QByteArray byte;
    byte.reserve(testo.size());
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte.append(static_cast<char>(u));
            continue;
        }
        const auto *trovato = std::find(Windows1252Alti.begin(), Windows1252Alti.end(), u);
        if (trovato == Windows1252Alti.end())
            return std::nullopt;
        byte.append(static_cast<char>(0x80 + (trovato - Windows1252Alti.begin())));
    }
    return byte;
}

enum class Codifica { Utf8, Windows1252 };

Codifica codificaDi(const QByteArray &byte)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString prova = utf8(byte);
    return utf8.hasError() ? Codifica::Windows1252 : Codifica::Utf8;
}

// One line of the file as bytes: [inizio, fine) is its text, [fine, dopo) its line end.
struct Riga {
    qsizetype inizio = 0;
    qsizetype fine = 0;
    qsizetype dopo = 0;
};

struct Voce {
    enum class Tipo { Vuota, Sezione, Chiave } tipo = Tipo::Vuota;
    QString nome;
    QString valore;
};

// The file as it was read: its bytes are never re-encoded except for the lines that change.
class Contenuto {
public:
    explicit Contenuto(QByteArray byte)
        : m_byte(std::move(byte))
        , m_codifica(codificaDi(m_byte))
    {
        qsizetype inizio = 0;
        while (inizio < m_byte.size()) {
            const qsizetype a_capo = m_byte.indexOf('\n', inizio);
            Riga riga;
            riga.inizio = inizio;
            riga.dopo = a_capo < 0 ? m_byte.size() : a_capo + 1;
            riga.fine = a_capo < 0 ? m_byte.size() : a_capo;
            if (riga.fine > riga.inizio && m_byte.at(riga.fine - 1) == '\r')
                --riga.fine;
            m_righe.append(riga);
            inizio = riga.dopo;
        }
    }

    const QByteArray &byte() const { return m_byte; }
    Codifica codifica() const { return m_codifica; }
    const QList<Riga> &righe() const { return m_righe; }

    QString testo(qsizetype indice) const
    {
        const Riga &r = m_righe.at(indice);
        const QByteArrayView byte(m_byte.constData() + r.inizio, r.fine - r.inizio);
        QString t = m_codifica == Codifica::Utf8 ? QString::fromUtf8(byte) : daWindows1252(byte);
        if (indice == 0 && t.startsWith(QChar(0xFEFF)))
            t.remove(0, 1);
        return t;
    }

    Voce voce(qsizetype indice) const
    {
        const QString riga = testo(indice).trimmed();
        if (riga.isEmpty())
            return {};
        if (riga.startsWith(QLatin1Char('['))) {
            const qsizetype chiusa = riga.lastIndexOf(QLatin1Char(']'));
            if (chiusa > 0)
                return {Voce::Tipo::Sezione, riga.mid(1, chiusa - 1).trimmed(), {}};
        }
        // A line without "=" is a key without a value, as Windows reads it.
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale < 0)
            return {Voce::Tipo::Chiave, riga, {}};
        return {Voce::Tipo::Chiave, riga.left(uguale).trimmed(), riga.mid(uguale + 1).trimmed()};
    }

    // The end of line the file already uses, so an added line does not mix styles.
    QByteArray fineRiga() const
    {
        return m_byte.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    }

    std::optional<QByteArray> inByte(const QString &t) const
    {
        if (m_codifica == Codifica::Utf8)
            return t.toUtf8();
        return aWindows1252(t);
    }

    // A file in the old code page that must take a character the code page lacks becomes UTF-8
    // whole, rather than a mix of two encodings nobody could read back.
    Contenuto inUtf8() const { return Contenuto(daWindows1252(m_byte).toUtf8()); }

private:
    QByteArray m_byte;
    Codifica m_codifica;
    QList<Riga> m_righe;
};

bool stessoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the key is, or where it would go. Only the first section with the name counts, as with
// the Windows functions: a key in a later duplicate section is never seen.
struct Posizione {
    qsizetype sezione = -1;
    qsizetype ultimaRigaSezione = -1; // last non-blank line of the section
    qsizetype chiave = -1;
    Voce voce;
};

Posizione trova(const Contenuto &c, const QString &sezione, const QString &chiave)
{
    Posizione p;
    for (qsizetype i = 0; i < c.righe().size(); ++i) {
        const Voce v = c.voce(i);
        if (v.tipo == Voce::Tipo::Sezione) {
            if (p.sezione >= 0)
                break;
            if (stessoNome(v.nome, sezione))
                p.sezione = p.ultimaRigaSezione = i;
            continue;
        }
        if (p.sezione < 0 || v.tipo == Voce::Tipo::Vuota)
            continue;
        p.ultimaRigaSezione = i;
        if (p.chiave < 0 && stessoNome(v.nome, chiave)) {
            p.chiave = i;
            p.voce = v;
        }
    }
    return p;
}

std::optional<QByteArray> leggiFile(const QString &percorso)
{
    if (!QFileInfo(percorso).isFile())
        return std::nullopt;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString senzaVirgolette(const QString &valore)
{
    if (valore.size() < 2)
        return valore;
    const QChar prima = valore.front();
    if ((prima == QLatin1Char('"') || prima == QLatin1Char('\'')) && valore.back() == prima)
        return valore.mid(1, valore.size() - 2);
    return valore;
}

QString tagliato(const QString &valore)
{
    if (valore.size() <= LunghezzaMassimaValore)
        return valore;
    qsizetype n = LunghezzaMassimaValore;
    if (valore.at(n - 1).isHighSurrogate())
        --n;
    return valore.left(n);
}

QString senzaAcapo(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

// Builds the file's new bytes. A key that already holds the value leaves the file alone, so
// its blanks and its time of change stay as they were.
enum class Esito { Modificato, GiaUguale, NonCodificabile };

Esito modifica(const Contenuto &c, const QString &sezione, const QString &chiave,
               const QString &valore, QByteArray &risultato)
{
    const Posizione p = trova(c, sezione, chiave);
    const QByteArray &byte = c.byte();
    const QByteArray a_capo = c.fineRiga();

    if (p.chiave >= 0) {
        if (p.voce.valore == valore)
            return Esito::GiaUguale;
        const Riga &r = c.righe().at(p.chiave);
        // Keep the key's own spelling and indentation; only the value changes.
        const QString vecchia = c.testo(p.chiave);
        qsizetype inizioChiave = 0;
        while (inizioChiave < vecchia.size() && vecchia.at(inizioChiave).isSpace())
            ++inizioChiave;
        const QString nuova = vecchia.left(inizioChiave) + p.voce.nome + QLatin1Char('=') + valore;
        const auto codificata = c.inByte(nuova);
        if (!codificata)
            return Esito::NonCodificabile;
        // A BOM belongs to the file, not to the line: keep it when the first line changes.
        qsizetype inizio = r.inizio;
        if (p.chiave == 0 && byte.startsWith("\xEF\xBB\xBF") && c.codifica() == Codifica::Utf8)
            inizio += 3;
        risultato = byte.left(inizio) + *codificata + byte.mid(r.fine);
        return Esito::Modificato;
    }

    const auto riga = c.inByte(chiave + QLatin1Char('=') + valore);
    if (!riga)
        return Esito::NonCodificabile;

    if (p.sezione >= 0) {
        const Riga &ultima = c.righe().at(p.ultimaRigaSezione);
        const bool terminata = ultima.dopo > ultima.fine;
        risultato = byte.left(ultima.dopo) + (terminata ? QByteArray() : a_capo) + *riga + a_capo +
                    byte.mid(ultima.dopo);
        return Esito::Modificato;
    }

    const auto intestazione = c.inByte(QLatin1Char('[') + sezione + QLatin1Char(']'));
    if (!intestazione)
        return Esito::NonCodificabile;
    risultato = byte;
    if (!risultato.isEmpty() && !risultato.endsWith('\n'))
        risultato += a_capo;
    // A blank line keeps the new section apart from the one above it.
    if (!c.righe().isEmpty() && c.voce(c.righe().size() - 1).tipo != Voce::Tipo::Vuota)
        risultato += a_capo;
    risultato += *intestazione + a_capo + *riga + a_capo;
    return Esito::Modificato;
}

void salva(const QString &percorso, const QByteArray &byte)
{
    // A settings file reached through a link stays a link: the file it leads to is written.
    const QFileInfo info(percorso);
    const QString reale = info.isSymLink() ? info.canonicalFilePath() : percorso;
    try {
        db::FileProvvisorio file(reale.isEmpty() ? percorso : reale);
        file.scrivi(byte);
        file.mettiAlPosto(db::FileProvvisorio::Modo::Sostituisci);
    } catch (const ErroreDb &) {
        // As Windows' profile writer: a file that cannot be written keeps what it held.
    }
}

} // namespace

QString LeggiValoreIni(const QString &percorso, const QString &sezione, const QString &chiave)
{
    const auto byte = leggiFile(percorso);
    if (!byte)
        return {};
    const Contenuto contenuto(*byte);
    const Posizione p = trova(contenuto, sezione.trimmed(), chiave.trimmed());
    if (p.chiave < 0)
        return {};
    return tagliato(senzaVirgolette(p.voce.valore));
}

void ScriviValoreIni(const QString &percorso, const QString &sezione, const QString &chiave,
                     const QString &valore)
{
    const QString nomeSezione = senzaAcapo(sezione).trimmed();
    const QString nomeChiave = senzaAcapo(chiave).trimmed();
    if (nomeSezione.isEmpty() || nomeChiave.isEmpty())
        return;

    const QFileInfo info(percorso);
    QByteArray esistente;
    if (info.exists()) {
        // A file we cannot read whole cannot be rewritten without losing what we did not read;
        // a read-only file stays read-only, as Windows leaves it.
        if (!info.isFile() || !info.isWritable())
            return;
        const auto letto = leggiFile(percorso);
        if (!letto)
            return;
        esistente = *letto;
    }

    Contenuto contenuto(esistente);
    const QString testo = senzaAcapo(valore);
    QByteArray nuovo;
    Esito esito = modifica(contenuto, nomeSezione, nomeChiave, testo, nuovo);
    if (esito == Esito::NonCodificabile) {
        contenuto = contenuto.inUtf8();
        esito = modifica(contenuto, nomeSezione, nomeChiave, testo, nuovo);
    }
    if (esito == Esito::Modificato)
        salva(percorso, nuovo);
}
