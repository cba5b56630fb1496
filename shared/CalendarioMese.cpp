/*
 * Places a month on the calendar's button grid and reads the year a year box's text stands for.
 */
#include "CalendarioMese.h"

#include "shared/TestiData.h"

#include <QDate>

std::optional<MeseNelCalendario> DisponiMese(int anno, int mese)
{
    if (anno < 100 || anno > 9999)
        return std::nullopt;
    const QDate primo(anno, mese, 1);
    if (!primo.isValid())
        return std::nullopt;
    const int giornoSettimana = primo.dayOfWeek(); // Monday 1 ... Sunday 7
    // A month starting on a Wednesday (3) puts day 1 on button 3; a Monday start is moved to
    // button 8.
    const int primoPulsante = giornoSettimana == Qt::Monday ? 8 : giornoSettimana;
    return MeseNelCalendario{primoPulsante, primo.daysInMonth()};
}

int AnnoDaTesto(const QString &testo)
{
    qsizetype pos = 0;
    while (pos < testo.size() && testo[pos] == QLatin1Char(' '))
        ++pos;
    int anno = 0;
    int cifre = 0;
    while (pos < testo.size() && testo[pos] >= QLatin1Char('0') && testo[pos] <= QLatin1Char('9')) {
        // A fifth digit rejects the text: "12345" gives 0.
        if (++cifre > 4)
            return 0;
        anno = anno * 10 + (testo[pos].unicode() - '0');
        ++pos;
    }
    if (anno == 0)
        return 0;
    // Three or four digits stay as typed, so "050" gives 50, which the check below turns into 0.
    if (cifre <= 2)
        anno = AnnoCompleto(anno);
    return anno >= 100 ? anno : 0;
}
