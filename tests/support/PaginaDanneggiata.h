#pragma once

#include <QString>

// A damaged archive of the kind a failing disk or an interrupted copy leaves: the list of its
// tables still reads, so the file looks sound until a movement is read.

// Overwrites the first page of the movements table with bytes no page holds. Answers whether the
// list of tables still names the table afterwards (the damage the test means, and no other).
bool danneggiaPaginaMovimenti(const QString &percorso);
