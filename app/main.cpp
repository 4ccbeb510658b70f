// Program entry: the application and its title, Qt's own Russian texts for
// the standard buttons, the decimal separator of the user's locale, the main
// window shown maximized and the About box created hidden; the list of a
// crashed run is offered back, and a function file named on the command line
// (as a file manager passes it) is then opened as «Открыть» opens it; then
// the event loop until the main window closes.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/main_form.h"
#include "app/widget_dialogs.h"
#include "engine/solver.h"
#include "files/recovery_folder.h"
#include "settings/settings_file.h"
#include "text/locale_separator.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kurvana::SetApplicationTitle();

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Kurvana 3: программа для построения графиков функций"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("файл"),
                                 QStringLiteral("файл функций (.fif), открываемый при запуске"),
                                 QStringLiteral("[файл]"));
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("kurvana3: можно открыть только один файл функций\n", stderr);
        return 2;
    }
    // Taken now, against the folder the program was started in.
    const QString startFile =
        files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();

    solver::SetDecimalSeparator(kurvana::SystemDecimalSeparator());

    kurvana::WidgetDialogs dialogs;
    kurvana::TMainForm mainForm(dialogs,
                                kurvana::SettingsFilePath(QCoreApplication::applicationDirPath()));
    dialogs.SetParent(&mainForm);
    mainForm.showMaximized();

    auto* aboutBox = new kurvana::TAboutBox(&mainForm);
    mainForm.SetAboutBox(aboutBox);

    // The list is kept through a crash from the start; what a crashed run
    // left is offered first, then the file named on the command line is
    // opened. Once the window is up, so that the questions and reports have
    // it as their parent and the picture is seen being drawn.
    mainForm.StartRecovery(kurvana::RecoveryFolder());
    QTimer::singleShot(0, &mainForm, [&mainForm, startFile] {
        mainForm.OfferRecovery();
        if (!startFile.isEmpty()) {
            mainForm.OpenFunctionFile(startFile);
        }
    });

    return QApplication::exec();
}
