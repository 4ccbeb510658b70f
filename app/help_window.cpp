/*
 * Shows bundled help pages and keeps the contents list and the browser on the same page in both
 * directions. Choosing a row opens its page through OpenPage, and following a link in the browser
 * selects the matching row. The page name ties the two together: it is stored in each row and is
 * also the stem of the page's address.
 */
#include "app/help_window.h"

#include "app/glyphs.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

namespace kurvana {
namespace {

struct HelpPage {
    const char* name;
    const char* title;
};

// The index page must stay first, because the constructor and ShowContents select row 0 for it.
constexpr HelpPage kPages[] = {
    {"index", "Содержание"},
    {"expressions", "Как записывать функции"},
    {"building", "Построение и список графиков"},
    {"pointer", "Координаты и выделение"},
    {"crossings", "Точки пересечения"},
    {"study", "Исследование функции"},
    {"options", "Опции осей"},
    {"files", "Файлы функций"},
    {"output", "Сохранение изображения и печать"},
    {"settings", "Файл настроек"},
};

QUrl PageUrl(const QString& name) {
    return QUrl(QStringLiteral("qrc:/help/%1.html").arg(name));
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), contents_(new QListWidget), browser_(new QTextBrowser) {
    InitAppResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка Kurvana3"));
    resize(820, 580);
    for (const HelpPage& page : kPages) {
        auto* item = new QListWidgetItem(QString::fromUtf8(page.title), contents_);
        item->setData(Qt::UserRole, QString::fromLatin1(page.name));
    }
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 570});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(contents_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr) {
            OpenPage(item->data(Qt::UserRole).toString());
        }
    });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // The address qrc:/help/files.html gives the name "files"; a page with no row leaves the
        // selection alone.
        const QString name = url.fileName().section(QLatin1Char('.'), 0, 0);
        for (int row = 0; row < contents_->count(); ++row) {
            if (contents_->item(row)->data(Qt::UserRole).toString() == name) {
                // Without the blocker the row change would call OpenPage. After a link to an
                // anchor within a page, the bare page address differs from the current one, so the
                // page would be opened again and the anchor lost.
                const QSignalBlocker blocker(contents_);
                contents_->setCurrentRow(row);
            }
        }
    });
    // Done after both connections, so that this first selection also loads the index page.
    contents_->setCurrentRow(0);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QStringList HelpWindow::PageNames() {
    QStringList names;
    for (const HelpPage& page : kPages) {
        names << QString::fromLatin1(page.name);
    }
    return names;
}

void HelpWindow::OpenPage(const QString& name) {
    if (browser_->source() != PageUrl(name)) {
        browser_->setSource(PageUrl(name));
    }
}

void HelpWindow::ShowContents() {
    contents_->setCurrentRow(0);
    // Selecting row 0 raises no signal when it is already current, so the page is asked for
    // directly too; OpenPage does nothing if it is already open.
    OpenPage(QStringLiteral("index"));
    if (!placed_) {
        PlaceOverOwner();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::PlaceOverOwner() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr) {
        return;
    }
    // Before its first showing the window has no frame yet; the window
    // manager will give it the frame it gave the owner.
    const QSize frame = owner->frameGeometry().size() - owner->size();
    // With a frame that adds 8 by 30, a window of 820 by 580 is placed as 828 by 610.
    QRect placed(QPoint(0, 0), size() + frame);
    placed.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        // The left and top edges are corrected last, so a window larger than the screen runs off
        // the right and bottom while its title bar stays within reach.
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    }
    move(placed.topLeft());
}

}  // namespace kurvana
