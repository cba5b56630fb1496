#pragma once

#include <QString>

// Another copy of the program saving into an archive while a benchmark works on it: a process
// of its own, this same program started again with OpzioneScrittore, the archive's path and
// two pipe descriptors. It signals on `pronto` once its first save is in, saves one movement
// after another until SIGTERM, then writes its figures to `uscita` and ends.
inline constexpr char OpzioneScrittore[] = "--contabrio_scrittore";
[[noreturn]] void ScriviFinoAlSegnale(const QString &percorso, int pronto, int uscita);
