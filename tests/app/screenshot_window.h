// What every screenshot program starts with: the folder its pictures go to,
// the main window with settings of its own that vanish with it, its
// controls found by name, and a window's own picture saved.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/main_form.h"
#include "app/widget_dialogs.h"
#include "engine/solver.h"

namespace kurvana::testing {

// The first argument as the folder for the pictures. Nothing, with usage on
// standard error, unless there are from 1 to mostArguments arguments.
inline std::optional<QDir> PictureFolder(int argc, char** argv, const char* usage,
                                         int mostArguments = 1) {
    if (argc < 2 || argc > mostArguments + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    return QDir(QString::fromLocal8Bit(argv[1]));
}

// The main window, its boxes parented to it, its settings file in a
// temporary folder so that no run sees another's; numbers are read and
// written with the decimal separator given.
class ScreenshotWindow {
public:
    explicit ScreenshotWindow(char decimalSeparator) : separator_(decimalSeparator) {
        dialogs_.SetParent(&form_);
    }

    TMainForm& Form() { return form_; }

    // Shows the window at that size, or maximised for an empty size; false
    // when the display never showed it.
    bool Show(QSize size = {}) {
        if (size.isEmpty()) {
            form_.showMaximized();
        } else {
            form_.resize(size);
            form_.show();
        }
        return QTest::qWaitForWindowExposed(&form_);
    }

private:
    // Set before the window reads or writes a number.
    struct DecimalSeparator {
        explicit DecimalSeparator(char separator) { solver::SetDecimalSeparator(separator); }
    };

    DecimalSeparator separator_;
    QTemporaryDir settings_;
    WidgetDialogs dialogs_;
    TMainForm form_{dialogs_, settings_.filePath(QStringLiteral("Kurvana3options.ini"))};
};

// The control of the window with that object name; a program that misses
// one cannot take its pictures, so it stops.
template <class Widget>
Widget& FindControl(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        std::fprintf(stderr, "no control %s\n", name);
        std::abort();
    }
    return *widget;
}

// The widget's own picture (not the screen's) as a PNG file at path.
inline bool SaveGrab(QWidget& widget, const QString& path) {
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace kurvana::testing
