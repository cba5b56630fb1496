// The spreadsheet export of the whole grid on large archives, through the very call the journal's
// button makes, progress reports included, beside the floor of the bare library writing the same
// cells (texts, amounts and dates with their formats) in the same constant-memory mode.
//
// Counters: righe the grid's rows with the header, ms the export, pavimento_ms the floor,
// rapporto the export's time over the floor's (rapporto_cpu the same for the processor time of
// all threads), RSS_prima_MB the process's resident memory before the export and picco_RSS_MB
// its peak while the export runs, avanzamenti the progress reports the export made.

#include "ArchivioGrande.h"

#include "journal/Esportazione.h"
#include "journal/ModelloGriglia.h"
#include "journal/RigheEsportate.h"
#include "shared/ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

using Orologio = std::chrono::steady_clock;

double millisecondiDa(Orologio::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Orologio::now() - t0).count();
}

// The processor time of every thread of the process so far: on a machine busy with other work
// it varies less than the time on the wall.
double millisecondiCpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(uso.ru_utime) + ms(uso.ru_stime);
}

struct Tempo {
    double ms = 0;    // on the wall
    double cpuMs = 0; // of the processor, every thread
    Tempo &operator+=(const Tempo &altro)
    {
        ms += altro.ms;
        cpuMs += altro.cpuMs;
        return *this;
    }
};

class Cronometro {
public:
    Tempo tempo() const { return {millisecondiDa(m_muro), millisecondiCpu() - m_cpu}; }

private:
    Orologio::time_point m_muro = Orologio::now();
    double m_cpu = millisecondiCpu();
};

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double memoriaMB(const std::string &voce)
{
    std::ifstream stato("/proc/self/status");
    for (std::string riga; std::getline(stato, riga);)
        if (riga.rfind(voce + ':', 0) == 0)
            return std::stod(riga.substr(voce.size() + 1)) / 1024.0;
    return 0;
}

// From here on VmHWM is the peak of what follows alone.
void azzeraPicco()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The window's progress bar: with widgets at hand a real one, shown and repainted at every report
// as the journal does; without them only the value, kept.
class Avanzamento {
public:
    explicit Avanzamento(int righe)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        m_barra = std::make_unique<QProgressBar>();
        m_barra->setGeometry(inTwip(5300, 1020, 3600, 240));
        m_barra->setTextVisible(false);
        m_barra->setRange(0, righe);
        m_barra->show();
    }
    void operator()(int fatte)
    {
        ++m_chiamate;
        m_valore = fatte;
        if (m_barra) {
            m_barra->setValue(fatte);
            m_barra->repaint();
        }
    }
    int chiamate() const { return m_chiamate; }
    int valore() const { return m_valore; }

private:
    std::unique_ptr<QProgressBar> m_barra;
    int m_chiamate = 0;
    int m_valore = 0;
};

// The cells the export writes, kept compactly so that the floor spends its time in the library.
struct CelleDaScrivere {
    enum Tipo : std::uint8_t { Vuota, Testo, Importo, Data };
    std::vector<Tipo> tipi; // eight a row
    std::vector<double> numeri;
    std::string testi; // each ended by '\0'

    explicit CelleDaScrivere(const SorgenteRighe &sorgente)
    {
        static const qint64 Origine = QDate(1899, 12, 30).toJulianDay();
        for (int r = 0; r < sorgente.righe; ++r)
            for (const CellaEsportata &cella : sorgente.riga(r)) {
                if (const auto *importo = std::get_if<double>(&cella)) {
                    tipi.push_back(Importo);
                    numeri.push_back(*importo);
                } else if (const auto *giorno = std::get_if<QDate>(&cella)) {
                    tipi.push_back(Data);
                    numeri.push_back(double(giorno->toJulianDay() - Origine));
                } else if (const QString &t = std::get<QString>(cella); !t.isEmpty()) {
                    tipi.push_back(Testo);
                    testi += t.toStdString();
                    testi += '\0';
                } else {
                    tipi.push_back(Vuota);
                }
            }
    }
};

