// The main window for those who use it through a screen reader or the
// keyboard alone: every control gets an accessible name (the width field is
// «Толщина линии», not its group's caption), a description where its caption
// does not say enough (the glyph buttons, the colour boxes, the picture) and
// a Russian tooltip that says what it does and its keys; the menus get
// mnemonics (Alt+Ф opens «Файл»); Ctrl+Tab and Ctrl+Shift+Tab turn the pages
// from anywhere in the window. The picture is an image whose description
// states the scale and the number of listed functions, kept up to date by
// Refresh. The status line is a label whose name is its text: Qt announces
// every new text as a change of its name.
//
// Controls are found by their object names, so the window's layout file
// keeps its captions as designed; a mnemonic is put before the named letter
// of a caption.
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>

class QMainWindow;

namespace kurvana {

// What the picture's description tells.
struct PictureFacts {
    std::int32_t edin = 0;
    std::int32_t zena = 0;
    int functions = 0;
};

// "Единичный отрезок: 20, цена деления: 1, функций в списке: 3."
QString PictureDescription(const PictureFacts& facts);

class WindowAccessibility : public QObject {
    Q_OBJECT

public:
    // Describes the window's controls now; facts tells the picture's state
    // whenever Refresh asks.
    WindowAccessibility(QMainWindow& window, std::function<PictureFacts()> facts);

    // Brings the picture's description up to date; a changed one is
    // announced.
    void Refresh();

private:
    QMainWindow& window_;
    std::function<PictureFacts()> facts_;
    QString description_;
};

}  // namespace kurvana
