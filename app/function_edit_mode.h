// The edit of a listed function in the controls of «Построение графика»:
// Begin puts the entry's expression, colour and width into the input line,
// the colour box and the width field and turns «Построить график» into
// «Изменить график»; the edit lasts until Finish (the change was applied) or
// Cancel (Escape, or the entry left the list), which puts back what the
// three controls held before. The edit follows its line when lines move.
#pragma once

#include <optional>
#include <string>

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include "raster/colors.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;
class QWidget;

namespace kurvana {

class ColorBox;

class FunctionEditMode : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QListWidget& list;
        QPushButton& build;
        QLineEdit& input;
        ColorBox& color;
        QLineEdit& width;
        QWidget& window;  // where Escape cancels the edit
    };

    explicit FunctionEditMode(Controls controls, QObject* parent = nullptr);

    // Starts (or restarts) the edit of the line at row: expression is the
    // text after "y=", colour and width the entry's own.
    void Begin(int row, const QString& expression, Color color, std::int32_t width);
    // The row of the line being edited; nullopt when no edit is under way.
    std::optional<int> EditedRow() const;
    bool Editing() const { return EditedRow().has_value(); }
    // The colour the edit applies: the one chosen in the colour box, or the
    // entry's own when the box offers no entry of it and none was chosen.
    Color ColorToApply() const;
    // The change was applied: «Построить график» again; the controls keep
    // what they show.
    void Finish();
    // The edit is given up: «Построить график» again, and the controls show
    // what they showed before Begin.
    void Cancel();

    static QString BuildCaption();
    static QString EditCaption();

signals:
    void editingChanged(bool editing);

private:
    void End();

    Controls controls_;
    QShortcut* escape_;
    QPersistentModelIndex edited_;
    Color entryColor_ = clBlack;
    // What the controls held before the edit.
    QString savedInput_;
    std::optional<Color> savedColor_;
    QString savedWidth_;
};

}  // namespace kurvana
