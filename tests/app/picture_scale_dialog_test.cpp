// The scale of a PNG picture in the real picture dialog: «Масштаб» beside
// the file types, usable for PNG alone; ×2 writes the picture drawn again at
// twice its size, and the next dialog starts from the scale chosen last.
#include <functional>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/widget_dialogs.h"
#include "output/picture_output.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"

namespace kurvana::testing {
namespace {

class PictureScaleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        view_.PoleWidth = 120;
        view_.PoleHeight = 80;
        plot_.SetupCanvas(view_.PoleHeight, view_.PoleWidth);
        plot_.DrawFunction("x", clBlue, 1, false);
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && answer_) {
                std::exchange(answer_, {})(*dialog);
            }
        });
        answerer_.start(10);
    }

    static QComboBox* Child(QFileDialog& dialog, const char* name) {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    static void EnterName(QFileDialog& dialog, const QString& name) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    SeparatorGuard separator_{'.'};
    QTemporaryDir folder_;
    ViewState view_;
    GridSettings grid_;
    FunctionTable table_;
    RecordingStatus status_;
    PlotView plot_{view_, grid_, table_, status_};
    QTimer answerer_;
    std::function<void(QFileDialog&)> answer_;
    WidgetDialogs dialogs_;
    PictureOutput output_;
};

TEST_F(PictureScaleDialogTest, TheScaleIsForPngAndTheNextDialogStartsFromIt) {
    bool enabledForJpeg = true;
    bool enabledForPng = false;
    QStringList offered;
    answer_ = [&](QFileDialog& dialog) {
        dialog.setDirectory(folder_.path());
        QComboBox* scales = Child(dialog, "PictureScale");
        ASSERT_NE(scales, nullptr);
        for (int k = 0; k < scales->count(); ++k) {
            offered << scales->itemText(k);
        }
        enabledForJpeg = scales->isEnabled();
        QComboBox* types = Child(dialog, "fileTypeCombo");
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, Qt::Key_Down);  // JPEG to PNG
        enabledForPng = scales->isEnabled();
        scales->setCurrentIndex(1);  // ×2
        EnterName(dialog, "twice");
    };
    output_.SavePicture(plot_.GetCanvas(), SelectionFrame{}, dialogs_);
    ASSERT_FALSE(answer_) << "the dialog was not shown";
    EXPECT_EQ(offered, (QStringList{"×1", "×2", "×4"}));
    EXPECT_FALSE(enabledForJpeg);
    EXPECT_TRUE(enabledForPng);
    EXPECT_EQ(QImage(folder_.filePath("twice.png")).size(), QSize(240, 160));

    QString shown;
    answer_ = [&](QFileDialog& dialog) {
        shown = Child(dialog, "PictureScale")->currentText();
        dialog.reject();
    };
    output_.SavePicture(plot_.GetCanvas(), SelectionFrame{}, dialogs_);
    EXPECT_EQ(shown, "×2");
}

}  // namespace
}  // namespace kurvana::testing
