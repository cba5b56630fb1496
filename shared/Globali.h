#pragma once

#include <QString>

// The date the user confirmed in the calendar's last opening (dd/mm/yyyy), or the empty text when
// it was closed without confirming. Only the calendar writes it; the date boxes read it.
inline QString DataScelta;
