// The fixture of the main window's GUI tests: a window with its settings in a
// temporary folder, the scripted dialogs, and helpers that drive the real
// controls by their names.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/canvas_widget.h"
#include "app/main_form.h"
#include "raster/colors.h"
#include "scripted_dialogs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/separator_guard.h"

namespace kurvana::testing {

constexpr const char* kCheckText = "Введите функцию (Проверьте данные)";
constexpr int kRed = 9;    // FuncColor's entry "Red"
constexpr int kGreen = 2;  // "Green"
constexpr int kBlue = 12;  // "Blue"
constexpr Color kGreenValue = 0x008000;

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }

    void TearDown() override {
        // A window still open is closed, saying yes to the question that a
        // listed function brings.
        if (form_ != nullptr && form_->isVisible()) {
            if (form_->HasChangesNotInFile()) {
                dialogs_.ExpectExitQuestion(ExitAnswer::Exit);
            } else if (form_->Table().FuncCount != 0) {
                dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNo,
                                        "Вы действительно хотите выйти?", Answer::Yes);
            }
            form_->close();
        }
        EXPECT_TRUE(dialogs_.AllAnswered()) << "a scripted answer was not asked for";
        EXPECT_TRUE(dialogs_.ExitQuestionsAnswered()) << "an exit answer was not asked for";
        EXPECT_TRUE(dialogs_.reports.empty()) << dialogs_.reports.front();
    }

    QString SettingsPath() const {
        return directory_.filePath(QStringLiteral("Kurvana3options.ini"));
    }

    void WriteSettings(const QByteArray& text) { WriteBytes(SettingsPath(), text.toStdString()); }
    QByteArray SettingsText() { return QByteArray::fromStdString(ReadBytes(SettingsPath())); }

    TMainForm& Start() {
        form_ = std::make_unique<TMainForm>(dialogs_, SettingsPath());
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    template <class Widget>
    Widget* Find(const char* name) {
        auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString StatusText() { return Find<QLabel>("Status")->text(); }
    QStringList ListLines() {
        QStringList lines;
        auto* list = Find<QListWidget>("FunctionList");
        for (int row = 0; row < list->count(); ++row) {
            lines << list->item(row)->text();
        }
        return lines;
    }

    void Type(const char* name, const QString& text) {
        auto* edit = Find<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Near the left edge: an option reacts only on its mark and its text.
    void Click(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void Trigger(const char* name) { Find<QAction>(name)->trigger(); }

    void Build(const QString& expression, int colorIndex = 0, const QString& width = "1") {
        Type("InputString", expression);
        Type("FuncWidth", width);
        Find<QComboBox>("FuncColor")->setCurrentIndex(colorIndex);
        Click("Build");
    }

    Color Pixel(int x, int y) { return form_->Plot().GetCanvas().Pixel(x, y); }

    void ShowPage(int index) { Find<QTabWidget>("MultiPages")->setCurrentIndex(index); }
    void PressEnter(const char* field) { QTest::keyClick(Find<QLineEdit>(field), Qt::Key_Return); }

    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    const QImage& Canvas() { return form_->Plot().GetCanvas().Image(); }
    // What the widget shows of a rectangle of the canvas.
    QImage Shown(const QRect& rect) {
        return Picture()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A press, one move and the release of the button on the picture.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Picture(), button, {}, from);
        QTest::mouseMove(Picture(), to);
        QTest::mouseRelease(Picture(), button, {}, to);
    }
    // A move without a button held, as the system delivers it.
    void SendMove(QWidget* widget, QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    SeparatorGuard separator_{'.'};
    QTemporaryDir directory_;
    ScriptedWindowDialogs dialogs_;
    std::unique_ptr<TMainForm> form_;
};

}  // namespace kurvana::testing
