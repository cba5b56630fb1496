#pragma once

#include <QString>

#include <exception>
#include <string>

// Error numbers that the program tests. They keep the values the program has always used, so a
// handler reads the same whatever layer raised the failure.
namespace NumeroErrore {
inline constexpr int OggettoNonImpostato = 91; // a handle whose open was skipped
inline constexpr int UsoNonValidoDiNull = 94;
inline constexpr int Overflow = 6;
inline constexpr int FileGiaEsistente = 58;
inline constexpr int TipoNonCorrispondente = 13;
inline constexpr int UpdateSenzaModifica = 3020;
inline constexpr int NessunRecordCorrente = 3021;
inline constexpr int ValoreDuplicato = 3022;
inline constexpr int FileNonTrovato = 3024;
inline constexpr int SpazioEsaurito = 3026;
inline constexpr int TabellaEsistente = 3010;
inline constexpr int SolaLettura = 3027;
inline constexpr int CampoNonAggiornabile = 3164;
inline constexpr int OperazioneNonSupportata = 3251;
inline constexpr int ErroreDiscoORete = 3043;
inline constexpr int PercorsoNonValido = 3044;
inline constexpr int BloccoNonApribile = 3050; // the archive's lock file cannot be opened
inline constexpr int AperturaNegata = 3051;
inline constexpr int TabellaNonTrovata = 3078;
inline constexpr int ErroreSintassi = 3075;
inline constexpr int CampoTroppoPiccolo = 3163;
inline constexpr int RecordEliminato = 3167;
inline constexpr int CampoDuplicato = 3191;
inline constexpr int ArchivioInUso = 3196;
inline constexpr int ArchivioSostituito = 3197; // another file stands at the journal's archive
inline constexpr int DatabaseEsistente = 3204;
inline constexpr int RecordBloccato = 3260;
inline constexpr int CampoNonTrovato = 3265;
inline constexpr int ChiavePrimariaEsistente = 3283;
inline constexpr int IndiceEsistente = 3284;
inline constexpr int NullNonAmmesso = 3314;
inline constexpr int StringaVuotaNonAmmessa = 3315;
inline constexpr int FormatoNonRiconosciuto = 3343;
inline constexpr int AccessoEsclusivoAltrui = 3356;
inline constexpr int ConversioneTipo = 3421;
inline constexpr int IndiceNonTrovato = 3800;
} // namespace NumeroErrore

// A failure of the archive engine or of the runtime: a number the program tests and a text the
// user may read. Every data statement reports its failures this way and no other.
class ErroreDb : public std::exception {
public:
    ErroreDb(int numero, QString descrizione);

    // The standard Italian description of a number, with an optional detail appended.
    static ErroreDb di(int numero, const QString &dettaglio = {});

    int numero() const noexcept { return m_numero; }
    const QString &descrizione() const noexcept { return m_descrizione; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_numero;
    QString m_descrizione;
    std::string m_what;
};
