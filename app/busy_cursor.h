// The busy cursor over the whole program while a command redraws the
// picture, which may take seconds for long formulas. A box or file dialog
// that such a command opens shows the ordinary arrow while it waits for the
// user (ArrowWhileAsking), so a question never looks like work going on.
#pragma once

namespace kurvana {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The arrow for as long as it lives, when a busy cursor is showing;
// otherwise it changes nothing.
class ArrowWhileAsking {
public:
    ArrowWhileAsking();
    ~ArrowWhileAsking();
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool pushed_ = false;
};

}  // namespace kurvana
