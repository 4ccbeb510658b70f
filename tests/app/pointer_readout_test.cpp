// The pointer's readout over the picture and the status line that shows it.
#include <QApplication>
#include <QLabel>
#include <QStatusTipEvent>

#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

using PointerReadoutTest = MainFormTest;

TEST_F(PointerReadoutTest, MovingOverThePictureShowsTheReadoutAndTheBackgroundClearsIt) {
    Start();
    Build("2*x");
    Build("sin(x)");
    SendMove(Picture(), QPoint(1000, 1000));
    EXPECT_EQ(StatusText(), "0;0 ; y=2*x; y=sin(x)");
    SendMove(Picture(), QPoint(1001, 998));
    EXPECT_EQ(StatusText(), "0.05;0.1 ; y=2*x");

    // Over a control the readout stays; over the bare background it goes.
    SendMove(Find<QWidget>("Build"), QPoint(3, 3));
    EXPECT_EQ(StatusText(), "0.05;0.1 ; y=2*x");
    SendMove(form_->centralWidget(), QPoint(3, 3));
    EXPECT_EQ(StatusText(), "Готово");
}

TEST_F(PointerReadoutTest, MenuHoverTipsLeaveTheStatusLineAlone) {
    Start();
    Build("");
    QStatusTipEvent tip(QStringLiteral("Открыть файл функций"));
    QApplication::sendEvent(form_.get(), &tip);
    EXPECT_EQ(StatusText(), kCheckText);
    EXPECT_TRUE(Find<QLabel>("Status")->isVisible());
}

// Texts with "<" come from the user and from function files ("функция <b>x
// удалена"); the status line shows them as they are, never as markup.
TEST_F(PointerReadoutTest, TheStatusLineShowsEveryCharacterOfItsText) {
    Start();
    const QString text = QStringLiteral("функция <b>x</b>&lt; удалена");
    form_->ShowStatus(QStringToCp1251(text));
    auto* status = Find<QLabel>("Status");
    EXPECT_EQ(status->text(), text);
    EXPECT_GE(status->sizeHint().width(), status->fontMetrics().horizontalAdvance(text));
}

}  // namespace
}  // namespace kurvana::testing
