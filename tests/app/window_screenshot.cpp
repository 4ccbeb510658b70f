// Not a test: draws the main window after plotting sin(x) in blue and x^2
// in red and writes PNG pictures of it, for looking at the window by eye.
//   window_screenshot <folder>
// Writes <folder>/window-plot.png, window-frame.png, window-options.png,
// window-crossings.png, window-about.png and window-help.png.
#include <optional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/canvas_widget.h"
#include "app/help_window.h"
#include "app/main_form.h"
#include "tests/app/screenshot_window.h"

using namespace kurvana;
using namespace kurvana::testing;

namespace {

// Takes the window through a chain of states and saves a picture of each: two curves plotted, a
// frame and a readout, the options page, the crossings page, the about box and the help window.
// The states build on one another, so the order matters: the frame picture shows the curves
// plotted before it. Plot fills in the fields first and presses Build last, as a user would. main
// gives 2 without a folder, 1 when the window does not show or a save fails, and 0 otherwise.
void Plot(TMainForm& form, const QString& expression, int colorIndex, const QString& width) {
    form.findChild<QLineEdit*>("InputString")->setText(expression);
    form.findChild<QLineEdit*>("FuncWidth")->setText(width);
    form.findChild<QComboBox*>("FuncColor")->setCurrentIndex(colorIndex);
    form.findChild<QAbstractButton*>("Build")->click();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle();
    const std::optional<QDir> folder = PictureFolder(argc, argv, "window_screenshot <folder>");
    if (!folder) {
        return 2;
    }
    ScreenshotWindow window(',');
    TMainForm& form = window.Form();
    if (!window.Show(QSize(1024, 720))) {
        return 1;
    }
    // The number is a row of the FuncColor list, where 12 gives the blue and 9 the red.
    Plot(form, QStringLiteral("sin(x)"), 12, QStringLiteral("2"));
    Plot(form, QStringLiteral("x^2"), 9, QStringLiteral("1"));
    bool ok = SaveGrab(form, folder->filePath(QStringLiteral("window-plot.png")));

    // A frame dragged around the first hump of the sine, then the pointer on
    // the curve for the readout.
    auto* picture = form.findChild<CanvasWidget*>(QStringLiteral("Image1"));
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(1010, 960));
    QTest::mouseMove(picture, QPoint(1070, 1005));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(1070, 1005));
    // Built by hand as a move with no button held. At 20 pixels to the unit from the centre
    // 1000,1000, the point 1020,980 is x = 1, y = 1, which lies on x^2.
    QMouseEvent move(QEvent::MouseMove, QPointF(1020, 980),
                     picture->mapToGlobal(QPointF(1020, 980)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    // SaveGrab stands before the && so that this picture is still written after an earlier one has
    // failed.
    ok = SaveGrab(form, folder->filePath(QStringLiteral("window-frame.png"))) && ok;

    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("MultiPages"));
    pages->setCurrentIndex(1);
    ok = SaveGrab(form, folder->filePath(QStringLiteral("window-options.png"))) && ok;
    pages->setCurrentIndex(2);
    auto* first = form.findChild<QComboBox*>(QStringLiteral("FirstFunc"));
    auto* second = form.findChild<QComboBox*>(QStringLiteral("SecondFunc"));
    first->setEditText(QStringLiteral("sin(x)"));
    second->setEditText(QStringLiteral("cos(x)"));
    form.findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    auto* lines = form.findChild<QListWidget*>(QStringLiteral("CrossingsList"));
    // An empty list has no row to select; its last row would be -1.
    if (lines->count() > 0) {
        lines->setCurrentRow(lines->count() - 1);
    }
    ok = SaveGrab(form, folder->filePath(QStringLiteral("window-crossings.png"))) && ok;

    TAboutBox about(&form);
    about.ShowAbout();
    ok = SaveGrab(about, folder->filePath(QStringLiteral("window-about.png"))) && ok;
    form.findChild<QAction*>(QStringLiteral("Mhelp"))->trigger();
    if (form.Help() != nullptr) {
        form.Help()->Contents()->setCurrentRow(1);
        ok = SaveGrab(*form.Help(), folder->filePath(QStringLiteral("window-help.png"))) && ok;
    }
    return ok ? 0 : 1;
}
