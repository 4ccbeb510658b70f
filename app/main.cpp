// Program entry: the application and its title, Qt's own Russian texts for
// the standard buttons, the decimal separator of the user's locale, the main
// window shown maximized and the About box created hidden; then the event
// loop until the main window closes.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/main_form.h"
#include "app/widget_dialogs.h"
#include "engine/solver.h"
#include "platform/settings_file.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kurvana::SetApplicationTitle();

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    const QString separator = QLocale::system().decimalPoint();
    // Number texts know only "." and ","; any other locale point reads as ".".
    solver::SetDecimalSeparator(separator == QStringLiteral(",") ? ',' : '.');

    kurvana::WidgetDialogs dialogs;
    kurvana::TMainForm mainForm(dialogs,
                                kurvana::SettingsFilePath(QCoreApplication::applicationDirPath()));
    dialogs.SetParent(&mainForm);
    mainForm.showMaximized();

    auto* aboutBox = new kurvana::TAboutBox(&mainForm);
    mainForm.SetAboutBox(aboutBox);

    return QApplication::exec();
}
