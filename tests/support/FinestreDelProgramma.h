#pragma once

#include "support/CaseDiProva.h"

#include <QWidget>

#include <memory>
#include <vector>

// Every window of the program, each opened as the user meets it, on a fresh home and program
// folder and a small journal archive at PercorsoArchivio: the walks that must hold for every
// window and state (captions, what a screen reader hears, where Tab stops, painted colours) go
// through this one list. Made in a test's init and destroyed in its cleanup, which closes every
// window the list opened.
class FinestreDelProgramma {
public:
    FinestreDelProgramma();
    ~FinestreDelProgramma();
    FinestreDelProgramma(const FinestreDelProgramma &) = delete;
    FinestreDelProgramma &operator=(const FinestreDelProgramma &) = delete;

    struct Finestra {
        const char *nome;
        QWidget &(FinestreDelProgramma::*apri)();
        // Its title is a clock that moves every second; a name that followed it would be read
        // out at every tick, so the window keeps its own.
        bool titoloOrologio = false;
    };
    static const std::vector<Finestra> &tutte();
    // The index in tutte() of the window of that name; a missing one stops the test program.
    static int indice(const char *nome);

    // A test's _data function: one row "finestra" (the index in tutte()) per window.
    static void righe();
    // Opens the window of a row.
    QWidget &apri(int finestra);

    const CaseDiProva &caseDiProva() const { return m_case; }

    QWidget &avvio();
    QWidget &avvioConImpostazioni();
    QWidget &creazione();
    QWidget &giornale();
    QWidget &giornaleConCompetenza();
    QWidget &giornaleNascosti();
    QWidget &giornaleTutti();
    QWidget &grafico();
    QWidget &confrontoAnni();
    QWidget &configurazioni();
    QWidget &parametri();
    QWidget &listaVoci();
    QWidget &stampante();
    QWidget &calendario();
    QWidget &info();
    QWidget &password();
    QWidget &attendere();
    QWidget &anteprima();

private:
    QWidget &propria(std::unique_ptr<QWidget> finestra);

    CaseDiProva m_case;
    std::unique_ptr<QWidget> m_propria; // a window the list made itself
};
