#pragma once

#include <QPointer>

// The loaded window of one kind: at most one per process, kept from its load until it is
// unloaded. A window destroyed any other way drops out on its own.
template <typename Finestra> class FinestraCaricata {
public:
    // The loaded window, or nullptr.
    static Finestra *attuale() { return puntatore().data(); }
    static void registra(Finestra *finestra) { puntatore() = finestra; }
    // Forgets `finestra` when it is the loaded one: a window that unloads itself.
    static void dimentica(const Finestra *finestra)
    {
        if (puntatore() == finestra)
            puntatore() = nullptr;
    }
    // Shows the loaded window modeless and brings it forward, loading it (its Form_Load) when
    // there is none. A window that uses this names FinestraCaricata<itself> its friend.
    static Finestra &mostraNonModale()
    {
        return mostraNonModale([](Finestra &) {});
    }
    // The same, with `prepara` run on the window first: before its load when it is loaded now.
    template <typename Preparazione> static Finestra &mostraNonModale(Preparazione prepara)
    {
        Finestra *finestra = attuale();
        const bool daCaricare = !finestra;
        if (daCaricare) {
            finestra = new Finestra;
            registra(finestra);
        }
        prepara(*finestra);
        if (daCaricare)
            finestra->Form_Load();
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
        return *finestra;
    }
    // Unloads the loaded window at once.
    static void scarica() { delete puntatore().data(); }
    // Closes the loaded window as its close button does, so its own unload runs (and may ask
    // the user first), and forgets it at once. False when it stayed open.
    static bool chiudi()
    {
        Finestra *finestra = attuale();
        if (!finestra)
            return true;
        if (!finestra->close())
            return false;
        dimentica(finestra);
        return true;
    }
    // Hides `finestra` and unloads it once the current event is over.
    static void scaricaDopo(Finestra *finestra)
    {
        if (!finestra)
            return;
        finestra->hide();
        dimentica(finestra);
        finestra->deleteLater();
    }

private:
    static QPointer<Finestra> &puntatore()
    {
        static QPointer<Finestra> finestra;
        return finestra;
    }
};
