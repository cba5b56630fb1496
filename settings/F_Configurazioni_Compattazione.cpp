/*
 * Runs the compaction of the archive at PercorsoArchivio.
 */
#include "F_Configurazioni.h"

#include "archive/Compattazione.h"
#include "shared/Globali.h"

void F_Configurazioni::Command3_Click()
{
    OttimizzaArchivio(PercorsoArchivio);
}
