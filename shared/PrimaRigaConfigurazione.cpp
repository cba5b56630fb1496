/*
 * Builds the SQL text that picks only the configuration row with the lowest Indice.
 */
#include "PrimaRigaConfigurazione.h"

QString CondizionePrimaRigaConfigurazione()
{
    return QStringLiteral("WHERE Indice = (SELECT MIN(Indice) FROM Configurazioni)");
}

QString SelezionePrimaRigaConfigurazione(const QString &colonne)
{
    // The spaces keep the columns and WHERE apart.
    return QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM Configurazioni ") +
           CondizionePrimaRigaConfigurazione();
}
