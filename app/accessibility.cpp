#include "app/accessibility.h"

#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>

#include "app/tooltips.h"

namespace kurvana {
namespace {

struct ControlText {
    const char* control;      // object name
    const char* name;         // UTF-8; nullptr: the caption says it
    const char* description;  // UTF-8; nullptr: none needed
};

constexpr const char* kPicture = "Image1";
constexpr const char* kPictureBox = "ScrollBox1";
constexpr const char* kPictureBoxKeys = "Стрелки и Page Up, Page Down прокручивают картинку.";

constexpr ControlText kControlTexts[] = {
    {kPictureBox, "Поле графиков", kPictureBoxKeys},
    {kPicture, "График", nullptr},
    {"MultiPages", "Страницы", "Ctrl+Tab — следующая страница, Ctrl+Shift+Tab — предыдущая"},
    {"InputString", "Функция", "Выражение с переменной x, например sin(x)*2"},
    {"FuncColor", "Цвет графика", "Цвет линии следующего графика"},
    {"FuncWidth", "Толщина линии", "Толщина линии графика в пикселях, от 1 до 20"},
    {"Build", nullptr, "Строит введённую функцию и добавляет её в список"},
    {"ClearInputLine", nullptr, "Стирает текст в строке ввода"},
    {"FunctionList", "Список графиков", "Построенные функции; Delete удаляет выделенную"},
    {"DeleteSelected", nullptr, "Удаляет выделенную функцию из списка и перестраивает картинку"},
    {"ReBuildAll", nullptr, "Заново строит все функции списка на чистом поле"},
    {"ClearPoleButton", nullptr, "Оставляет на картинке только оси и сетку"},
    {"FindCrossingsButton", nullptr, "Открывает страницу «Пересечения»"},
    {"EdinEdit", "Единичный отрезок", "Пикселей в одном делении сетки"},
    {"EdinRefresh", "Применить единичный отрезок", nullptr},
    {"ZenaEdit", "Цена деления", "Единиц функции в одном делении сетки"},
    {"ZenaRefresh", "Применить цену деления", nullptr},
    {"style1", "Вспомогательные линии: обычная", nullptr},
    {"style2", "Вспомогательные линии: пунктиром", nullptr},
    {"style4", "Вспомогательные линии: нет", nullptr},
    {"GridColor", "Цвет вспомогательных линий", "Цвет линий сетки"},
    {"FirstFunc", "Первая функция", "Функция из списка или введённое выражение"},
    {"SecondFunc", "Вторая функция", "Функция из списка или введённое выражение"},
    {"Button1", nullptr, "Ищет точки, в которых пересекаются графики двух функций"},
    {"CrossingsList", "Точки пересечения",
     "Найденные точки; выбранная точка показывается на картинке"},
    {"EndCrossing", nullptr, "Заканчивает поиск и возвращает на страницу «Построение»"},
    {"StudyFunc", "Исследуемая функция", "Функция из списка или введённое выражение"},
    {"StudyButton", nullptr, "Ищет нули, экстремумы и перегибы функции на видимой полосе"},
    {"StudyList", "Найденные точки функции",
     "Нули, экстремумы и перегибы; выбранная точка показывается на картинке"},
    {"TableFrom", "Начало таблицы", "Первое значение x таблицы"},
    {"TableTo", "Конец таблицы", "Последнее значение x таблицы"},
    {"TableStep", "Шаг таблицы", "Шаг по x между строками таблицы"},
    {"TableButton", nullptr, "Строит таблицу значений функции"},
    {"TableList", "Таблица значений", "Строки «x ; f(x)»"},
    {"CopyTable", nullptr, "Копирует таблицу в буфер обмена"},
    {"SaveTable", nullptr, "Записывает таблицу в файл CSV"},
    {"MainMenu1", "Меню", nullptr},
    {"StatusBar", "Строка состояния", nullptr},
};

// The letter of each menu's and menu item's caption that Alt (in the menu
// bar) or the letter alone (in an open menu) chooses.
struct Mnemonic {
    const char* control;  // object name of a menu or an action
    const char* letter;   // UTF-8, one letter of the caption
};

constexpr Mnemonic kMnemonics[] = {
    {"MFileMenu", "Ф"},
    {"MOpen", "О"},
    {"MSave", "С"},
    {"MRecentFiles", "Н"},
    {"SaveImage", "з"},
    {"MPrint", "П"},
    {"MExit", "В"},
    {"MHelpMenu", "С"},
    {"Mhelp", "С"},
    {"MAbout", "О"},
    {"MEditMenu", "П"},
    {"MCopyPicture", "р"},
    {"MCopyCoordinates", "д"},
    {"MViewMenu", "В"},
    {"MZoomIn", "У"},
    {"MZoomOut", "м"},
    {"MHomeView", "И"},
    {"MPreviousView", "П"},
    {"MNextView", "С"},
};

// The caption with "&" before the first occurrence of the letter; the
// caption as it was when it lacks the letter or has a mnemonic already.
QString WithMnemonic(const QString& caption, const QString& letter) {
    if (caption.contains(QLatin1Char('&'))) {
        return caption;
    }
    const qsizetype at = caption.indexOf(letter);
    if (at < 0) {
        return caption;
    }
    QString marked = caption;
    marked.insert(at, QLatin1Char('&'));
    return marked;
}

void SetMnemonics(QMainWindow& window) {
    for (const Mnemonic& mnemonic : kMnemonics) {
        const QString name = QString::fromLatin1(mnemonic.control);
        const QString letter = QString::fromUtf8(mnemonic.letter);
        if (auto* menu = window.findChild<QMenu*>(name)) {
            menu->setTitle(WithMnemonic(menu->title(), letter));
        } else if (auto* action = window.findChild<QAction*>(name)) {
            action->setText(WithMnemonic(action->text(), letter));
        }
    }
}

void SetControlTexts(QMainWindow& window) {
    for (const ControlText& text : kControlTexts) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(text.control));
        if (control == nullptr) {
            continue;
        }
        if (text.name != nullptr) {
            control->setAccessibleName(QString::fromUtf8(text.name));
        }
        if (text.description != nullptr) {
            control->setAccessibleDescription(QString::fromUtf8(text.description));
        }
        // The edit field of a combo box is the part that takes the focus.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
            combo->lineEdit()->setAccessibleName(control->accessibleName());
            combo->lineEdit()->setAccessibleDescription(control->accessibleDescription());
        }
    }
}

