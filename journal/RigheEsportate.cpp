#include "RigheEsportate.h"

#include "ModelloGriglia.h"

SorgenteRighe RigheDellaGriglia(const ModelloGriglia &modello)
{
    constexpr int Prima = ModelloGriglia::ColData;
    return {modello.rowCount() + 1, [&modello](int riga) {
                RigaEsportata r;
                for (int c = 0; c < int(r.size()); ++c)
                    r[std::size_t(c)] =
                        riga == 0 ? modello.headerData(Prima + c, Qt::Horizontal).toString()
                                  : modello.testo(riga - 1, Prima + c);
                return r;
            }};
}
