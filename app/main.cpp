// Program entry: the application and its title, Qt's own Russian texts for
// the standard buttons, the decimal separator of the user's locale, the main
// window shown maximized and the About box created hidden; a function file
// named on the command line (as a file manager passes it) is then opened as
// «Открыть» opens it; then the event loop until the main window closes.
#include <cstdio>
#include <string>

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/main_form.h"
#include "app/widget_dialogs.h"
#include "engine/solver.h"
#include "files/native_path.h"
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
    // The file's word as the system gave it (the parser's QString may have
    // lost bytes of it), made absolute now, against the folder the program
    // was started in.
    std::string startFile;
    if (!files.isEmpty()) {
        const QStringList arguments = QCoreApplication::arguments();
        for (int i = 1; i < argc && i < arguments.size(); ++i) {
            if (arguments[i] == files.front()) {
                startFile = argv[i];
            }
        }
        if (!startFile.empty()) {
            startFile = kurvana::AbsoluteNativePath(startFile);
        }
    }

    solver::SetDecimalSeparator(kurvana::SystemDecimalSeparator());

    kurvana::WidgetDialogs dialogs;
    kurvana::TMainForm mainForm(dialogs,
                                kurvana::SettingsFilePath(QCoreApplication::applicationDirPath()));
    dialogs.SetParent(&mainForm);
    mainForm.showMaximized();

    auto* aboutBox = new kurvana::TAboutBox(&mainForm);
    mainForm.SetAboutBox(aboutBox);

    if (!startFile.empty()) {
        // Once the window is up, so that its questions and reports have it
        // as their parent and the picture is seen being drawn.
        QTimer::singleShot(0, &mainForm,
                           [&mainForm, startFile] { mainForm.OpenCommandLineFile(startFile); });
    }

    return QApplication::exec();
}
