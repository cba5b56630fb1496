#pragma once

#include "journal/F_Contabrio.h"
#include "journal/ImpostazioniGiornale.h"
#include "settings/F_Configurazioni.h"
#include "shared/ArchivioScelto.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "shared/TestiData.h"
#include "shared/ui/F_Calendario.h"
#include "support/ArchivioTemporaneo.h"
#include "support/Controlli.h"
#include "support/MessaggiScriptati.h"
#include "support/StatoDelProcesso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

// The journal's window tests. Their journal is either the program's, loaded as the launcher
// loads it (F_Contabrio::mostra) so that a test goes through its load and activation, or a window
// of the test's own type; the fixture ProvaGiornale below serves both.

// The loaded journal; the test ends when there is none.
inline F_Contabrio &giornaleCaricato()
{
    F_Contabrio *g = F_Contabrio::caricata();
    if (!g)
        qFatal("the journal is not loaded");
    return *g;
}

template <typename T = QWidget> T *controlloDelGiornale(const QString &nome)
{
    return trovaControllo<T>(giornaleCaricato(), nome);
}

// Loads the journal and waits for its first activation.
inline F_Contabrio &caricaGiornale()
{
    F_Contabrio &g = *F_Contabrio::mostra();
    if (!QTest::qWaitForWindowActive(&g))
        qFatal("the journal never became active");
    return g;
}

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

// The journal window tests. Each test function starts as the program does (the process state
// reset: no retries counted, no access checked, nothing read yet), the message boxes scripted, and
// the chosen archive at `m_percorso`, `m_dir`'s Archivio.mdb. The journal is either the program's,
// loaded as the launcher loads it (apriProva() from init(), then carica()), or a window of the
// test's own type `Giornale`, shown and active on an archive that `crea` builds (apriGiornale()
// from init()). Either way cleanup() calls chiudiProva().
template <typename Giornale = F_Contabrio> class ProvaGiornale : public QObject {
protected:
    using Creazione = void (*)(const QString &percorso);

    std::unique_ptr<CartellaTemporanea> m_dir;
    QString m_percorso;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<Giornale> m_finestra;

    void apriProva()
    {
        AzzeraStatoDelProcesso();
        m_dir = std::make_unique<CartellaTemporanea>();
        m_percorso = m_dir->percorso(QStringLiteral("Archivio.mdb"));
        ScegliArchivio(m_percorso);
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }
    void apriGiornale(Creazione crea)
    {
        apriProva();
        crea(m_percorso);
        m_finestra = std::make_unique<Giornale>();
        m_finestra->show();
        QVERIFY(QTest::qWaitForWindowActive(m_finestra.get()));
    }
    // The windows go before the archive they hold open.
    void chiudiProva()
    {
        m_finestra.reset();
        F_Contabrio::scarica();
        F_Configurazioni::scarica();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_messaggi.reset();
        m_dir.reset();
        AzzeraStatoDelProcesso();
    }

    static F_Contabrio &carica() { return caricaGiornale(); }
    // The test's own window, or else the loaded one.
    F_Contabrio &giornale() { return m_finestra ? *m_finestra : giornaleCaricato(); }
    template <typename T = QWidget> T *controllo(const QString &nome)
    {
        return trovaControllo<T>(giornale(), nome);
    }
    QLineEdit *casella(const QString &nome) { return controllo<QLineEdit>(nome); }
    void clic(const QString &nome) { ::clic(giornale(), nome); }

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
