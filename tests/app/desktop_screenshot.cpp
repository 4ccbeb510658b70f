// Not a test: the main window on a real X display under a window manager,
// driven with the real pointer and keyboard through xdotool and captured
// with ImageMagick's import, for looking at the window by eye. Run it
// through desktop_screenshots.sh, which starts the display and the manager.
//   desktop_screenshot <folder>
// Writes, for the maximised window and for the smallest one, pictures of
// each page, of the rubber band in the middle of a drag and of a crossing
// point chosen in the result list; then the help window, the About box and
// the progress dialog of a long drawing.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/canvas_widget.h"
#include "app/help_window.h"
#include "app/main_form.h"
#include "function_list/function_file.h"
#include "tests/app/desktop_driving.h"
#include "tests/app/screenshot_window.h"

using namespace kurvana;
using namespace kurvana::testing;

namespace {

class Driver {
public:
    Driver(TMainForm& form, const QDir& folder) : form_(form), folder_(folder) {}

    template <class Widget>
    Widget& Find(const char* name) {
        return FindControl<Widget>(form_, name);
    }

    bool ShowPage(int index) {
        QTabBar& tabs = *Find<QTabWidget>("MultiPages").tabBar();
        return ClickAt(tabs.mapToGlobal(tabs.tabRect(index).center()));
    }

    // The pages, a drag held in its middle, and a chosen crossing point.
    bool Pictures(const QString& size, QPoint dragStart, QPoint dragStep) {
        auto& picture = Find<CanvasWidget>("Image1");
        auto& view = Find<QScrollArea>("ScrollBox1");
        const QPoint middle = Centre(*view.viewport());
        // A click on the picture redraws it without any frame drawn before.
        bool ok =
            ShowPage(0) && ClickAt(middle + QPoint(0, 100)) && Shot(folder_, size + "-1-building");

        // The real pointer drags over the picture; the shot is taken with
        // the button still held.
        ok = ok && MoveTo(middle + dragStart) && Xdotool({"mousedown", "1"});
        for (int step = 1; step <= 4; ++step) {
            ok = ok && MoveTo(middle + dragStart + step * dragStep);
        }
        std::printf("rubber band held: %s\n", picture.RubberBand() ? "yes" : "no");
        ok = ok && Shot(folder_, size + "-2-rubber-band");
        ok = ok && Xdotool({"mouseup", "1"}) && Shot(folder_, size + "-3-frame");

        ok = ok && ShowPage(1) && Shot(folder_, size + "-4-options");

        ok = ok && ShowPage(2) && Shot(folder_, size + "-5-crossings-prompts");
        ok = ok && TypeInto(Find<QComboBox>("FirstFunc"), "sin(x)");
        ok = ok && TypeInto(Find<QComboBox>("SecondFunc"), "cos(x)");
        ok = ok && ClickAt(Centre(Find<QAbstractButton>("Button1")));
        // The last line lies near the right edge of the canvas: the view
        // goes as far as it can and the ring shows where the point is.
        auto& lines = Find<QListWidget>("CrossingsList");
        if (lines.count() > 0) {
            lines.scrollToBottom();
            Settle();
            ok = ok && ClickAt(RowCentre(lines, lines.count() - 1));
        }
        std::printf("%d crossing lines, the widest %d of %d pixels\n", lines.count(), Widest(lines),
                    lines.viewport()->width());
        ok = ok && Shot(folder_, size + "-6-crossings");
        return ok;
    }

    static int Widest(const QListWidget& lines) {
        int widest = 0;
        for (int row = 0; row < lines.count(); ++row) {
            widest =
                std::max(widest, lines.fontMetrics().horizontalAdvance(lines.item(row)->text()));
        }
        return widest;
    }

private:
    TMainForm& form_;
    QDir folder_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle();
    const std::optional<QDir> folder = PictureFolder(argc, argv, "desktop_screenshot <folder>");
    if (!folder) {
        return 2;
    }
    ScreenshotWindow window('.');
    TMainForm& form = window.Form();
    auto* about = new TAboutBox(&form);
    form.SetAboutBox(about);
    if (!window.Show()) {
        return 1;
    }
    Settle(1000);
    Driver driver(form, *folder);

