// Not a test: the page «Исследование», the derivative and tracing on a real
// X display under a window manager, driven with the real pointer and
// keyboard through xdotool and captured with ImageMagick's import, for
// looking at them by eye. Start a display and a window manager first
// (Xvfb and openbox), then run it with DISPLAY set.
//   study_screenshot <folder>
// Writes study-sine.png, study-cubic-ring.png (with a table of values),
// derivative-button.png, derivative-menu.png, derivative-plotted.png and
// trace.png.
#include <cstdio>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/application_title.h"
#include "app/canvas_widget.h"
#include "app/main_form.h"
#include "tests/app/desktop_driving.h"
#include "tests/app/screenshot_window.h"

using namespace kurvana;
using namespace kurvana::testing;

namespace {

class Driver {
public:
    explicit Driver(TMainForm& form) : form_(form) {}

    template <class Widget>
    Widget& Find(const char* name) {
        return FindControl<Widget>(form_, name);
    }

    bool ShowPage(int index) {
        QTabBar& tabs = *Find<QTabWidget>("MultiPages").tabBar();
        const bool clicked = ClickAt(tabs.mapToGlobal(tabs.tabRect(index).center()));
        Settle(800);
        return clicked && Find<QTabWidget>("MultiPages").currentIndex() == index;
    }

    bool Build(const QString& formula, int color) {
        Find<QComboBox>("FuncColor").setCurrentIndex(color);
        return TypeInto(Find<QLineEdit>("InputString"), formula) && Xdotool({"key", "Return"});
    }

    // Studies the typed formula and clicks the line that begins with start.
    bool Study(const QString& formula, const QString& start) {
        auto& selector = Find<QComboBox>("StudyFunc");
        bool ok = TypeInto(*selector.lineEdit(), formula) && selector.currentText() == formula &&
                  ClickAt(Centre(Find<QAbstractButton>("StudyButton")));
        auto& lines = Find<QListWidget>("StudyList");
        for (int row = 0; row < lines.count(); ++row) {
            if (lines.item(row)->text().startsWith(start)) {
                lines.scrollToItem(lines.item(row));
                Settle();
                ok = ok && ClickAt(RowCentre(lines, row));
                break;
            }
        }
        std::printf("%s: %d lines\n", qPrintable(formula), lines.count());
        return ok;
    }

    QPoint ListRow(int row) { return RowCentre(Find<QListWidget>("FunctionList"), row); }

private:
    TMainForm& form_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle();
    const std::optional<QDir> folder = PictureFolder(argc, argv, "study_screenshot <folder>");
    if (!folder) {
        return 2;
    }
    ScreenshotWindow window(',');
    TMainForm& form = window.Form();
    if (!window.Show(QSize(1400, 900))) {
        return 1;
    }
    Settle(2000);
    form.activateWindow();
    Settle(500);
    Driver driver(form);

    // sin(x) in blue, studied, its maximum at pi/2 chosen.
    bool ok = driver.Build("sin(x)", 12) && form.Table().FuncCount == 1;
    ok = ok && driver.ShowPage(3) &&
         driver.Study("sin(x)", QStringLiteral("Максимум: x = 1,5707963267949")) &&
         Shot(*folder, "study-sine");

    // x^3-3x in red, studied, its maximum at -1 ringed, and its table from
    // -2 to 2.
    ok = ok && driver.ShowPage(0) && driver.Build("x^3-3*x", 9);
    ok = ok && driver.ShowPage(3) && driver.Study("x^3-3*x", QStringLiteral("Максимум: x = -1")) &&
         TypeInto(driver.Find<QLineEdit>("TableFrom"), "-2") &&
         TypeInto(driver.Find<QLineEdit>("TableTo"), "2") &&
         TypeInto(driver.Find<QLineEdit>("TableStep"), "0,25") &&
         ClickAt(Centre(driver.Find<QAbstractButton>("TableButton"))) &&
         Shot(*folder, "study-cubic-ring");

    // «Производная» puts 3*x^2-3 into the input line in a colour of its own;
    // «Построить график» plots it beside the cubic.
    ok = ok && driver.ShowPage(0) && TypeInto(driver.Find<QLineEdit>("InputString"), "x^3-3*x") &&
         ClickAt(Centre(driver.Find<QAbstractButton>("DerivativeButton"))) &&
         Shot(*folder, "derivative-button");
    ok = ok && ClickAt(Centre(driver.Find<QAbstractButton>("Build")));

    // The list's context menu on sin(x): «Построить производную». The menu
    // runs its own event loop until it is closed; a timer of this program
    // takes the picture once the menu is up, and chooses its entry.
    ok = ok && ClickAt(driver.ListRow(0));
    QTimer menuWatch;
    bool menuShot = false;
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible() || menuShot) {
            return;
        }
        menuShot = true;
        menuWatch.stop();
        Settle(600);
        Shot(*folder, "derivative-menu");
        Xdotool({"key", "Down"});
        Xdotool({"key", "Return"});
    });
    menuWatch.start(200);
    ok = ok && ClickAt(driver.ListRow(0), "3");
    Settle(1500);
    std::printf("menu %s, %d functions listed\n", menuShot ? "shown" : "not shown",
                form.Table().FuncCount);
    ok = ok && Shot(*folder, "derivative-plotted");

    // Tracing along x^3-3x: the function chosen, the picture clicked, the
    // cross moved to the right.
    auto& view = driver.Find<QScrollArea>("ScrollBox1");
    ok = ok && ClickAt(driver.ListRow(1)) && ClickAt(Centre(*view.viewport()));
    form.ScrollToPoint(1000, 1000);
    Settle();
    ok = ok && Xdotool({"key", "Right"});
    for (int k = 0; k < 3; ++k) {
        ok = ok && Xdotool({"key", "shift+Left"});
    }
    ok = ok && Xdotool({"key", "Left"}) && Shot(*folder, "trace");
    return ok ? 0 : 1;
}
