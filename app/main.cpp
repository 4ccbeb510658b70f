// Program entry: the application and its title, Qt's own Russian texts for
// the standard buttons, the decimal separator of the user's locale, the main
// window shown maximized and the About box created hidden; the list of a
// crashed run is offered back, and a function file named on the command line
// (as a file manager passes it) is then opened as «Открыть» opens it, or a
// box says why it cannot be; then the event loop until the main window
// closes.
#include <optional>
#include <string>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/main_form.h"
#include "app/start_file.h"
#include "app/widget_dialogs.h"
#include "engine/solver.h"
#include "files/native_path.h"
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
    // Names are taken against the folder the program was started in.
    const QDir startFolder = QDir::current();
    // The one file's word as the system gave it (the parser's QString may
    // have lost bytes of it), made absolute against that folder.
    std::string startFile;
    if (files.size() == 1) {
        const QStringList arguments = QCoreApplication::arguments();
        for (int i = 1; i < argc && i < arguments.size(); ++i) {
            if (arguments[i] == files.front()) {
                startFile = kurvana::AbsoluteNativePath(argv[i]);
            }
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

    // The list is kept through a crash from the start; what a crashed run
    // left is offered first, then the file named on the command line is
    // opened. Once the window is up, so that the questions and reports stand
    // in its middle and the picture is seen being drawn.
    mainForm.StartRecovery(kurvana::RecoveryFolder());
    kurvana::WhenFirstShown(mainForm, [&mainForm, &dialogs, files, startFolder, startFile] {
        mainForm.OfferRecovery();
        // A name whose bytes no QString reaches is refused as such, never
        // taken for the file its decoded form would name.
        if (!startFile.empty() && !kurvana::PathFromNativeBytes(startFile)) {
            mainForm.OpenCommandLineFile(startFile);
        } else if (const std::optional<QString> file =
                       kurvana::StartFile(files, startFolder, dialogs)) {
            mainForm.OpenFunctionFile(*file);
        }
    });

    return QApplication::exec();
}
