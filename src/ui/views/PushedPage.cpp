// A screen pushed over a list inside the list's own page stack.
#include "ui/views/PushedPage.h"

#include "store/LocalizedStrings.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* pageProperty = "pushedPage";

// Escape that no control of the page took presses its back button: the page closes as a secondary
// window does. The innermost page of nested ones sees the key first.
class EscapeKey : public QObject
{
public:
    EscapeKey(QAbstractButton* back, QObject* parent)
        : QObject(parent)
        , m_back(back)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !m_back->isVisible())
            return QObject::eventFilter(watched, event);
        m_back->click();
        return true;
    }

private:
    QAbstractButton* m_back;
};

// Alt+Left and Strg+W go back from wherever the focus is on the page, a button that takes the
// arrows included; of nested pages, the one nearest the focus.
void goBackOn(const QKeySequence& keys, QWidget* page, QAbstractButton* back)
{
    auto* shortcut = new QShortcut(keys, page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    const auto goBack = [page, back] {
        QWidget* nearest = QApplication::focusWidget();
        while (nearest && !nearest->property(pageProperty).toBool())
            nearest = nearest->parentWidget();
        if (nearest == page && back->isVisible())
            back->click();
    };
    QObject::connect(shortcut, &QShortcut::activated, page, goBack);
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, page, goBack);
}

} // namespace

namespace PushedPage {

QStackedWidget* fill(QWidget& host)
{
    auto* outer = new QVBoxLayout(&host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QStackedWidget(&host);
    outer->addWidget(pages);
    return pages;
}

Page page(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return { widget, column };
}

QWidget* push(QStackedWidget& pages, QWidget* screen, const QString& backTitle, std::function<void()> back, int barMargin)
{
    UnsavedChangesGuard::watchEditors();
    const Page pushed = PushedPage::page();
    QWidget* page = pushed.widget;
    QVBoxLayout* column = pushed.column;
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(barMargin, 8, barMargin, 0);
    auto* button = new QPushButton(SymbolIcon::icon(QStringLiteral("chevron.left")), backTitle);
    button->setObjectName(QStringLiteral("back"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Going back throws the page's editors away: while one holds unsaved input, the user is asked.
    QObject::connect(button, &QPushButton::clicked, page, [page, back = std::move(back)] {
        UnsavedChangesGuard::confirmLeaving(page, back);
    });
    button->setToolTip(LocalizedStrings::text(QStringLiteral("Zurück (Esc oder Alt+Links)")));
    page->setProperty(pageProperty, true);
    page->installEventFilter(new EscapeKey(button, page));
    goBackOn(QKeySequence(Qt::ALT | Qt::Key_Left), page, button);
    goBackOn(QKeySequence(Qt::CTRL | Qt::Key_W), page, button);
    bar->addWidget(button);
    bar->addStretch(1);
    column->addLayout(bar);
    column->addWidget(screen, 1);
    pages.addWidget(page);
    pages.setCurrentWidget(page);
    return page;
}

void pop(QStackedWidget& pages, QWidget* listPage, QWidget*& page)
{
    pages.setCurrentWidget(listPage);
    if (page) {
        pages.removeWidget(page);
        page->deleteLater();
        page = nullptr;
    }
}

} // namespace PushedPage
