// Not a test: «Список графиков» as the picture's legend on a real X display
// under a window manager, driven with the real pointer and keyboard through
// xdotool and captured with ImageMagick's import, for looking at it by eye.
//   legend_screenshot <folder>
// Writes the list with its swatches and a hidden curve, an edit in progress,
// a marked curve, a line dragged to the top, the save dialog with «Добавить
// легенду», and the picture it saves (exported-legend.png).
#include <cstdio>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "app/application_title.h"
#include "app/main_form.h"
#include "tests/app/desktop_driving.h"
#include "tests/app/screenshot_window.h"

using namespace kurvana;
using namespace kurvana::testing;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle();
    const std::optional<QDir> folder = PictureFolder(argc, argv, "legend_screenshot <folder>");
    if (!folder) {
        return 2;
    }
    ScreenshotWindow window('.');
    TMainForm& form = window.Form();
    if (!window.Show()) {
        return 1;
    }
    Settle(1000);
    auto& input = FindControl<QLineEdit>(form, "InputString");
    auto& width = FindControl<QLineEdit>(form, "FuncWidth");
    auto& colors = FindControl<QComboBox>(form, "FuncColor");
    auto& list = FindControl<QListWidget>(form, "FunctionList");

    // Four curves, each typed and built with Enter in its colour and width.
    const struct {
        const char* expr;
        int color;  // FuncColor's entry
        const char* width;
    } curves[] = {{"sin(x)*3", 9, "3"}, {"x^2/4", 12, "2"}, {"cos(x)", 2, "1"}, {"2-x", 5, "4"}};
    bool ok = true;
    for (const auto& curve : curves) {
        colors.setCurrentIndex(curve.color);
        ok = ok && TypeInto(width, curve.width) && TypeInto(input, curve.expr) &&
             Xdotool({"key", "Return"});
    }
    const auto line = [&](int row) { return list.visualItemRect(list.item(row)); };
    const auto onList = [&](QPoint point) { return list.viewport()->mapToGlobal(point); };

    // The third curve hidden by its check box.
    ok = ok && ClickAt(onList(QPoint(line(2).left() + 10, line(2).center().y())));
    ok = ok && Shot(*folder, "1-swatches-and-a-hidden-curve");

    // The second line edited in place: a double click, a new text typed.
    ok = ok && ClickAt(onList(line(1).center()), "1", 2);
    ok = ok && Xdotool({"key", "End"}) && Xdotool({"type", "--delay", "20", "+1"});
    ok = ok && Shot(*folder, "2-edit-in-progress");
    ok = ok && Xdotool({"key", "Return"});

    // The first line selected: its curve marked on the picture.
    ok = ok && ClickAt(onList(line(0).center()));
    ok = ok && Shot(*folder, "3-marked-curve");

    // The last line dragged to the top with the real pointer. The drag runs
    // its own event loop from the first moves on, so the whole gesture goes
    // to xdotool at once and runs on while the program takes it in.
    {
        const QPoint from = onList(line(3).center());
        const QPoint to = onList(QPoint(line(0).center().x(), line(0).top() + 2));
        QStringList gesture{"mousemove", QString::number(from.x()), QString::number(from.y()),
                            "mousedown", "1"};
        for (int step = 1; step <= 6; ++step) {
            const QPoint at = from + (to - from) * step / 6;
            gesture << "sleep"
                    << "0.2"
                    << "mousemove" << QString::number(at.x()) << QString::number(at.y());
        }
        gesture << "sleep"
                << "0.3"
                << "mouseup"
                << "1";
        ok = ok && QProcess::startDetached(QStringLiteral("xdotool"), gesture);
        Settle(3500);
    }
    QStringList order;
    for (int row = 0; row < list.count(); ++row) {
        order << list.item(row)->text();
    }
    std::printf("after the drag: %s\n", qPrintable(order.join(QStringLiteral(", "))));
    QStringList table;
    for (int k = 0; k < form.Table().FuncCount; ++k) {
        table << QString::fromStdString(GetRecordText(form.Table().Functions[k].Expr));
    }
    std::printf("the table: %s\n", qPrintable(table.join(QStringLiteral(", "))));
    ok = ok && Shot(*folder, "5-dragged-to-the-top");

    // «Сохранить изображение» with «Добавить легенду», as a PNG file.
    const QString exported = folder->filePath(QStringLiteral("exported-legend"));
    QFile::remove(exported + ".png");  // no question about replacing it
    QTimer answerer;
    bool answered = false;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || answered) {
            return;
        }
        answered = true;
        answerer.stop();
        dialog->selectNameFilter(dialog->nameFilters().value(1));  // PNG
        dialog->findChild<QCheckBox*>(QStringLiteral("AddLegend"))->setChecked(true);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(exported);
        Shot(*folder, "4-save-dialog-with-the-legend");
        QTest::keyClick(name, Qt::Key_Return);
    });
    answerer.start(200);
    form.findChild<QAction*>(QStringLiteral("SaveImage"))->trigger();
    Settle();
    std::printf("exported %s: %s\n", qPrintable(exported),
                QFile::exists(exported + ".png") ? "yes" : "no");

    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    return ok && answered ? 0 : 1;
}