// The bare library writing those cells.
bool pavimento(const QString &percorso, const CelleDaScrivere &celle)
{
    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    opzioni.use_zip64 = LXW_TRUE;
    const QByteArray cartellaTemporanea = QFile::encodeName(QDir::tempPath());
    opzioni.tmpdir = const_cast<char *>(cartellaTemporanea.constData());
    lxw_workbook *libro = workbook_new_opt(QFile::encodeName(percorso).constData(), &opzioni);
    lxw_worksheet *foglio = workbook_add_worksheet(libro, "Foglio1");
    lxw_format *importo = workbook_add_format(libro);
    format_set_num_format(importo, "#,##0.00");
    lxw_format *data = workbook_add_format(libro);
    format_set_num_format(data, "dd/mm/yyyy");
    const char *testo = celle.testi.data();
    const double *numero = celle.numeri.data();
    for (std::size_t i = 0; i < celle.tipi.size(); ++i) {
        const auto r = lxw_row_t(i / 8);
        const auto c = lxw_col_t(i % 8);
        switch (celle.tipi[i]) {
        case CelleDaScrivere::Testo:
            worksheet_write_string(foglio, r, c, testo, nullptr);
            testo += std::strlen(testo) + 1;
            break;
        case CelleDaScrivere::Importo:
            worksheet_write_number(foglio, r, c, *numero++, importo);
            break;
        case CelleDaScrivere::Data:
            worksheet_write_number(foglio, r, c, *numero++, data);
            break;
        case CelleDaScrivere::Vuota:
            break;
        }
    }
    return workbook_close(libro) == LXW_NO_ERROR;
}

void BM_Esportazione(benchmark::State &state)
{
    const QString archivio = ArchivioGrande(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("05.03.2024.xlsx"));
    StatoFiltro tutti;
    tutti.visibilita = Visibilita::Tutti;
    ModelloGriglia griglia;
    griglia.impostaNomiCampi({QStringLiteral("Data"), QStringLiteral("Descrizione"),
                              QStringLiteral("Conto"), QStringLiteral("Soggetto"),
                              QStringLiteral("Tipologia"), QStringLiteral("Competenza"),
                              QStringLiteral("USCITE"), QStringLiteral("ENTRATE")});
    griglia.impostaCompetenzaAttiva(true);
    griglia.aggiorna(archivio, tutti);

    Tempo esportazione, minimo;
    double picco = 0, prima = 0;
    int righe = 0, avanzamenti = 0;
    for (auto _ : state) {
        // As the journal's button does it, on a grid the user has in view.
        const SorgenteRighe sorgente = RigheDellaGriglia(griglia);
        righe = sorgente.righe;
        Avanzamento avanzamento(righe);
        prima = memoriaMB("VmRSS");
        azzeraPicco();
        Cronometro cronometro;
        const EsitoScrittura esito = ScriviEsportazione(file, ModelloFoglio{}, sorgente,
                                                        [&](int fatte) { avanzamento(fatte); });
        const Tempo t = cronometro.tempo();
        picco = std::max(picco, memoriaMB("VmHWM"));
        if (esito != EsitoScrittura::Scritto || avanzamento.valore() != righe) {
            state.SkipWithError("the export failed or its progress stopped short");
            break;
        }
        state.SetIterationTime(t.ms / 1000);
        esportazione += t;
        avanzamenti = avanzamento.chiamate();

        const CelleDaScrivere celle(sorgente);
        Cronometro floor;
        if (!pavimento(dir.filePath(QStringLiteral("pavimento.xlsx")), celle)) {
            state.SkipWithError("the floor's workbook failed");
            break;
        }
        minimo += floor.tempo();
    }
    const double n = double(state.iterations());
    state.counters["righe"] = righe;
    state.counters["ms"] = esportazione.ms / n;
    state.counters["pavimento_ms"] = minimo.ms / n;
    state.counters["rapporto"] = esportazione.ms / minimo.ms;
    state.counters["rapporto_cpu"] = esportazione.cpuMs / minimo.cpuMs;
    state.counters["RSS_prima_MB"] = prima;
    state.counters["picco_RSS_MB"] = picco;
    state.counters["avanzamenti"] = avanzamenti;
    std::printf(
        "Esportazione %d righe: %.0f ms (processore %.0f ms), pavimento %.0f ms "
        "(processore %.0f ms), rapporto %.2f (processore %.2f), RSS %.0f MB prima e %.0f MB "
        "al picco, %d avanzamenti\n",
        righe, esportazione.ms / n, esportazione.cpuMs / n, minimo.ms / n, minimo.cpuMs / n,
        esportazione.ms / minimo.ms, esportazione.cpuMs / minimo.cpuMs, prima, picco, avanzamenti);
}

} // namespace

BENCHMARK(BM_Esportazione)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
