// The window's picture output: «Сохранить изображение» in each type, «Печать» and their keys.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSvgRenderer>

#include "main_form_fixture.h"
#include "output/picture_output.h"

namespace kurvana::testing {
namespace {

using PictureOutputTest = MainFormTest;

// Exercises saving and printing the picture through the window's own actions, with scripted
// dialogs in place of real ones. A test queues the dialog's answer before it triggers the action,
// and std::nullopt stands for a cancelled dialog. Results are read back from files in the test's
// folder, from the recorded requests and messages, and from the status line. A frame drawn with
// Drag limits the written picture to its interior.
TEST_F(PictureOutputTest, TheFramedRegionIsWrittenAsVectors) {
    Start();
    Build("x", kBlue, "3");
    // The lines of the frame are left out of the picture: 1090 - 990 - 1 = 99 columns and 1040 -
    // 990 - 1 = 49 rows.
    Drag(QPoint(990, 990), QPoint(1090, 1040));
    const QString svg = directory_.filePath("frame");
    // The 2 is the index of the chosen filter, SVG. The name has no extension, so the file is read
    // below as frame.svg, while frame.pdf already has one and gets no second.
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{svg, 2});
    Trigger("SaveImage");
    const QString pdf = directory_.filePath("frame.pdf");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{pdf, 3});
    Trigger("SaveImage");

    ASSERT_EQ(dialogs_.requests.size(), 2u);
    EXPECT_EQ(dialogs_.requests[0].filters.size(), 4);
    EXPECT_EQ(dialogs_.requests[0].filters[2], "Рисунок SVG (*.svg)");
    EXPECT_EQ(dialogs_.requests[0].filters[3], "Документ PDF (*.pdf)");
    const QByteArray text = QByteArray::fromStdString(ReadBytes(svg + ".svg"));
    EXPECT_EQ(QSvgRenderer(text).defaultSize(), QSize(99, 49));
    EXPECT_TRUE(text.contains("<polyline")) << "the curve as a line";
    EXPECT_TRUE(text.contains("stroke=\"#0000ff\""));
    EXPECT_FALSE(text.contains("<image")) << "no pixels";
    EXPECT_TRUE(ReadBytes(pdf).starts_with("%PDF-"));
    EXPECT_TRUE(dialogs_.informations.empty());
}

TEST_F(PictureOutputTest, SaveImageWritesTheFrameInteriorAndKeepsTheChosenName) {
    Start();
    Drag(QPoint(100, 100), QPoint(200, 150));
    const QString path = directory_.filePath("frame");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("SaveImage");
    const QImage written(path + ".jpg");
    EXPECT_EQ(written.size(), QSize(99, 49));
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, std::nullopt);
    Trigger("SaveImage");
    ASSERT_EQ(dialogs_.requests.size(), 2u);
    // The file on disk got .jpg, but the next dialog is offered the name as it was chosen, without
    // the extension.
    EXPECT_EQ(dialogs_.requests[1].initialPath, path);
}

TEST_F(PictureOutputTest, PrintAsksForOneCopyAndPrintsOnePage) {
    Start();
    const QString pdf = directory_.filePath("page.pdf");
    dialogs_.ExpectPrint(pdf);
    Trigger("MPrint");
    EXPECT_EQ(dialogs_.printedCopies, std::vector<int>{1});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The copies are checked before this cancelled print, so they belong to the first one alone.
    dialogs_.ExpectPrint(std::nullopt);
    Trigger("MPrint");
}

TEST_F(PictureOutputTest, AFrameWithoutInteriorIsNotExported) {
    Start();
    // The sides stand on neighbouring columns, so 101 - 100 - 1 = 0 columns lie between them. No
    // dialog is scripted, because both actions have to stop with a message before asking.
    Drag(QPoint(100, 100), QPoint(101, 150));
    Trigger("SaveImage");
    Trigger("MPrint");
    EXPECT_EQ(dialogs_.informations,
              (std::vector<std::string>{"Выделенная область пуста.", "Выделенная область пуста."}));
}

TEST_F(PictureOutputTest, SavingThePictureAndPrintingSayWhatTheyDid) {
    Start();
    Build(QStringLiteral("x"));
    const QString status = StatusText();
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, std::nullopt);
    Trigger("SaveImage");
    EXPECT_EQ(StatusText(), status) << "a cancelled dialog writes nothing and says nothing";

    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile,
                        FileChoice{directory_.filePath(QStringLiteral("graph")), 1});
    Trigger("SaveImage");
    EXPECT_TRUE(QFileInfo::exists(directory_.filePath(QStringLiteral("graph.png"))));
    // The status names the file without its folder and with the extension that filter 1 added.
    EXPECT_EQ(StatusText(), "Рисунок сохранён: graph.png");

    Build(QStringLiteral("x^2"));
    dialogs_.ExpectPrint(std::nullopt);
    Trigger("MPrint");
    EXPECT_NE(StatusText(), "Отправлено на печать");
    dialogs_.ExpectPrint(directory_.filePath(QStringLiteral("page.pdf")));
    Trigger("MPrint");
    EXPECT_EQ(StatusText(), "Отправлено на печать");
}

TEST_F(PictureOutputTest, ControlShiftSSavesThePicture) {
    Start();
    EXPECT_EQ(Find<QAction>("SaveImage")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // Qt matches a window's shortcuts against the active window, so the key press would be lost if
    // it came before activation.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // Cancelling is enough here: the recorded request shows that the keys opened the picture
    // dialog.
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, std::nullopt);
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs_.requests.size(), 1u);
    EXPECT_EQ(dialogs_.requests.back().filters, PictureFilters());
}

}  // namespace
}  // namespace kurvana::testing
