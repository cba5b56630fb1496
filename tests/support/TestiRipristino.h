#pragma once

#include <QString>

// What the restore says, as the user reads it: the tests pin the texts themselves, so a changed
// word shows.
inline const QString AvvertenzaRipristino = QStringLiteral(
    "Attenzione: un errato ripristino potrebbe causare la perdita di tutti i dati, continuare?");
inline const QString RipristinoNonEffettuato =
    QStringLiteral("Problemi nella procedura di ripristino ... ripristino non effettuato");
// Followed by the path of the copy kept of the archive it replaced.
inline const QString RipristinoEffettuato =
    QStringLiteral("Ripristino effettuato. L'archivio sostituito è stato conservato in:\r");
