#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

// Another user's transaction on an archive: while alive it holds the archive's write lock, as a
// second copy of the program in the middle of a save does, or with Esclusivo a lock that keeps
// even readers out. rilascia() ends it early.
class BloccoScrittura {
public:
    enum class Modo { Scrittura, Esclusivo };

    explicit BloccoScrittura(const QString &percorso, Modo modo = Modo::Scrittura)
    {
        sqlite3_open_v2(QFile::encodeName(percorso).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr);
        const char *inizio = modo == Modo::Esclusivo ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
        m_preso = sqlite3_exec(m_db, inizio, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~BloccoScrittura()
    {
        rilascia();
        sqlite3_close(m_db);
    }
    BloccoScrittura(const BloccoScrittura &) = delete;
    BloccoScrittura &operator=(const BloccoScrittura &) = delete;

    bool preso() const { return m_preso; }
    void rilascia()
    {
        if (m_preso)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_preso = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_preso = false;
};
