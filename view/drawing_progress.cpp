#include "view/drawing_progress.h"

#include "text/codepage.h"

namespace kurvana {

// Should it ever reach the error report, it reads as the status line does.
const char* DrawingCancelled::what() const noexcept {
    return CancelledText().c_str();
}

const std::string& CancelledText() {
    static const std::string text = ToCp1251("Построение прервано");
    return text;
}

}  // namespace kurvana
