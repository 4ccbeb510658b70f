// The real picture dialog: it opens on the type and folder chosen last;
// «Масштаб» beside the file types, usable for PNG alone; ×2 writes the
// picture drawn again at twice its size, and the next dialog starts from the
// scale chosen last.
#include <functional>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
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

// Drives real modal file dialogs while PictureOutput saves a picture. The saving call waits for
// the dialog, so the answer has to come from inside the dialog's event loop: a test stores a
// function in answer_, and a repeating timer passes it the active QFileDialog. An empty answer_
// afterwards is the sign that a dialog was shown. One fixture saves a plotted canvas to check the
// scale, the other a white image to check the remembered type and folder. Both keep the same
// dialogs_ and output_ through a test, so the second dialog can start from the first one's
// choices.
class PictureScaleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        view_.PoleWidth = 120;
        view_.PoleHeight = 80;
        // The height comes first here. With a canvas of 120 by 80 pixels, the picture saved at ×2
        // has to measure 240 by 160.
        plot_.SetupCanvas(view_.PoleHeight, view_.PoleWidth);
        plot_.DrawFunction("x", clBlue, 1, false);
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && answer_) {
                // The exchange empties answer_ before the call, so a tick that arrives while the
                // answer is still working in the dialog does not run it a second time.
                std::exchange(answer_, {})(*dialog);
            }
        });
        answerer_.start(10);
    }

    static QComboBox* Child(QFileDialog& dialog, const char* name) {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    // Return in the name field accepts the dialog. A bare name is resolved in the folder the
    // dialog shows, so a test sets that folder before it calls this.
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
    // Constructed from the four members above, which must stay declared before it: members are
    // initialised in the order of their declaration.
    PlotView plot_{view_, grid_, table_, status_};
    QTimer answerer_;
    std::function<void(QFileDialog&)> answer_;
    WidgetDialogs dialogs_;
    PictureOutput output_;
};

TEST_F(PictureScaleDialogTest, TheScaleIsForPngAndTheNextDialogStartsFromIt) {
    // Both flags start at the opposite of what is expected, so an answer that did not run cannot
    // pass the checks.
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
        // Read while JPEG is still the selected type; the state is read again after the key press
        // below.
        enabledForJpeg = scales->isEnabled();
        QComboBox* types = Child(dialog, "fileTypeCombo");
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, Qt::Key_Down);  // JPEG to PNG
        enabledForPng = scales->isEnabled();
        scales->setCurrentIndex(1);  // ×2
        EnterName(dialog, "twice");
    };
    // The answer writes to the test's locals by reference, which works because it runs during this
    // call.
    output_.SavePicture(plot_.GetCanvas(), SelectionFrame{}, dialogs_);
    ASSERT_FALSE(answer_) << "the dialog was not shown";
    EXPECT_EQ(offered, (QStringList{"×1", "×2", "×4"}));
    EXPECT_FALSE(enabledForJpeg);
    EXPECT_TRUE(enabledForPng);
    EXPECT_EQ(QImage(folder_.filePath("twice.png")).size(), QSize(240, 160));

    QString shown;
    // Nothing is chosen in this dialog: the scale is read as it opens, and rejecting it leaves no
    // second file.
    answer_ = [&](QFileDialog& dialog) {
        shown = Child(dialog, "PictureScale")->currentText();
        dialog.reject();
    };
    output_.SavePicture(plot_.GetCanvas(), SelectionFrame{}, dialogs_);
    EXPECT_EQ(shown, "×2");
}

// The picture dialog as the user works it: the type chosen with the keys,
// a name typed, Enter. The next time it opens on that type and folder, so
// Enter after a new name writes a PNG file again.
class PictureDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // A bare image will do, since the test looks at types, folders and file names and not at
        // what is drawn.
        canvas_ = QImage(40, 30, QImage::Format_RGB32);
        canvas_.fill(Qt::white);
        connect();
    }

    void connect() {
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !answer_) {
                return;
            }
            // The local keeps the function alive until the call ends, while answer_ is already
            // empty for further ticks.
            const auto answer = std::exchange(answer_, {});
            answer(*dialog);
        });
        answerer_.start(10);
    }

    // Types the name into the dialog's name field and presses Enter.
    static void EnterName(QFileDialog& dialog, const QString& name) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTemporaryDir folder_;
    QImage canvas_;
    QTimer answerer_;
    std::function<void(QFileDialog&)> answer_;
    WidgetDialogs dialogs_;
    PictureOutput output_;
};

TEST_F(PictureDialogTest, OpensWithTheTypeAndFolderChosenLast) {
    answer_ = [this](QFileDialog& dialog) {
        // The folder and the type are chosen in this first dialog alone; the second has to open on
        // them by itself.
        dialog.setDirectory(folder_.path());
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, Qt::Key_Down);  // JPEG to PNG
        EnterName(dialog, "first");
    };
    output_.SavePicture(canvas_, SelectionFrame{}, dialogs_);
    ASSERT_FALSE(answer_) << "the dialog was not shown";
    EXPECT_TRUE(QFileInfo::exists(folder_.filePath("first.png")));

    QString typeShown;
    QString folderShown;
    answer_ = [&](QFileDialog& dialog) {
        // Type and folder are read before the name is entered, because Return closes the dialog.
        typeShown = dialog.selectedNameFilter();
        folderShown = dialog.directory().absolutePath();
        EnterName(dialog, "second");
    };
    output_.SavePicture(canvas_, SelectionFrame{}, dialogs_);
    EXPECT_EQ(typeShown, PictureFilters()[1]);
    EXPECT_EQ(folderShown, QDir(folder_.path()).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(folder_.filePath("second.png")));
    // The name was typed without an extension, so this shows that the remembered type also decided
    // the format written and was not merely displayed.
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath("second.jpg")));
}

}  // namespace
}  // namespace kurvana::testing
