/*
 * Turns the program's error numbers into ErroreDb exceptions that carry a standard Italian text.
 * testoStandard looks a number up in one fixed table, di appends an optional detail to that text,
 * and the constructor fixes the number, the description and the what() string together, so an
 * error never changes after it is made.
 */
#include "ErroreDb.h"

#include <QHash>

namespace {

QString testoStandard(int numero)
{
    using namespace NumeroErrore;
    // Built once, on the first call, and shared by every later call. The numbers in NumeroErrore
    // that have no entry here, FileGiaEsistente and TipoNonCorrispondente, get the generic text
    // below.
    static const QHash<int, QString> testi = {
        {OggettoNonImpostato, QStringLiteral("Variabile oggetto o variabile del blocco With non "
                                             "impostata.")},
        {UsoNonValidoDiNull, QStringLiteral("Utilizzo non valido di Null.")},
        {Overflow, QStringLiteral("Overflow.")},
        {UpdateSenzaModifica, QStringLiteral("Update o CancelUpdate senza AddNew o Edit.")},
        {NessunRecordCorrente, QStringLiteral("Nessun record corrente.")},
        {ValoreDuplicato, QStringLiteral("Impossibile apportare le modifiche richieste: si "
                                         "creerebbero valori duplicati nell'indice.")},
        {FileNonTrovato, QStringLiteral("Impossibile trovare il file.")},
        {SpazioEsaurito, QStringLiteral("Spazio su disco insufficiente.")},
        {TabellaEsistente, QStringLiteral("La tabella esiste già.")},
        {SolaLettura, QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di "
                                     "sola lettura.")},
        {CampoNonAggiornabile, QStringLiteral("Impossibile aggiornare il campo.")},
        {OperazioneNonSupportata, QStringLiteral("Operazione non supportata per questo tipo "
                                                 "di oggetto.")},
        {ErroreDiscoORete, QStringLiteral("Errore del disco o della rete.")},
        {PercorsoNonValido, QStringLiteral("Percorso non valido.")},
        {BloccoNonApribile, QStringLiteral("Impossibile aprire il file di blocco dell'archivio:")},
        {AperturaNegata, QStringLiteral("Impossibile aprire il file: è già in uso esclusivo "
                                        "da parte di un altro utente oppure non si dispone "
                                        "dell'autorizzazione.")},
        {TabellaNonTrovata, QStringLiteral("Impossibile trovare la tabella o la query.")},
        {ErroreSintassi, QStringLiteral("Errore di sintassi nell'espressione.")},
        {CampoTroppoPiccolo, QStringLiteral("Il campo è troppo piccolo per la quantità di dati "
                                            "che si è tentato di aggiungere.")},
        {RecordEliminato, QStringLiteral("Il record è stato eliminato.")},
        {CampoDuplicato, QStringLiteral("Impossibile definire un campo più di una volta.")},
        {ArchivioInUso, QStringLiteral("Impossibile eseguire l'operazione: l'archivio è "
                                       "aperto da un altro utente.")},
        {ArchivioSostituito,
         QStringLiteral("L'archivio è stato sostituito da quando il giornale lo ha caricato (un "
                        "ripristino o un altro file messo al suo posto): i movimenti mostrati "
                        "sono di quello di prima. Scegliere \"Disconnetti\" e aprire di nuovo "
                        "l'archivio.")},
        {DatabaseEsistente, QStringLiteral("Il database esiste già.")},
        {RecordBloccato, QStringLiteral("Impossibile aggiornare. Attualmente bloccato da un "
                                        "altro utente.")},
        {CampoNonTrovato, QStringLiteral("Elemento non trovato nell'insieme.")},
        {ChiavePrimariaEsistente, QStringLiteral("La chiave primaria esiste già.")},
        {IndiceEsistente, QStringLiteral("L'indice esiste già.")},
        {NullNonAmmesso, QStringLiteral("Il campo non può contenere un valore Null.")},
        {StringaVuotaNonAmmessa, QStringLiteral("Il campo non può essere una stringa di "
                                                "lunghezza zero.")},
        {FormatoNonRiconosciuto, QStringLiteral("Formato di database non riconosciuto.")},
        {AccessoEsclusivoAltrui, QStringLiteral("L'archivio è già aperto in modo esclusivo da "
                                                "un altro utente.")},
        {ConversioneTipo, QStringLiteral("Errore di conversione del tipo di dati.")},
        {IndiceNonTrovato, QStringLiteral("Indice non trovato nella tabella.")},
    };
    // Any number missing from the table, a negative one included, reads as this generic text
    // instead of failing.
    return testi.value(numero, QStringLiteral("Errore del database."));
}

} // namespace

// m_what is built from the two members declared before it, which are therefore already set.
// Keeping it as a member keeps the pointer that what() returns valid for as long as the error
// lives.
ErroreDb::ErroreDb(int numero, QString descrizione)
    : m_numero(numero)
    , m_descrizione(std::move(descrizione))
    , m_what(QStringLiteral("%1: %2").arg(m_numero).arg(m_descrizione).toStdString())
{
}

// With di(3024, "/dati/a.db") the description becomes "Impossibile trovare il file. /dati/a.db"
// and what() gives "3024: Impossibile trovare il file. /dati/a.db".
ErroreDb ErroreDb::di(int numero, const QString &dettaglio)
{
    QString testo = testoStandard(numero);
    // An empty detail adds nothing, not even the separating space. Texts that end in a colon, as
    // that of 3050, read as the lead-in to this detail.
    if (!dettaglio.isEmpty())
        testo += QLatin1Char(' ') + dettaglio;
    return ErroreDb(numero, testo);
}
