// The help window: a table of contents beside a page viewer. The pages are
// Russian HTML bundled as resources, so help needs nothing installed.
// A window of its own: it opens centred over the window it belongs to the
// first time, and where the user left it after that; Escape closes it.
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
    // Centres the window over its owner, within the owner's screen.
    void PlaceOverOwner();

    QListWidget* contents_;
    QTextBrowser* browser_;
    // Placed once; from then on the window stays where the user puts it,
    // hidden or shown, for as long as it lives.
    bool placed_ = false;
};

}  // namespace kurvana
