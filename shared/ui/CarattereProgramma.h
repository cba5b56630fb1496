#pragma once

#include <QFont>
#include <QString>

// The font the windows' controls were sized for. Their twip sizes hold their captions in the
// small sans serif of 8 points they were drawn with, which is as wide as Arial; the desktop's
// own default (DejaVu Sans on most systems) is much wider and cuts them. Liberation Sans has
// Arial's metrics and comes with the program's dependencies.
inline const QString FamigliaPredefinita = QStringLiteral("Liberation Sans");
constexpr qreal PuntiPredefiniti = 8;

QFont caratterePredefinito();

// Makes that font every window's default, with points measured at 96 dots an inch as the twips
// of the controls are (1440 twips an inch, 15 a pixel), so a caption keeps its size against its
// control on any screen. Call it once the application object exists, before any window.
void impostaCarattereProgramma();
