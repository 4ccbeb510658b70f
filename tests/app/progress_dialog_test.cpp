// Long work is shown: a drawing that runs longer than half a second brings a
// modal progress dialog, whose «Отмена» stops it with what was drawn kept
// and «Построение прервано» in the status line; a cancelled build lists
// nothing; a short drawing shows no dialog at all.
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "app/progress_dialog.h"
#include "function_list/function_file.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

// A formula short enough for its record draws in milliseconds. A port that
// takes its time over every question stands between the plot view and the
// window's kind of port, so that its drawing lasts long enough for the
// dialog; the dialog and its «Отмена» are the window's own.
class SlowedProgress : public DrawingProgress {
public:
    explicit SlowedProgress(TMainForm& form)
        : port_(form, [&form] { form.findChild<QWidget*>(QStringLiteral("Image1"))->update(); }) {}

    void Begin(int curves) override { port_.Begin(curves); }
    void Formula(const std::string& formula) override { port_.Formula(formula); }
    bool Advance(int curve, int samples) override {
        QThread::msleep(40);
        return port_.Advance(curve, samples);
    }
    void End() override { port_.End(); }

private:
    ProgressDialogPort port_;
};

// Counts the progress dialogs that appear, and presses «Отмена» on the
// first one once it is up, when asked to.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(bool cancel) : cancel_(cancel) {
        qApp->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, [this] { PressCancel(); });
        timer_.start(20);
    }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    QString label;           // the dialog's text when «Отмена» was pressed
    bool labelFits = false;  // and whether it fits the dialog's text line
    QString button;          // the text of the button pressed
    bool modal = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) != nullptr) {
            ++shown;
        }
        return false;
    }

private:
    void PressCancel() {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!cancel_ || dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        cancel_ = false;
        label = dialog->labelText();
        if (const auto* line = dialog->findChild<QLabel*>()) {
            labelFits = line->fontMetrics().horizontalAdvance(label) <= line->width();
        }
        modal = dialog->isModal();
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        button = cancel->text();
        QTest::mouseClick(cancel, Qt::LeftButton);
    }

    bool cancel_;
    QTimer timer_;
};

using ProgressDialogTest = MainFormTest;

TEST_F(ProgressDialogTest, CancellingALongBuildStopsItAndListsNothing) {
    Start();
    form_->Plot().SetThreadCount(1);
    SlowedProgress slowed(*form_);
    form_->Plot().SetProgress(&slowed);
    Find<QLineEdit>("InputString")->setText(QStringLiteral("sin(x)*cos(x)"));
    ProgressWatch watch(true);
    Click("Build");
    form_->Plot().SetProgress(nullptr);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(watch.modal);
    EXPECT_EQ(watch.button, QStringLiteral("Отмена"));
    EXPECT_EQ(StatusText(), QStringLiteral("Построение прервано"));
    EXPECT_TRUE(ListLines().isEmpty());
    EXPECT_EQ(form_->Table().FuncCount, 0);
    EXPECT_TRUE(dialogs_.errors.empty()) << "no error box for a cancelled build";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
}

struct CaptionCase {
    const char* name;
    QString formula;
    QString caption;  // the whole text, or how it begins when it is cut
    bool cut;
};

void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.name;
}

QString LongestFormula() {
    QString text = QStringLiteral("x");
    while (text.size() < 100) {
        text += QStringLiteral("+1");
    }
    return text.left(100);
}

class ProgressCaptionTest : public MainFormTest,
                            public ::testing::WithParamInterface<CaptionCase> {};

// The caption and the formula stand apart, and a formula wider than the
// dialog is cut with «…» rather than widening it.
TEST_P(ProgressCaptionTest, ALongDrawingOfOneCurveShowsItsFormula) {
    const CaptionCase& c = GetParam();
    Start();
    form_->Plot().SetThreadCount(1);
    SlowedProgress slowed(*form_);
    form_->Plot().SetProgress(&slowed);
    Find<QLineEdit>("InputString")->setText(c.formula);
    ProgressWatch watch(true);
    Click("Build");
    form_->Plot().SetProgress(nullptr);
    ASSERT_EQ(watch.shown, 1);
    if (c.cut) {
        EXPECT_TRUE(watch.label.startsWith(c.caption)) << watch.label.toStdString();
        EXPECT_TRUE(watch.label.endsWith(QStringLiteral("…"))) << watch.label.toStdString();
    } else {
        EXPECT_EQ(watch.label, c.caption);
    }
    EXPECT_TRUE(watch.labelFits) << watch.label.toStdString();
    EXPECT_TRUE(ListLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, ProgressCaptionTest,
    ::testing::Values(CaptionCase{"Short", QStringLiteral("x^2+1"),
                                  QStringLiteral("Построение графика: x^2+1"), false},
                      CaptionCase{"Longest", LongestFormula(),
                                  QStringLiteral("Построение графика: x+1+1"), true}),
    kurvana::testing::CaseName{});

TEST_F(ProgressDialogTest, CancellingTheRedrawOfAnOpenedFileKeepsTheCurvesDrawnBeforeIt) {
    // A full list: x first, then curves of many sines (a few microseconds a
    // sample, seconds in all on one thread), then 5 last.
    std::string sines = "sin(x)";
    for (int k = 0; k < 13; ++k) {
        sines += "*sin(x)";
    }
    std::vector<TFuncRec> records(kFunctionCapacity);
    for (int k = 0; k < kFunctionCapacity; ++k) {
        SetRecordText(records[k].Name, "function");
        SetRecordText(records[k].Expr, k == 0 ? "x" : k == kFunctionCapacity - 1 ? "5" : sines);
        records[k].Color = k == 0 ? kGreenValue : clBlue;
        records[k].Width = 1;
    }
    const QString path = directory_.filePath(QStringLiteral("long.fif"));
    WriteFunctionFile(path, records);
    Start();
    form_->Plot().SetThreadCount(1);
    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path, 0});
    ProgressWatch watch(true);
    Trigger("MOpen");
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(watch.label.startsWith(QStringLiteral("Построение графиков: ")));
    EXPECT_TRUE(watch.label.endsWith(QStringLiteral(" из 257")));
    EXPECT_EQ(StatusText(), QStringLiteral("Построение прервано"));
    EXPECT_EQ(Pixel(1040, 960), kGreenValue) << "x, drawn before the stop, stays";
    EXPECT_NE(Pixel(300, 900), clBlue) << "5, the last curve, is not drawn";
    EXPECT_EQ(ListLines().size(), kFunctionCapacity) << "the file is loaded all the same";
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(ProgressDialogTest, AShortDrawingShowsNoDialog) {
    Start();
    ProgressWatch watch(false);
    Build("sin(x)");
    Click("ReBuildAll");
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(StatusText(), QStringLiteral("Все графики из списка построены"));
    EXPECT_EQ(ListLines().size(), 1);
}

}  // namespace
}  // namespace kurvana::testing
