// «Найти точки пересечений» on the crossings page with the texts checked
// first: a text whose digits would run into x or pi (2x) is refused in an
// information box, naming the first such place, and nothing is searched or
// emptied. The search itself is not limited in length: it keeps its own
// copies of the texts.
#pragma once

#include "crossings/crossings_page.h"
#include "ports/dialog_port.h"

namespace kurvana {

void SearchCheckedTexts(CrossingsPage& page, const CrossingsPagePort& port, DialogPort& dialogs);

}  // namespace kurvana
