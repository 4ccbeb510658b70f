/*
 * Watches a combo box and its line edit for focus and selects the text if it is still the prompt.
 */
#include "app/prompt_selection.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QTimer>

namespace kurvana {
namespace {

// A child of the selector, which deletes it, so the reference cannot outlive its target.
class PromptSelection : public QObject {
public:
    PromptSelection(QComboBox& selector, const QString& prompt)
        : QObject(&selector), selector_(selector), prompt_(prompt) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && selector_.currentText() == prompt_) {
            // After the press that gave the focus has placed the cursor.
            QTimer::singleShot(0, this, [this] {
                // Checked again, since the text or the line edit may have changed before the timer
                // fired.
                if (selector_.currentText() == prompt_ && selector_.lineEdit() != nullptr) {
                    selector_.lineEdit()->selectAll();
                }
            });
        }
        return false;
    }

private:
    QComboBox& selector_;
    QString prompt_;
};

}  // namespace

void SelectPromptOnFocus(QComboBox& selector, const QString& prompt) {
    auto* selection = new PromptSelection(selector, prompt);
    selector.installEventFilter(selection);
    // A combo box that is not editable has no line edit.
    if (selector.lineEdit() != nullptr) {
        selector.lineEdit()->installEventFilter(selection);
    }
}

}  // namespace kurvana
