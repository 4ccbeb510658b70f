// The window under the system's palette: no control carries a colour of its
// own (no style sheet, no palette of its own, no coloured items or rich
// text), so a dark palette turns every caption, list, field and the status
// line light on dark; the help pages name no colours and show the palette's;
// the colour swatches keep a frame that stands out from a dark panel. The
// canvas is paper and stays white.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTextBrowser>

#include "app/about_box.h"
#include "app/canvas_widget.h"
#include "app/glyphs.h"
#include "app/help_window.h"
#include "dark_palette.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

double Lightness(QRgb pixel) {
    return (0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel)) / 255;
}

// Pixels of a picture of the widget as light as the palette's text, which
// on a dark palette only the widget's text (and frames) are.
int LightPixels(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            light += Lightness(image.pixel(x, y)) > 0.7 ? 1 : 0;
        }
    }
    return light;
}

class PaletteTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        previousStyle_ = QApplication::style()->name();
        previousPalette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override {
        MainFormTest::TearDown();
        form_.reset();
        QApplication::setStyle(QStyleFactory::create(previousStyle_));
        QApplication::setPalette(previousPalette_);
    }
    // Every widget of the window, of the About box and of the help window.
    QList<QWidget*> AllWidgets(TAboutBox& about) {
        Trigger("Mhelp");
        QList<QWidget*> widgets = form_->findChildren<QWidget*>();
        widgets += about.findChildren<QWidget*>();
        widgets += &about;
        widgets += form_.get();
        return widgets;
    }

    QString previousStyle_;
    QPalette previousPalette_;
};

TEST_F(PaletteTest, NoControlCarriesAColourOfItsOwn) {
    Start();
    Build("sin(x)", kBlue);
    TAboutBox about(form_.get());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    for (QWidget* widget : AllWidgets(about)) {
        const std::string name =
            widget->objectName().toStdString() + " " + widget->metaObject()->className();
        EXPECT_TRUE(widget->styleSheet().isEmpty()) << name;
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette)) << name << " has its own palette";
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_FALSE(label->text().contains("color", Qt::CaseInsensitive)) << name;
        }
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int row = 0; row < list->count(); ++row) {
                EXPECT_FALSE(list->item(row)->data(Qt::ForegroundRole).isValid()) << name;
                EXPECT_FALSE(list->item(row)->data(Qt::BackgroundRole).isValid()) << name;
            }
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int row = 0; row < combo->count(); ++row) {
                EXPECT_FALSE(combo->itemData(row, Qt::ForegroundRole).isValid()) << name;
                EXPECT_FALSE(combo->itemData(row, Qt::BackgroundRole).isValid()) << name;
            }
        }
    }
}

// Each control that shows a text shows it light on the dark palette.
TEST_F(PaletteTest, EveryCaptionListFieldAndTheStatusLineIsLightOnDark) {
    Start();
    Build("sin(x)", kBlue);
    Build("x^2", kRed);
    auto* pages = Find<QTabWidget>("MultiPages");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        for (QWidget* widget : pages->widget(page)->findChildren<QWidget*>()) {
            const bool showsText =
                qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                qobject_cast<QGroupBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
                (qobject_cast<QListWidget*>(widget) &&
                 static_cast<QListWidget*>(widget)->count() > 0);
            if (!showsText || !widget->isVisible()) {
                continue;
            }
            EXPECT_GT(LightPixels(*widget), 10) << widget->objectName().toStdString();
        }
    }
    EXPECT_GT(LightPixels(*Find<QLabel>("Status")), 10);
    EXPECT_GT(LightPixels(*Find<QTabBar>("qt_tabwidget_tabbar")), 30);
    // The picture is paper whatever the palette.
    const QImage picture = Find<CanvasWidget>("Image1")->grab(QRect(0, 0, 50, 50)).toImage();
    EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(PaletteTest, TheHelpPagesNameNoColoursAndShowThePalettes) {
    InitAppResources();
    const QStringList pages = HelpWindow::PageNames();
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        QFile file(QStringLiteral(":/help/%1.html").arg(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpression colourAttribute("[\\s\"';](bg)?color\\s*[=:]|\\sstyle\\s*=|<font",
                                                 QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(html.contains(colourAttribute)) << page.toStdString() << " names a colour";
        EXPECT_FALSE(html.contains(QRegularExpression("[\"': ]#[0-9a-fA-F]{3,6}\\b")))
            << page.toStdString() << " holds a colour value";
    }
    Start();
    Trigger("Mhelp");
    ASSERT_NE(form_->Help(), nullptr);
    QTextBrowser* browser = form_->Help()->Browser();
    QApplication::processEvents();
    const QImage page = browser->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            dark += Lightness(page.pixel(x, y)) < 0.3 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, page.width() * page.height() * 3 / 4) << "the page is on the dark base";
    EXPECT_GT(LightPixels(*browser->viewport()), 500) << "with light text";
}

TEST_F(PaletteTest, TheSwatchesKeepAFrameThatStandsOutFromTheirBox) {
    Start();
    auto* colours = Find<QComboBox>("FuncColor");
    ASSERT_EQ(colours->itemText(0), "Black");
    const QColor field = colours->palette().color(QPalette::Base);
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap swatch = colours->itemIcon(0).pixmap(QSize(16, 12), ratio);
        const QImage image = swatch.toImage();
        ASSERT_EQ(image.width(), static_cast<int>(16 * ratio));
        const double frame = Lightness(image.pixel(0, image.height() / 2));
        EXPECT_GT(frame - Lightness(field.rgb()), 0.4) << "the frame at ratio " << ratio;
        EXPECT_LT(Lightness(image.pixel(image.width() / 2, image.height() / 2)), 0.05)
            << "the swatch is black";
    }
    // Back on a light palette the frame is dark again.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::processEvents();
    const QImage light = colours->itemIcon(0).pixmap(QSize(16, 12), 1.0).toImage();
    EXPECT_LT(Lightness(light.pixel(0, 6)), 0.3);
}

}  // namespace
}  // namespace kurvana::testing