// The parts of the picture's box and of the page control, which Qt leaves
// without names: the scroll bars, and each page, named as its tab.
void NameParts(QMainWindow& window) {
    if (auto* box = window.findChild<QScrollArea*>(QString::fromLatin1(kPictureBox))) {
        box->horizontalScrollBar()->setAccessibleName(QStringLiteral("Прокрутка по горизонтали"));
        box->verticalScrollBar()->setAccessibleName(QStringLiteral("Прокрутка по вертикали"));
    }
    if (auto* pages = window.findChild<QTabWidget*>(QStringLiteral("MultiPages"))) {
        for (int page = 0; page < pages->count(); ++page) {
            pages->widget(page)->setAccessibleName(pages->tabText(page).remove(QLatin1Char('&')));
        }
    }
}

// The captions beside the fields they name: screen readers take the field's
// label from its buddy (a combo box on Linux is named by its value and
// labelled only so).
void SetBuddies(QMainWindow& window) {
    for (const auto& [label, field] :
         {std::pair{"Label1", "FuncColor"}, std::pair{"Label2", "FuncWidth"}}) {
        auto* caption = window.findChild<QLabel*>(QString::fromLatin1(label));
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(field));
        if (caption != nullptr && control != nullptr) {
            caption->setBuddy(control);
        }
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is in the
// window, the last page followed by the first.
void SetPageKeys(QMainWindow& window) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("MultiPages"));
    if (pages == nullptr) {
        return;
    }
    const auto turn = [pages](int by) {
        const int count = pages->count();
        if (count > 0) {
            pages->setCurrentIndex((pages->currentIndex() + by + count) % count);
        }
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &window);
    QObject::connect(next, &QShortcut::activated, pages, [turn] { turn(1); });
    auto* previous = new QShortcut(&window);
    // X delivers Shift+Tab as Backtab; other systems as Tab with Shift.
    previous->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    QObject::connect(previous, &QShortcut::activated, pages, [turn] { turn(-1); });
}

// The picture is an image to assistive technology, not an empty panel.
QAccessibleInterface* PictureInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("kurvana::CanvasWidget") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

QString PictureDescription(const PictureFacts& facts) {
    return QStringLiteral("Единичный отрезок: %1, цена деления: %2, функций в списке: %3.")
        .arg(facts.edin)
        .arg(facts.zena)
        .arg(facts.functions);
}

WindowAccessibility::WindowAccessibility(QMainWindow& window, std::function<PictureFacts()> facts)
    : QObject(&window), window_(window), facts_(std::move(facts)) {
    static const bool installed = [] {
        QAccessible::installFactory(PictureInterface);
        return true;
    }();
    (void)installed;
    SetControlTexts(window);
    SetBuddies(window);
    NameParts(window);
    SetMnemonics(window);
    SetPageKeys(window);
    SetToolTips(window);
    Refresh();
}

void WindowAccessibility::Refresh() {
    const QString description = PictureDescription(facts_());
    if (description == description_) {
        return;
    }
    description_ = description;
    for (const char* name : {kPicture, kPictureBox}) {
        if (auto* control = window_.findChild<QWidget*>(QString::fromLatin1(name))) {
            // The box that takes the focus says what the picture shows, then
            // how to move it.
            const QString text = name == kPicture ? description
                                                  : description + QLatin1Char(' ') +
                                                        QString::fromUtf8(kPictureBoxKeys);
            control->setAccessibleDescription(text);
        }
    }
}

}  // namespace kurvana
