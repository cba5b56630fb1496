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

// One ordinary movement, a rent paid from the bank: as typed in the entry row with the expense
// typed as `dare`, and as it is stored with the expense `valore`.
RigaMovimento rigaTipica(const QString &dare = QStringLiteral("650,00"));
Movimento movimentoTipico(double valore = 650);
