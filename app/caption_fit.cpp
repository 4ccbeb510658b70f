#include "app/caption_fit.h"

#include <algorithm>

#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include "app/form_geometry.h"

namespace kurvana {

void FitCrossingLines(QListWidget& list) {
    const int text =
        list.fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestUsualCrossingLine));
    // The item view keeps a focus-frame margin and one pixel on each side
    // of an item's text.
    const int itemMargin =
        list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    list.setMinimumWidth(text + 2 * itemMargin + scrollBar + 2 * list.frameWidth() + 2);
    list.setWordWrap(true);
    list.setTextElideMode(Qt::ElideNone);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setResizeMode(QListView::Adjust);
}

int PanelWidth(const QTabWidget& pages) {
    return std::max(kDesignedPanelWidth, pages.minimumSizeHint().width());
}

}  // namespace kurvana
