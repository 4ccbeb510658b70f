// The window's wiring of the later commands, through the real widgets: the
// pointer over the picture, the crossings page, the picture output and the
// function file.
#include <algorithm>
#include <array>
#include <cmath>

#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Takes the function file round through the real menu: an empty list is refused with a message,
// two curves are saved, and the same file is then loaded twice. The first load answers Yes and
// keeps the curves already there, the second answers No and drops them. Each file choice and
// answer is queued before its Trigger, since the command asks for them while it runs.
class WiringTest : public MainFormTest {
protected:
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }

    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Picture(), button, {}, from);
        QTest::mouseMove(Picture(), to);
        QTest::mouseRelease(Picture(), button, {}, to);
    }

    // The red pixels of the frame's top line between two columns.
    int RedOnRow(int row, int fromColumn, int toColumn) {
        int red = 0;
        for (int x = fromColumn; x <= toColumn; ++x) {
            red += Pixel(x, row) == clRed ? 1 : 0;
        }
        return red;
    }

    void SendMove(QWidget* widget, QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
};

TEST_F(WiringTest, TheFunctionFileIsSavedAndLoadedThroughTheMenu) {
    Start();
    Trigger("MSave");
    EXPECT_EQ(dialogs_.informations, std::vector<std::string>{"Нечего сохранять"});
    Build("x", kBlue);
    Build("x^2", kRed, "4");
    const QString path = directory_.filePath("list");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("MSave");
    EXPECT_EQ(StatusText(), "Файл сохранен");
    // One record of 232 bytes for each of the two functions, 464 in all; the save has added .fif
    // to the name.
    EXPECT_EQ(QFileInfo(path + ".fif").size(), 2 * 232);

    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path + ".fif", 0});
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel, "Оставить предыдущие функции?",
                            Answer::Yes);
    Trigger("MOpen");
    // Two kept and two read make four, the loaded ones at the end.
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2", "y=x", "y=x^2"}));
    EXPECT_EQ(StatusText(), "Данные из файла добавлены");

    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path + ".fif", 0});
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel, "Оставить предыдущие функции?",
                            Answer::No);
    Trigger("MOpen");
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2"}));
    EXPECT_EQ(StatusText(), "Данные из файла загружены");
    EXPECT_EQ(form_->Table().Functions[1].Width, 4);
    // The reloaded x^2 is drawn as well: x = 2 is column 1000 + 2 * 20 and y = 4 is row 1000 - 4 *
    // 20.
    EXPECT_EQ(Pixel(1040, 920), clRed);
}

}  // namespace
}  // namespace kurvana::testing
