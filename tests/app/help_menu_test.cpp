// The menu «Справка»: the help window (its pages, its place, its keys) and the About box.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>

#include "app/about_box.h"
#include "app/file_version.h"
#include "app/help_window.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

using HelpMenuTest = MainFormTest;

// The window the keys go to. (QWidget::isActiveWindow() is also true for a
// window whose owner is the active one.)
bool BecomesTheActiveWindow(QWidget* window) {
    // The window system activates a window some time after the request, so this runs the event
    // loop until it has happened and returns false if the wait times out.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

TEST_F(HelpMenuTest, AboutIsShownWithoutBlockingTheWindow) {
    Start();
    TAboutBox about(form_.get());
    form_->SetAboutBox(&about);
    Trigger("MAbout");
    EXPECT_TRUE(about.isVisible());
    // No window is modal, so the commands that follow still reach the main form.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Build("x");
    EXPECT_EQ(ListLines(), QStringList{"y=x"}) << "the main window stays usable";
    // The box is a local and goes before the form does. Taking it back keeps the form from holding
    // a pointer to a destroyed window.
    form_->SetAboutBox(nullptr);
}

TEST_F(HelpMenuTest, EscapeClosesTheHelpWindowAndTheAboutBox) {
    Start();
    ASSERT_TRUE(BecomesTheActiveWindow(form_.get()));
    Trigger("Mhelp");
    HelpWindow* help = form_->Help();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(BecomesTheActiveWindow(help));
    // The key goes to the list of pages, not to the window, so Escape has to work from a child
    // that has the focus.
    QTest::keyClick(help->Contents(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    TAboutBox about(form_.get());
    form_->SetAboutBox(&about);
    Trigger("MAbout");
    ASSERT_TRUE(BecomesTheActiveWindow(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    form_->SetAboutBox(nullptr);
}

TEST(HelpWindowPlaceTest, OpensCentredOverItsOwnerThenWhereItWasLeftAndComesToTheFront) {
    QWidget owner;
    owner.setGeometry(100, 80, 500, 400);
    owner.show();
    ASSERT_TRUE(BecomesTheActiveWindow(&owner));
    HelpWindow help(&owner);
    // The size is set before the first showing because the centring depends on it.
    help.resize(300, 200);
    help.ShowContents();
    ASSERT_TRUE(BecomesTheActiveWindow(&help));
    EXPECT_EQ(help.frameGeometry().center(), owner.frameGeometry().center());

    // Moves the window off the centre before closing it, so centring again at the next showing
    // would be noticed.
    help.move(30, 40);
    help.close();
    owner.activateWindow();
    ASSERT_TRUE(BecomesTheActiveWindow(&owner));
    help.ShowContents();
    EXPECT_TRUE(BecomesTheActiveWindow(&help));
    EXPECT_EQ(help.pos(), QPoint(30, 40));

    // Shown already, behind its owner: it comes to the front where it is.
    owner.activateWindow();
    ASSERT_TRUE(BecomesTheActiveWindow(&owner));
    help.ShowContents();
    EXPECT_TRUE(BecomesTheActiveWindow(&help));
    EXPECT_EQ(help.pos(), QPoint(30, 40));
}

TEST(AboutBoxTest, ShowsTheFourPartVersionWithoutBeingModal) {
    EXPECT_EQ(VersionLineText(FileVersion{1, 2, 3, 4}), "Версия 1.2.3.4");
    // The caption takes the first, second and fourth parts and skips the third, so 1, 2, 3, 4
    // gives 1.2.4. A version with nothing filled in holds -1 in its parts.
    EXPECT_EQ(CaptionText(FileVersion{1, 2, 3, 4}), "Kurvana 1.2.4");
    EXPECT_EQ(CaptionText(FileVersion{}), "Kurvana -1.-1.-1");

    TAboutBox box;
    auto* version = box.findChild<QLabel*>("Version");
    ASSERT_NE(version, nullptr);
    // The label keeps its placeholder until ShowAbout fills it in; the constructor does not.
    EXPECT_EQ(version->text(), "Version");
    box.ShowAbout();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(version->text(), "Версия 3.0.0.1");
    EXPECT_EQ(box.findChild<QLabel*>("ProductName")->text(), "Kurvana 3");
    QTest::mouseClick(box.findChild<QAbstractButton*>("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    version->setText("Version");
    box.ShowAbout();
    EXPECT_EQ(version->text(), "Версия 3.0.0.1") << "the line is built at every showing";
}

TEST(HelpWindowTest, EveryPageAndEveryLinkIsBundled) {
    HelpWindow help;
    help.ShowContents();
    EXPECT_EQ(help.Contents()->count(), HelpWindow::PageNames().size());
    // Captures a link's target up to the quote or a #, so "page.html#part" gives "page.html". A
    // link within the page, which starts with #, does not match and needs no file.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& name : HelpWindow::PageNames()) {
        QFile page(QStringLiteral(":/help/%1.html").arg(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            // Targets are relative to the folder of the pages in the program's resources, so the
            // check needs no disk or network.
            EXPECT_TRUE(QFile::exists(":/help/" + target))
                << name.toStdString() << " links to " << target.toStdString();
        }
    }
    // Choosing a row in the contents is what loads its page into the browser.
    help.Contents()->setCurrentRow(1);
    EXPECT_TRUE(help.Browser()->toPlainText().contains("arcctg"));
}

}  // namespace
}  // namespace kurvana::testing
