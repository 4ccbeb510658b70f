// Not a test: the main window, the About box and the help window under a
// dark palette with the Fusion style, on whatever display the environment
// names, for looking by eye that every text stays readable. The window is
// left open for a screen grab (import -window root) until it is closed or
// the given seconds have passed, the other two closed; its own pictures of
// all three are written as well.
//   palette_screenshot <folder> [seconds] [function file]
#include <cstdlib>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/help_window.h"
#include "app/main_form.h"
#include "dark_palette.h"
#include "tests/app/screenshot_window.h"

using namespace kurvana;
using namespace kurvana::testing;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle();
    const std::optional<QDir> folder =
        PictureFolder(argc, argv, "palette_screenshot <folder> [seconds] [function file]", 3);
    if (!folder) {
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
    ScreenshotWindow window('.');
    TMainForm& form = window.Form();
    if (!window.Show(QSize(1000, 700))) {
        return 1;
    }
    if (argc > 3) {
        form.OpenFunctionFile(QString::fromLocal8Bit(argv[3]));
    }
    auto* list = form.findChild<QListWidget*>(QStringLiteral("FunctionList"));
    if (list->count() > 1) {
        list->setCurrentRow(1);
    }
    bool ok = SaveGrab(form, folder->filePath(QStringLiteral("dark-plot.png")));
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("MultiPages"));
    pages->setCurrentIndex(1);
    ok = SaveGrab(form, folder->filePath(QStringLiteral("dark-options.png"))) && ok;
    pages->setCurrentIndex(2);
    ok = SaveGrab(form, folder->filePath(QStringLiteral("dark-crossings.png"))) && ok;
    pages->setCurrentIndex(0);
    auto* color = form.findChild<QComboBox*>(QStringLiteral("FuncColor"));
    color->showPopup();
    if (QWidget* popup = color->view()->window()) {
        ok = SaveGrab(*popup, folder->filePath(QStringLiteral("dark-colours.png"))) && ok;
    }
    color->hidePopup();

    TAboutBox about(&form);
    about.ShowAbout();
    ok = SaveGrab(about, folder->filePath(QStringLiteral("dark-about.png"))) && ok;
    form.findChild<QAction*>(QStringLiteral("Mhelp"))->trigger();
    if (form.Help() != nullptr) {
        ok = SaveGrab(*form.Help(), folder->filePath(QStringLiteral("dark-help-contents.png"))) &&
             ok;
        form.Help()->Contents()->setCurrentRow(1);
        ok = SaveGrab(*form.Help(), folder->filePath(QStringLiteral("dark-help.png"))) && ok;
    }
    if (seconds > 0) {
        // The main window alone on the screen for the grab.
        about.hide();
        if (form.Help() != nullptr) {
            form.Help()->close();
        }
        QTimer::singleShot(seconds * 1000, &application, &QApplication::quit);
        QApplication::exec();
    }
    return ok ? 0 : 1;
}
