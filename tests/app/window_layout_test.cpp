// The window's size and layout: the resize rules, the minimum size, the scroll positions, one font.
#include <cmath>
#include <cstdint>

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "app/form_geometry.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using WindowLayoutTest = MainFormTest;

// Checks the layout from two sides: the first tests resize or scroll a real form and read the
// geometry of its widgets, the later ones call the arithmetic of form_geometry.h with fixed
// numbers. Each resize is followed by a wait before anything is read. A size below 480 by 558 is
// raised to it, silently while Qt holds the form's minimum size and with a message when the form
// has to do it.
TEST_F(WindowLayoutTest, AResizeStretchesTheLayoutAndCentresThePointOfTheDefaultOrigin) {
    Start();
    // resize() sets the size without the window manager's frame, so the frame's share is taken off
    // to reach an outer 900 by 700.
    const QSize frame = form_->frameGeometry().size() - form_->size();
    form_->resize(QSize(900, 700) - frame);
    // Lets the pending resize events be handled; geometry read before that could still be the old
    // one.
    QTest::qWait(0);
    ASSERT_EQ(form_->frameGeometry().size(), QSize(900, 700));
    // The page control keeps the width its font needs, at least the designed
    // 185 pixels; the viewport takes the rest.
    const QRect pages = Find<QTabWidget>("MultiPages")->geometry();
    const int panel = pages.width();
    EXPECT_GE(panel, 185);
    // With the designed 185 pixels the pages start at 900 - 15 - 185 = 700, and the scroll box,
    // 685 wide from 8, ends 7 pixels before them.
    EXPECT_EQ(pages, QRect(900 - 15 - panel, 16, panel, 599));
    auto* box = Find<QScrollArea>("ScrollBox1");
    EXPECT_EQ(box->geometry(), QRect(8, 16, 900 - 30 - panel, 599));
    const QWidget* viewport = box->viewport();
    // Halves of the visible extent round to even.
    EXPECT_EQ(box->horizontalScrollBar()->value(), 1000 - std::nearbyint(viewport->width() / 2.0));
    EXPECT_EQ(box->verticalScrollBar()->value(), 1000 - std::nearbyint(viewport->height() / 2.0));
}

TEST_F(WindowLayoutTest, ScrollToPointIsHeldWithinTheScrollBounds) {
    Start();
    auto* box = Find<QScrollArea>("ScrollBox1");
    // Centring on this corner would need a position below 0, and on the opposite one a position
    // past the last, so the bars stop at their ends.
    form_->ScrollToPoint(0, 0);
    EXPECT_EQ(box->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    form_->ScrollToPoint(2000, 2000);
    EXPECT_EQ(box->horizontalScrollBar()->value(), 2000 - box->viewport()->width());
    EXPECT_EQ(box->verticalScrollBar()->value(), 2000 - box->viewport()->height());
}

TEST_F(WindowLayoutTest, TheWindowCannotBeMadeSmallerThanItsMinimum) {
    Start();
    form_->resize(300, 300);
    QTest::qWait(0);
    EXPECT_EQ(form_->size(), QSize(480, 558));
    EXPECT_TRUE(dialogs_.informations.empty());
}

// A window manager that ignores the minimum size: the correction is made
// with one message per attempt.
TEST_F(WindowLayoutTest, ATooSmallWindowIsCorrectedWithOneMessage) {
    Start();
    const QSize frame = form_->frameGeometry().size() - form_->size();
    // Lifts the bound Qt itself puts on resize, so that the small size reaches the form and its
    // own correction runs.
    form_->setMinimumSize(0, 0);
    form_->resize(QSize(400, 600) - frame);
    QTest::qWait(0);
    EXPECT_EQ(form_->frameGeometry().width(), 480);
    ASSERT_EQ(dialogs_.informations.size(), 1u);
    EXPECT_EQ(dialogs_.informations[0], "слишком маленький размер формы");
    form_->resize(QSize(500, 400) - frame);
    QTest::qWait(0);
    EXPECT_EQ(form_->frameGeometry().height(), 558);
    // The list is not cleared between the attempts, so 2 means one more message for the second.
    EXPECT_EQ(dialogs_.informations.size(), 2u);
}

TEST_F(WindowLayoutTest, AllThreePageCaptionsShowWithoutScrollArrowsAtAnySize) {
    Start();
    const QSize frame = form_->frameGeometry().size() - form_->size();
    const QTabBar* bar = Find<QTabWidget>("MultiPages")->tabBar();
    for (const QSize outer : {QSize(640, 580), QSize(480, 558), QSize(1000, 700)}) {
        form_->resize(outer - frame);
        QTest::qWait(0);
        for (int tab = 0; tab < bar->count(); ++tab) {
            // A tab that is scrolled away or cut off has a rectangle reaching past the bar's own.
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab)))
                << bar->tabText(tab).toStdString() << " at " << outer.width() << "x"
                << outer.height();
        }
    }
}

