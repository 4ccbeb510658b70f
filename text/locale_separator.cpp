/*
 * Narrows a locale's decimal point text to one char, so Arabic "٫" yields '.'.
 */
#include "text/locale_separator.h"

namespace kurvana {

char DecimalSeparatorOf(const QLocale& locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

char SystemDecimalSeparator() {
    return DecimalSeparatorOf(QLocale::system());
}

}  // namespace kurvana
