#pragma once

#include <QStringList>

#include <functional>

// Copies what the rest of the program needs from the archive's configuration record (the first
// row of `Configurazioni`) into the shared variables of Globali.h, and finds the configured
// printer among the system's (CaricaStampanteConfigurata). The journal's load and the
// configuration window's close run CaricaConfigurazione first.

// VisualizzazioneLogo, VisualizzazioneIntestazione ("" when Null) and CartellaBackup (the stored
// folder, or ~/BackupContabrio/ when none is stored). Without a row they keep their values.
void CaricaConfigurazione();

// NomeStampante from `prnDocs` ("" when Null). Without a row it keeps its value.
void CaricaNomeStampante();

// True when a system printer's name equals NomeStampante exactly; StampanteConfigurata then
// names it. Otherwise StampanteConfigurata keeps what it held.
bool CercaStampanteConfigurata();

// CaricaNomeStampante, then StampanteDisponibile from CercaStampanteConfigurata: the one place
// that sets it.
void CaricaStampanteConfigurata();

// The default backup folder, with its trailing separator.
QString CartellaBackupPredefinita();

namespace Stampanti {

// The names of the installed printers, in the system's order. Tests install their own list;
// an empty function puts back the system's (CUPS, through Qt).
using Elenco = std::function<QStringList()>;
void impostaElenco(Elenco elenco);
QStringList elenco();

} // namespace Stampanti
