// The help window: a table of contents beside a page viewer. The pages are
// Russian HTML bundled as resources, so help needs nothing installed.
#pragma once

#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace kurvana {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window with the contents page, or brings it forward.
    void ShowContents();
    // The page names of the table of contents, in its order.
    static QStringList PageNames();

    QTextBrowser* Browser() const { return browser_; }
    QListWidget* Contents() const { return contents_; }

private:
    void OpenPage(const QString& name);

    QListWidget* contents_;
    QTextBrowser* browser_;
};

}  // namespace kurvana
