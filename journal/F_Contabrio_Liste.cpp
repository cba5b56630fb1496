#include "F_Contabrio.h"

#include "journal/ListeRicerca.h"
#include "shared/Globali.h"

#include <QComboBox>

void F_Contabrio::CaricaCombo_Click()
{
    const OriginiListe origini{OrigineDaTesto(OrigineComboTipo),
                               OrigineDaTesto(OrigineComboSoggetto),
                               OrigineDaTesto(OrigineComboTipologiaConto)};
    const ListeRicerca liste = CaricaListe(PercorsoArchivio, origini);
    riempiListe(*m_tipo, *m_tipoRic, liste.tipo);
    riempiListe(*m_soggetto, *m_soggettoRic, liste.soggetto);
    riempiListe(*m_tipologiaConto, *m_tipologiaContoRic, liste.tipologiaConto);
}

void F_Contabrio::riempiListe(QComboBox &ingresso, QComboBox &filtro, const QStringList &voci)
{
    for (QComboBox *elenco : {&ingresso, &filtro}) {
        // What the user typed or chose stays, also when the new list no longer holds it.
        const QString testo = elenco->currentText();
        elenco->clear();
        elenco->addItems(voci);
        elenco->setEditText(testo);
    }
}
