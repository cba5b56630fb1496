#pragma once

#include "journal/Movimento.h"

#include <QString>

#include <vector>

struct MovimentoSalvato {
    qint64 indice = 0;
    Movimento movimento;
};

// Every row of TabellaMovimenti of the archive at `percorso`, in Indice order.
std::vector<MovimentoSalvato> movimentiSalvati(const QString &percorso);