TEST_F(WindowLayoutTest, EveryControlOfTheWindowHasTheWindowsFont) {
    Start();
    const QString font = form_->font().toString();
    for (const QWidget* control : form_->centralWidget()->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Children without a name or with one that begins with qt_ are left out: Qt makes such
        // parts inside its own widgets, a scroll area's viewport for one.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            EXPECT_EQ(control->font().toString(), font) << name.toStdString();
        }
    }
}

struct SizeCase {
    const char* name;
    int width, height;
    bool message;
    int correctedWidth, correctedHeight;
};

class SizeCorrectionTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCorrectionTest, ATooSmallSizeIsRaisedToTheMinimumWithOneMessage) {
    const SizeCase& c = GetParam();
    // Each side is raised by itself: 400 by 600 becomes 480 by 600, its height untouched.
    const SizeCorrection correction = CorrectFormSize(c.width, c.height);
    EXPECT_EQ(correction.ShowMessage, c.message);
    EXPECT_EQ(correction.Width, c.correctedWidth);
    EXPECT_EQ(correction.Height, c.correctedHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeCorrectionTest,
                         ::testing::Values(SizeCase{"TooLow", 500, 400, true, 500, 558},
                                           SizeCase{"TooNarrow", 400, 600, true, 480, 600},
                                           SizeCase{"TooNarrowAndTooLow", 400, 400, true, 480, 558},
                                           SizeCase{"TheMinimum", 480, 558, false, 480, 558},
                                           SizeCase{"AboveTheMinimum", 640, 580, false, 640, 580}),
                         kurvana::testing::CaseName{});

TEST(FormGeometryTest, LayoutFollowsTheOuterSize) {
    // The pages start at 640 - 15 - 185 = 440, the viewport is 640 - 30 - 185 = 425 wide, and both
    // are 580 - 101 = 479 high.
    const FormLayout layout = LayoutForSize(640, 580, kDesignedPanelWidth);
    EXPECT_EQ(layout.PagesLeft, 440);
    EXPECT_EQ(layout.PagesWidth, 185);
    EXPECT_EQ(layout.PagesHeight, 479);
    EXPECT_EQ(layout.ViewportWidth, 425);
    EXPECT_EQ(layout.ViewportHeight, 479);
}

// A panel wider than designed moves the pages left and narrows the viewport
// by the same amount; the gaps at the right edge and between them stay.
TEST(FormGeometryTest, AWiderPanelKeepsTheGapsOfTheDesignedOne) {
    const FormLayout layout = LayoutForSize(640, 580, 250);
    EXPECT_EQ(layout.PagesLeft, 375);
    EXPECT_EQ(layout.PagesWidth, 250);
    EXPECT_EQ(layout.PagesHeight, 479);
    EXPECT_EQ(layout.ViewportWidth, 360);
    // 8 is the viewport's left margin and 7 the gap before the pages: 8 + 360 + 7 = 375.
    EXPECT_EQ(8 + layout.ViewportWidth + 7, layout.PagesLeft);
}

TEST(FormGeometryTest, ScrollPositionsRoundHalvesToEven) {
    // (2000 - 413) / 2 = 793.5 goes to 794; (2000 - 415) / 2 = 792.5 to 792.
    EXPECT_EQ(MiddleScrollPosition(2000, 413), 794);
    EXPECT_EQ(MiddleScrollPosition(2000, 415), 792);
    EXPECT_EQ(CentringScrollPosition(1000, 425), 1000 - 212);  // 212.5 goes to 212
    EXPECT_EQ(CentringScrollPosition(1000, 427), 1000 - 214);  // 213.5 goes to 214
    EXPECT_EQ(HoldScrollPosition(-5, 100), 0);
    EXPECT_EQ(HoldScrollPosition(150, 100), 100);
    // 2^40 needs more than 32 bits and its low 32 are zero, so a value cut to 32 bits would come
    // out as 0 and not 100.
    EXPECT_EQ(HoldScrollPosition(std::int64_t{1} << 40, 100), 100);
    // With a negative maximum the lower bound wins.
    EXPECT_EQ(HoldScrollPosition(10, -3), 0);
}

}  // namespace
}  // namespace kurvana::testing
