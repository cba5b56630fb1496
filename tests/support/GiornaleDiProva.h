#pragma once

#include "journal/F_Contabrio.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/TestiData.h"
#include "shared/ui/F_Calendario.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/MessaggiScriptati.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

// Today as the date boxes show it.
inline QString oggi()
{
    return TestoDaData(QDate::currentDate());
}

// Double-clicks the date box `casella` and closes the calendar it opens with its button
// `chiusura`; false when no calendar opened.
inline bool chiudiCalendarioDi(QWidget &casella, const QString &chiusura)
{
    bool aperto = false;
    QTimer::singleShot(0, &casella, [&] {
        auto *calendario = qobject_cast<F_Calendario *>(QApplication::activeModalWidget());
        aperto = calendario != nullptr;
        if (aperto)
            QTest::mouseClick(calendario->findChild<QPushButton *>(chiusura), Qt::LeftButton);
    });
    QTest::mouseDClick(&casella, Qt::LeftButton);
    return aperto;
}

// The journal with its refreshes counted and its list refill reachable, as the activation
// reaches it.
class GiornaleContato : public F_Contabrio {
public:
    int aggiornamenti = 0;
    void caricaCombo() { CaricaCombo_Click(); }

protected:
    void Aggiorna_Click() override
    {
        ++aggiornamenti;
        F_Contabrio::Aggiorna_Click();
    }
};

// The journal window tests: each test function gets a journal window of type `Giornale`, shown
// and active, on an archive of its own that `crea` builds, with the message boxes scripted.
template <typename Giornale> class ProvaGiornale : public QObject {
protected:
    using Creazione = void (*)(const QString &percorso);

    std::unique_ptr<CartellaTemporanea> m_dir;
    QString m_percorso;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<Giornale> m_finestra;

    void apriGiornale(Creazione crea)
    {
        PoliticaErrori::impostaContatore(0);
        PropostaDataCompetenza = false;
        m_dir = std::make_unique<CartellaTemporanea>();
        m_percorso = m_dir->percorso(QStringLiteral("Archivio.mdb"));
        crea(m_percorso);
        PercorsoArchivio = m_percorso;
        m_messaggi = std::make_unique<MessaggiScriptati>();
        m_finestra = std::make_unique<Giornale>();
        m_finestra->show();
        QVERIFY(QTest::qWaitForWindowActive(m_finestra.get()));
    }
    void chiudiGiornale()
    {
        m_finestra.reset();
        m_messaggi.reset();
        m_dir.reset();
        PoliticaErrori::impostaContatore(0);
    }

    template <typename T = QWidget> T *controllo(const QString &nome)
    {
        return trovaControllo<T>(*m_finestra, nome);
    }
    QLineEdit *casella(const QString &nome) { return controllo<QLineEdit>(nome); }
    void clic(const QString &nome) { QTest::mouseClick(controllo(nome), Qt::LeftButton); }

    // The grid, its rows by their movements' keys, and a click on a row as the user makes it.
    QTableView *griglia() { return controllo<QTableView>(QStringLiteral("RigheArt")); }
    // One column's texts, row by row.
    QStringList colonnaGriglia(int colonna)
    {
        QStringList testi;
        const QAbstractItemModel &m = *griglia()->model();
        for (int r = 0; r < m.rowCount(); ++r)
            testi.append(m.index(r, colonna).data().toString());
        return testi;
    }
    QStringList chiaviGriglia() { return colonnaGriglia(0); }
    QModelIndex cellaDi(const QString &chiave, int colonna)
    {
        const int r = int(chiaviGriglia().indexOf(chiave));
        return griglia()->model()->index(r, colonna);
    }
    void clicRiga(const QString &chiave)
    {
        const QModelIndex cella = cellaDi(chiave, 2);
        QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {},
                          griglia()->visualRect(cella).center());
    }
};
