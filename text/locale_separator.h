// The decimal separator the program takes from the user's locale at start.
#pragma once

#include <QLocale>

namespace kurvana {

// The separator number texts use for the locale: "," when the locale writes
// a comma, "." for every other decimal point, since number texts know only
// these two.
char DecimalSeparatorOf(const QLocale& locale);

// The same for the user's locale, QLocale::system().
char SystemDecimalSeparator();

}  // namespace kurvana
