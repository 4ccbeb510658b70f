/*
 * Pushes and pops entries on Qt's stack of override cursors, so nested objects must end in the
 * reverse order of their making.
 */
#include "app/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kurvana {

BusyCursor::BusyCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

ArrowWhileAsking::ArrowWhileAsking() {
    const QCursor* current = QGuiApplication::overrideCursor();
    if (current != nullptr && current->shape() != Qt::ArrowCursor) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        pushed_ = true;
    }
}

ArrowWhileAsking::~ArrowWhileAsking() {
    // Pops only an entry of its own; otherwise the busy cursor beneath would go.
    if (pushed_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace kurvana
