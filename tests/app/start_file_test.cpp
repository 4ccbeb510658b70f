// Starting from the desktop with files named: the window program has no
// terminal, so what it cannot open is said in a box, with its whole title,
// over the main window, and the program starts with the empty list.
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "app/start_file.h"
#include "app/widget_dialogs.h"
#include "main_form_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace kurvana::testing {
namespace {

class StartFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QFile file(folder_.filePath(QStringLiteral("list.fif")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir Folder() const { return QDir(folder_.path()); }

    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
};

TEST_F(StartFileTest, OneFileThatIsThereIsOpenedByItsWholePath) {
    EXPECT_EQ(StartFile({QStringLiteral("list.fif")}, Folder(), dialogs_),
              folder_.filePath(QStringLiteral("list.fif")));
    EXPECT_EQ(StartFile({}, Folder(), dialogs_), std::nullopt);
    EXPECT_TRUE(dialogs_.informations.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(StartFileTest, TwoFilesAreSaidInABoxAndNeitherIsOpened) {
    EXPECT_EQ(
        StartFile({QStringLiteral("list.fif"), QStringLiteral("list.fif")}, Folder(), dialogs_),
        std::nullopt);
    EXPECT_EQ(dialogs_.informations,
              std::vector<std::string>{"Можно открыть только один файл функций."});
}

TEST_F(StartFileTest, AFileThatIsNotThereIsNamedAsGiven) {
    EXPECT_EQ(StartFile({QStringLiteral("графики/missing.fif")}, Folder(), dialogs_), std::nullopt);
    EXPECT_EQ(dialogs_.errors, std::vector<std::string>{"Файл «графики/missing.fif» не найден."});
}

// The box of a short message is still wide enough for its title, and stands
// over the window it belongs to.
TEST(StartFileBoxTest, TheBoxShowsItsWholeTitleOverTheMainWindow) {
    QWidget window;
    window.setGeometry(200, 150, 900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int boxWidth = 0;
    int titleWidth = 0;
    QPoint boxCentre;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        answerer.stop();
        boxWidth = box->width();
        titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                         .horizontalAdvance(box->windowTitle());
        boxCentre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    answerer.start(10);
    WidgetDialogs dialogs(&window);
    dialogs.ShowError(ToCp1251("Файл «a.fif» не найден."));
    EXPECT_GE(boxWidth, titleWidth + 150);
    EXPECT_LE((boxCentre - window.frameGeometry().center()).manhattanLength(), 40);
}

}  // namespace
}  // namespace kurvana::testing
