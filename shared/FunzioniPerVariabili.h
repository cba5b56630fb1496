#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// The settings kept in each archive, one row of `Variabili` a key. Every call opens the archive
// at PercorsoArchivio, works under the shared retry policy and closes it again, so a value
// written by one copy of the program is read by the next call of any other.

QString LeggiVariabile(const QString &chiave);
// True when the value's leading number is not 0 ("-1", "1", "2"); false for no row, "0", "",
// or a text that does not begin with a number.
bool LeggiVariabileBooleana(const QString &chiave);
void ScriviVariabile(const QString &chiave, const QString &valore);
// Stores "-1" for true and "0" for false.
void ScriviVariabileBooleana(const QString &chiave, bool valore);

// Every setting as it stands at one moment, read in one statement on one connection: for a
// window that reads many of them at once. Reads as LeggiVariabile does; a key whose value is
// null, or every key when the one read failed, is read again on its own, so its error is
// reported under the retry policy as LeggiVariabile reports it.
class VariabiliLette {
public:
    VariabiliLette();
    QString valore(const QString &chiave) const;
    bool booleana(const QString &chiave) const;

private:
    bool m_lette = false;
    std::vector<std::pair<QString, QVariant>> m_righe;
};

// The number at the start of a text, as settings are read: leading blanks skipped, "." as the
// decimal point, 0 when the text does not begin with a number.
double NumeroIniziale(const QString &testo);

// Every key of `Variabili`, spelled as stored.
namespace Chiavi {
inline const QString NomeDeiCampi_Data = QStringLiteral("NomeDeiCampi_Data");
inline const QString NomeDeiCampi_Descrizione = QStringLiteral("NomeDeiCampi_Descrizione");
inline const QString NomeDeiCampi_Tipo = QStringLiteral("NomeDeiCampi_Tipo");
inline const QString NomeDeiCampi_Combo_Tipo = QStringLiteral("NomeDeiCampi_Combo_Tipo");
inline const QString NomeDeiCampi_Soggetto = QStringLiteral("NomeDeiCampi_Soggetto");
inline const QString NomeDeiCampi_Combo_Soggetto = QStringLiteral("NomeDeiCampi_Combo_Soggetto");
inline const QString NomeDeiCampi_TipologiaConto = QStringLiteral("NomeDeiCampi_TipologiaConto");
inline const QString NomeDeiCampi_Combo_TipologiaConto =
    QStringLiteral("NomeDeiCampi_Combo_TipologiaConto");
inline const QString NomeDeiCampi_DataCompetenza = QStringLiteral("NomeDeiCampi_DataCompetenza");
inline const QString NomeDeiCampi_DataCompetenza_SN =
    QStringLiteral("NomeDeiCampi_DataCompetenza_SN");
inline const QString NomeDeiCampi_Proponi_DataCampetenza_SN =
    QStringLiteral("NomeDeiCampi_Proponi_DataCampetenza_SN");
inline const QString NomeDeiCampi_Dare = QStringLiteral("NomeDeiCampi_Dare");
inline const QString NomeDeiCampi_Avere = QStringLiteral("NomeDeiCampi_Avere");
inline const QString Contabrio_Suggerimenti = QStringLiteral("Contabrio_Suggerimenti");
inline const QString F_Contabrio_VNT = QStringLiteral("F_Contabrio_VNT");
inline const QString F_Contabrio_TipoGrafico = QStringLiteral("F_Contabrio_TipoGrafico");
inline const QString F_Contabrio_Inverti = QStringLiteral("F_Contabrio_Inverti");
inline const QString F_Contabrio_ConAnteprima = QStringLiteral("F_Contabrio_ConAnteprima");
inline const QString F_Contabrio_Diretta = QStringLiteral("F_Contabrio_Diretta");
inline const QString F_Contabrio_ConAnteprimaGr = QStringLiteral("F_Contabrio_ConAnteprimaGr");
inline const QString F_Contabrio_DirettaGr = QStringLiteral("F_Contabrio_DirettaGr");
inline const QString F_Contabrio_Crescente = QStringLiteral("F_Contabrio_Crescente");
inline const QString F_Contabrio_Decrescente = QStringLiteral("F_Contabrio_Decrescente");
inline const QString F_FDataDiCompetenzaVisibile = QStringLiteral("F_FDataDiCompetenzaVisibile");
inline const QString F_Configurazioni_MostraNome = QStringLiteral("F_Configurazioni_MostraNome");
inline const QString F_Configurazioni_MostraIpPrivato =
    QStringLiteral("F_Configurazioni_MostraIpPrivato");
inline const QString F_Configurazioni_MostraIpPubblico =
    QStringLiteral("F_Configurazioni_MostraIpPubblico");
} // namespace Chiavi
