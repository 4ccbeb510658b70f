// «Сохранить изображение» as SVG and PDF from the real window: the file is
// drawn from the canvas's own drawing, of the framed region.
#include <gtest/gtest.h>

#include <QSvgRenderer>

#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Takes the picture command from the drawing to the finished file: a curve is built, a drag over
// the picture frames a region, and two saves write it as SVG and then as PDF. Each file choice is
// queued before its Trigger, because the command asks for it while it runs. The files are then
// read back and searched for signs of vector drawing.
class VectorPictureWindowTest : public MainFormTest {
protected:
    void Drag(QPoint from, QPoint to) {
        auto* picture = Find<QWidget>("Image1");
        QTest::mousePress(picture, Qt::LeftButton, {}, from);
        QTest::mouseMove(picture, to);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
    }
};

TEST_F(VectorPictureWindowTest, TheFramedRegionIsWrittenAsVectors) {
    Start();
    Build("x", kBlue, "3");
    Drag(QPoint(990, 990), QPoint(1090, 1040));
    // Given without an extension, so the .svg of the name read back below comes from the save
    // itself.
    const QString svg = directory_.filePath("frame");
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
    // 99 by 49 is what lies strictly between the corners of the drag: columns 991 to 1089 and rows
    // 991 to 1039.
    EXPECT_EQ(QSvgRenderer(text).defaultSize(), QSize(99, 49));
    EXPECT_TRUE(text.contains("<polyline")) << "the curve as a line";
    EXPECT_TRUE(text.contains("stroke=\"#0000ff\""));
    EXPECT_FALSE(text.contains("<image")) << "no pixels";
    EXPECT_TRUE(ReadBytes(pdf).starts_with("%PDF-"));
    EXPECT_TRUE(dialogs_.informations.empty());
}

}  // namespace
}  // namespace kurvana::testing
