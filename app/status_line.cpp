/*
 * Decodes each reported Windows-1251 text and puts it in the label in place of the previous one.
 */
#include "app/status_line.h"

#include <QLabel>

#include "text/codepage.h"

namespace kurvana {

void StatusLine::ShowStatus(const std::string& text) {
    label_.setText(FromCp1251(text));
}

}  // namespace kurvana
