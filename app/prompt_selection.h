// A crossing selector holds its prompt as its text (a search of the prompt
// is a search of that text). Clicking into the field must not put typing
// into the prompt: when the field gets the focus while it shows the prompt,
// the whole prompt is selected, so the first key replaces it.
#pragma once

#include <QString>

class QComboBox;

namespace kurvana {

void SelectPromptOnFocus(QComboBox& selector, const QString& prompt);

}  // namespace kurvana
