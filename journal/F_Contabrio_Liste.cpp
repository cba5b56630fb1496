#include "F_Contabrio.h"

#include "journal/ListeRicerca.h"
#include "shared/Globali.h"

#include <QComboBox>
#include <QStringListModel>

#include <utility>

void F_Contabrio::CaricaCombo_Click()
{
    // Every caller but a save refills all three; a save only those it gave a new value.
    const std::array<bool, 3> daRileggere =
        std::exchange(m_listeDaRileggere, std::array<bool, 3>{true, true, true});
    const OriginiListe origini = originiListe();
    const std::array<ListaRicerca *, 3> liste{&m_liste.tipo, &m_liste.soggetto,
                                              &m_liste.tipologiaConto};
    std::unique_ptr<ListeInLettura> avviate = std::move(m_listeAvviate);
    if (daRileggere == std::array<bool, 3>{true, true, true}) {
        if (!avviate)
            avviate = std::make_unique<ListeInLettura>(PercorsoArchivio, origini);
        m_liste = avviate->prendi();
    } else {
        for (std::size_t i = 0; i < CampiListe.size(); ++i)
            if (daRileggere[i])
                *liste[i] = CaricaLista(PercorsoArchivio, CampiListe[i], perCampo(origini)[i]);
    }
    for (std::size_t i = 0; i < CampiListe.size(); ++i)
        if (daRileggere[i])
            riempiLista(i, liste[i]->voci);
    m_listeLette = true;
}

OriginiListe F_Contabrio::originiListe() const
{
    return {OrigineDaTesto(OrigineComboTipo), OrigineDaTesto(OrigineComboSoggetto),
            OrigineDaTesto(OrigineComboTipologiaConto)};
}

void F_Contabrio::caricaListeConValoriNuovi(const Movimento &salvato)
{
    const std::array<const QString *, 3> valori{&salvato.tipo, &salvato.soggetto,
                                                &salvato.tipologiaConto};
    const std::array<const ListaRicerca *, 3> liste{&m_liste.tipo, &m_liste.soggetto,
                                                    &m_liste.tipologiaConto};
    const std::array<OrigineLista, 3> origini = perCampo(originiListe());
    std::array<bool, 3> nuovi{};
    // A list read from another source, or never read, is read now whatever was saved.
    for (std::size_t i = 0; i < CampiListe.size(); ++i)
        nuovi[i] = !m_listeLette || liste[i]->origine != origini[i] ||
                   ValoreNuovoPerLista(*liste[i], CampiListe[i], *valori[i]);
    if (nuovi == std::array<bool, 3>{})
        return;
    m_listeDaRileggere = nuovi;
    CaricaCombo_Click();
}

void F_Contabrio::collegaListe()
{
    const std::array<std::pair<QComboBox *, QComboBox *>, 3> caselle{
        {{m_tipo, m_tipoRic},
         {m_soggetto, m_soggettoRic},
         {m_tipologiaConto, m_tipologiaContoRic}}};
    for (std::size_t i = 0; i < caselle.size(); ++i) {
        // Both boxes of a field show one list: one model, filled once per refill.
        m_modelliListe[i] = new QStringListModel(this);
        caselle[i].first->setModel(m_modelliListe[i]);
        caselle[i].second->setModel(m_modelliListe[i]);
        m_caselleListe[i] = caselle[i];
    }
}

void F_Contabrio::riempiLista(std::size_t campo, const QStringList &voci)
{
    QComboBox *ingresso = m_caselleListe[campo].first;
    QComboBox *filtro = m_caselleListe[campo].second;
    // What the user typed or chose stays, also when the new list no longer holds it.
    const QString testoIngresso = ingresso->currentText();
    const QString testoFiltro = filtro->currentText();
    m_modelliListe[campo]->setStringList(voci);
    ingresso->setEditText(testoIngresso);
    filtro->setEditText(testoFiltro);
}
