// Makes the export's template "repxls" (a workbook with the empty sheet "Foglio1") at the path
// given; the build runs it to put the template beside the program.

#include "journal/Esportazione.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_repxls <file>\n");
        return 2;
    }
    return CreaModelloVuoto(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
