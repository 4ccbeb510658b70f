// Driving the window on a real display as a person would, for the desktop
// screenshot programs (run under Xvfb with a window manager, not by ctest):
// the pointer and the keys through xdotool, the screen through ImageMagick's
// import.
#pragma once

#include <cstdio>

#include <QDir>
#include <QListWidget>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace kurvana::testing {

// Runs the program; false, with a line on standard error, when it failed.
inline bool Run(const QString& program, const QStringList& arguments) {
    const int code = QProcess::execute(program, arguments);
    if (code != 0) {
        std::fprintf(stderr, "%s %s failed (%d)\n", qPrintable(program),
                     qPrintable(arguments.join(' ')), code);
    }
    return code == 0;
}

// Lets the program take in what the X server delivered, and paint.
inline void Settle(int milliseconds = 400) {
    QTest::qWait(milliseconds);
}

inline bool Xdotool(const QStringList& arguments) {
    const bool done = Run(QStringLiteral("xdotool"), arguments);
    Settle();
    return done;
}

inline QPoint Centre(const QWidget& widget) {
    return widget.mapToGlobal(widget.rect().center());
}

// The middle of the list's line row, on the screen.
inline QPoint RowCentre(const QListWidget& list, int row) {
    return list.viewport()->mapToGlobal(list.visualItemRect(list.item(row)).center());
}

inline bool MoveTo(QPoint global) {
    return Xdotool(
        {"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

// Clicks the button (1 left, 3 right) the given number of times.
inline bool ClickAt(QPoint global, const char* button = "1", int clicks = 1) {
    return MoveTo(global) &&
           Xdotool({"click", "--repeat", QString::number(clicks), QString::fromLatin1(button)});
}

// Replaces the field's text by typing. xdotool takes a text that begins with
// "-" for an option: its minus goes as a key of its own.
inline bool TypeInto(QWidget& field, const QString& text) {
    bool ok = ClickAt(Centre(field)) && Xdotool({"key", "ctrl+a"}) && Xdotool({"key", "BackSpace"});
    QString rest = text;
    if (rest.startsWith('-')) {
        ok = ok && Xdotool({"key", "minus"});
        rest.remove(0, 1);
    }
    return ok && Xdotool({"type", "--delay", "20", rest});
}

// The whole screen as folder/name.png.
inline bool Shot(const QDir& folder, const QString& name) {
    Settle();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = Run(QStringLiteral("import"), {"-window", "root", path});
    if (saved) {
        std::printf("wrote %s\n", qPrintable(path));
    }
    return saved;
}

}  // namespace kurvana::testing
