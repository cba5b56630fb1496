#pragma once

class QLineEdit;
class QRadioButton;
class QString;
class QWidget;

// The option groups of the journal's lower bar and of its chart frame, drawn alike: a locked
// caption box over the group and option buttons in the bar's small bold type. Places and widths
// in twips.

// A locked caption box over an option group.
QLineEdit *titoloGruppo(QWidget &genitore, const QString &nome, const QString &testo,
                        int larghezza);

// An option of a group, its top at `alto`, as wide as the group.
QRadioButton *opzioneGruppo(QWidget &genitore, const QString &nome, const QString &didascalia,
                            int alto, int larghezza);
