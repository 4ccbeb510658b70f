// The clipboard in the real window: «Копировать рисунок» puts there the very
// picture «Сохранить изображение» writes as PNG (the framed region when
// there is a frame), with its SVG; «Копировать координаты» the last
// readout; Ctrl+C copies the picture while it has the focus, and a list's
// selected line in the lists.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Drives the running window through its menu actions, mouse and keys, then reads back what the
// system clipboard holds. Every test calls Start() first, then mostly builds a curve or drags a
// frame before it copies. Pictures are checked against the plot's canvas or against a PNG saved
// from the same state, so a copy and an export must agree pixel for pixel. The clipboard is shared
// by the whole process, which is why it is emptied before each test.
class ClipboardTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // Without this, a picture left by an earlier test would satisfy ClipboardHasImage() where
        // a test expects that nothing was copied.
        QGuiApplication::clipboard()->clear();
    }
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    // A press, a move and a release at the far corner are what draws a frame; both points are in
    // the widget's own pixels, which are canvas pixels.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(Picture(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Picture(), to);
        QTest::mouseRelease(Picture(), Qt::LeftButton, {}, to);
    }
    // Delivers a hover, a move with no button held, straight to the widget, so the readout is
    // already updated when the call returns.
    void SendMove(QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, Picture()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &move);
    }
    static bool ClipboardHasImage() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && data->hasImage();
    }
    static QImage ClipboardImage() {
        // QImage equality compares the pixel format too, so both sides of a comparison are brought
        // to RGB32.
        return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }
    // The picture «Сохранить изображение» writes as PNG.
    QImage ExportedPng(const char* name) {
        const QString path = directory_.filePath(QString::fromLatin1(name));
        // The answer must be queued before the action is triggered, because the save dialog asks
        // for it during Trigger(). The path goes in without a suffix and the file is read back
        // with ".png" added.
        dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 1});
        Trigger("SaveImage");
        return QImage(path + ".png").convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ClipboardTest, ThePictureCopiedIsThePictureExportedAsPng) {
    Start();
    Build("sin(x)", kBlue, "2");
    Trigger("MCopyPicture");
    EXPECT_EQ(StatusText(), "Рисунок скопирован в буфер обмена");
    const QImage copied = ClipboardImage();
    const QImage exported = ExportedPng("whole");
    // The size check also keeps two null images, which would compare equal, from passing as a
    // match.
    EXPECT_EQ(copied.size(), QSize(2000, 2000));
    EXPECT_EQ(copied, exported);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->data("image/svg+xml").contains("<polyline"));
}

TEST_F(ClipboardTest, AFramedRegionIsCopiedAsItIsExported) {
    Start();
    Build("x", kRed);
    Drag(QPoint(950, 950), QPoint(1060, 1020));
    Trigger("MCopyPicture");
    const QImage copied = ClipboardImage();
    // The frame's own lines are left out: 1060 - 950 - 1 = 109 columns and 1020 - 950 - 1 = 69
    // rows.
    EXPECT_EQ(copied.size(), QSize(109, 69));
    EXPECT_EQ(copied, ExportedPng("frame"));
    // The inside begins at canvas (951, 951), so pixel (49, 49) of the copy is canvas (1000,
    // 1000), the origin, which the line y=x passes.
    EXPECT_EQ(copied.pixel(49, 49), form_->Plot().GetCanvas().Image().pixel(1000, 1000));
}

TEST_F(ClipboardTest, AFrameWithoutAnInsideCopiesNothingAndSaysSo) {
    Start();
    // One column apart leaves 951 - 950 - 1 = 0 columns between the frame's sides.
    Drag(QPoint(950, 950), QPoint(951, 1020));
    dialogs_.informations.clear();
    Trigger("MCopyPicture");
    EXPECT_EQ(dialogs_.informations, std::vector<std::string>{"Выделенная область пуста."});
    EXPECT_FALSE(ClipboardHasImage());
}

TEST_F(ClipboardTest, CtrlCCopiesThePictureWhileItHasTheFocus) {
    Start();
    Build("x");
    QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // isAncestorOf() does not count the widget itself, so the case where the scroll area holds the
    // focus is asked separately.
    EXPECT_TRUE(Find<QScrollArea>("ScrollBox1")->isAncestorOf(focus) ||
                focus == Find<QScrollArea>("ScrollBox1"))
        << "a click gives the picture the focus";
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    // The whole canvas is expected: a press and release on one spot leaves no frame to cut the
    // copy down.
    EXPECT_EQ(ClipboardImage(), form_->Plot().GetCanvas().Image());
}

TEST_F(ClipboardTest, TheCoordinatesAreTheLastReadout) {
    Start();
    Build("2*x");
    EXPECT_FALSE(Find<QAction>("MCopyCoordinates")->isEnabled()) << "no readout yet";
    // Both points lie on y=2*x at 20 pixels a unit: (1001, 998) is x=0.05, y=0.1, and (1000, 1000)
    // is the origin. The later one must win.
    SendMove(QPoint(1001, 998));
    SendMove(QPoint(1000, 1000));
    // The readout has to outlast the focus moving away from the picture.
    Find<QWidget>("Build")->setFocus();
    Trigger("MCopyCoordinates");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0;0 ; y=2*x");
    EXPECT_EQ(StatusText(), "Координаты скопированы в буфер обмена");
}

TEST_F(ClipboardTest, CtrlCInAListCopiesItsSelectedLineAndInTheInputLineItsText) {
    Start();
    Build("x");
    Build("cos(x)");
    auto* functions = Find<QListWidget>("FunctionList");
    functions->setCurrentRow(1);
    functions->setFocus();
    QTest::keyClick(functions, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "y=cos(x)");

    // The page is switched first, since a widget on a hidden page cannot take the focus.
    Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
    Find<QComboBox>("FirstFunc")->setEditText("x");
    Find<QComboBox>("SecondFunc")->setEditText("-x");
    Click("Button1");
    auto* crossings = Find<QListWidget>("CrossingsList");
    ASSERT_GE(crossings->count(), 1);
    crossings->setCurrentRow(0);
    crossings->setFocus();
    QTest::keyClick(crossings, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), crossings->item(0)->text());

    Find<QTabWidget>("MultiPages")->setCurrentIndex(0);
    auto* input = Find<QLineEdit>("InputString");
    input->setText("tg(x)");
    input->setFocus();
    // A line edit copies its selection, so without this Ctrl+C would leave the list's text in
    // place.
    input->selectAll();
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "tg(x)");
    // No picture got in: the lists and the input line handled the key themselves.
    EXPECT_FALSE(ClipboardHasImage());
}

}  // namespace
}  // namespace kurvana::testing
