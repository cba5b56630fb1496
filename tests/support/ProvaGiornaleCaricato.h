#pragma once

#include "journal/F_Contabrio.h"
#include "settings/F_Configurazioni.h"
#include "shared/ControlloAccesso.h"
#include "shared/Globali.h"
#include "shared/PoliticaErrori.h"
#include "support/ArchivioTemporaneo.h"
#include "support/GiornaleCaricato.h"
#include "support/MessaggiScriptati.h"

#include <QCoreApplication>
#include <QtTest>

#include <memory>

// The window tests of the journal as the launcher loads it. Each test function starts as the
// program does: no retries counted, no access checked, the message boxes scripted, and the
// archive the test makes at `m_dir`'s Archivio.mdb. Call apriProva() from init() and
// chiudiProva() from cleanup().
class ProvaGiornaleCaricato : public QObject {
protected:
    std::unique_ptr<CartellaTemporanea> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;

    static F_Contabrio &giornale() { return giornaleCaricato(); }
    template <typename T = QWidget> static T *controllo(const QString &nome)
    {
        return controlloDelGiornale<T>(nome);
    }
    static void clic(const QString &nome) { QTest::mouseClick(controllo(nome), Qt::LeftButton); }
    static F_Contabrio &carica() { return caricaGiornale(); }

    void apriProva()
    {
        PoliticaErrori::impostaContatore(0);
        DimenticaAccessoVerificato();
        AccessoConsentito = false;
        m_dir = std::make_unique<CartellaTemporanea>();
        PercorsoArchivio = m_dir->percorso(QStringLiteral("Archivio.mdb"));
        m_messaggi = std::make_unique<MessaggiScriptati>();
    }

    // The windows go before the archive they hold open.
    void chiudiProva()
    {
        F_Contabrio::scarica();
        F_Configurazioni::scarica();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_messaggi.reset();
        m_dir.reset();
        DimenticaAccessoVerificato();
        PoliticaErrori::impostaContatore(0);
    }
};
