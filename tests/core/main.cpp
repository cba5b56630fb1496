#include "app/CollegaFinestre.h"
#include "shared/db/FileProvvisorio.h"
#include "support/TerminazioneOsservata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every test process gets a data folder of its own, so the program's work files ("img_temp.bin",
// working copies) of tests running side by side never meet, and no test touches the real user's.
int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string modello = std::string(tmp ? tmp : "/tmp") + "/contabrio-test-XXXXXX";
    const char *cartella = mkdtemp(modello.data());
    if (cartella)
        setenv("XDG_DATA_HOME", cartella, 1);
    ::testing::InitGoogleTest(&argc, argv);
    db::ignoraSegnaleLimiteFile(); // as the program starts
    vietaTerminazione();
    CollegaFinestre();
    const int esito = RUN_ALL_TESTS();
    if (cartella) {
        std::error_code ignorato;
        std::filesystem::remove_all(cartella, ignorato);
    }
    return esito;
}