    // Two functions typed and built with Enter, the second in red.
    auto& input = driver.Find<QLineEdit>("InputString");
    bool ok = TypeInto(input, "sin(x)") && Xdotool({"key", "Return"});
    driver.Find<QComboBox>("FuncColor").setCurrentIndex(9);
    ok = ok && TypeInto(input, "cos(x)") && Xdotool({"key", "Return"});

    ok = driver.Pictures("maximised", QPoint(-60, -50), QPoint(30, 22)) && ok;

    // The help window: centred the first time; moved by the user (through
    // the window manager), closed with Escape and opened again with F1, it
    // comes back where it was put.
    ok = ok && Xdotool({"key", "F1"}) && Shot(*folder, "maximised-7-help");
    HelpWindow* help = form.Help();
    if (help == nullptr) {
        return 1;
    }
    std::printf("help centre %d,%d, window centre %d,%d\n", help->frameGeometry().center().x(),
                help->frameGeometry().center().y(), form.frameGeometry().center().x(),
                form.frameGeometry().center().y());
    const QString helpWindow = QString::number(help->winId());
    ok = ok && Xdotool({"windowmove", helpWindow, "40", "300"});
    const QPoint moved = help->pos();
    ok = ok && Xdotool({"key", "Escape"});
    if (help->isVisible()) {
        std::printf("Escape left the help window open\n");
        ok = false;
    }
    ok = ok && ClickAt(Centre(driver.Find<QAbstractButton>("EndCrossing"))) &&
         Xdotool({"key", "F1"}) && Shot(*folder, "maximised-8-help-again");
    std::printf("help moved to %d,%d, shown again at %d,%d\n", moved.x(), moved.y(),
                help->pos().x(), help->pos().y());
    ok = ok && Xdotool({"key", "Escape"});

    form.findChild<QAction*>(QStringLiteral("MAbout"))->trigger();
    ok = ok && Shot(*folder, "maximised-9-about") && Xdotool({"key", "Escape"});
    if (about->isVisible()) {
        std::printf("Escape left the About box open\n");
        ok = false;
    }

    // A long drawing on one thread: a file of many slow curves replaces the
    // list (the question answered «Нет»); the progress dialog, shot while it
    // runs, then «Отмена».
    form.Plot().SetThreadCount(1);
    QTemporaryDir files;
    std::vector<TFuncRec> records(kFunctionCapacity);
    std::string sines = "sin(x)";
    for (int k = 0; k < 13; ++k) {
        sines += "*sin(x)";
    }
    for (TFuncRec& record : records) {
        SetRecordText(record.Name, "function");
        SetRecordText(record.Expr, sines);
        record.Color = clBlue;
        record.Width = 1;
    }
    const QString slowList = files.filePath(QStringLiteral("slow.fif"));
    WriteFunctionFile(slowList, records);
    QTimer::singleShot(300, &form, [] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question->button(QMessageBox::No)->click();
        }
    });
    QTimer::singleShot(1500, &form, [&] {
        ok = Shot(*folder, "maximised-10-progress") && ok;
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            progress->cancel();
        } else {
            std::printf("no progress dialog during the long drawing\n");
            ok = false;
        }
    });
    form.OpenFunctionFile(slowList);
    Settle(2500);
    std::printf("status after the cancelled drawing: %s\n",
                qPrintable(driver.Find<QLabel>("Status").text()));
    ok = ok && Shot(*folder, "maximised-11-cancelled");

    form.showNormal();
    Settle(800);
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(QSize(480, 558) - frame);
    Settle(800);
    std::printf("smallest window: %dx%d outside\n", form.frameGeometry().width(),
                form.frameGeometry().height());
    ok = driver.Pictures("minimum", QPoint(-55, -120), QPoint(25, 30)) && ok;
    return ok ? 0 : 1;
}
