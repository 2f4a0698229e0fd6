// A screen pushed over a list inside the list's own page stack.
#include "ui/views/PushedPage.h"

#include "store/LocalizedStrings.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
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
    bar->addWidget(button);
    bar->addStretch(1);
    column->addLayout(bar);
    column->addWidget(screen, 1);
    pages.addWidget(page);
    pages.setCurrentWidget(page);
    return page;
}

QAbstractButton* backFor(QWidget* from)
{
    if (!from)
        return nullptr;
    QWidget* page = from;
    while (page && !page->isWindow() && !page->property(pageProperty).toBool())
        page = page->parentWidget();
    if (!page || !page->property(pageProperty).toBool()) {
        // Outside every page: the innermost one the window shows, the one in front of the others.
        page = nullptr;
        int depth = -1;
        QWidget* window = from->window();
        for (QWidget* candidate : window->findChildren<QWidget*>()) {
            if (!candidate->property(pageProperty).toBool() || !candidate->isVisible() || candidate->window() != window)
                continue;
            int candidateDepth = 0;
            for (QWidget* up = candidate; up != window; up = up->parentWidget())
                ++candidateDepth;
            if (candidateDepth > depth) {
                depth = candidateDepth;
                page = candidate;
            }
        }
    }
    auto* back = page ? page->findChild<QAbstractButton*>(QStringLiteral("back"), Qt::FindDirectChildrenOnly) : nullptr;
    return back && back->isVisible() && back->isEnabled() ? back : nullptr;
}

void pop(QStackedWidget& pages, QWidget* listPage, QWidget*& page)
{
    // Where the focus stood on the page that goes (or nowhere), it goes on to the page shown again,
    // so that keys typed right after going back reach it: its list, else its first control.
    QWidget* focus = QApplication::focusWidget();
    const bool focusGoes = !focus || focus->window() != pages.window() || focus == pages.window()
        || (page && page->isAncestorOf(focus));
    pages.setCurrentWidget(listPage);
    if (focusGoes && listPage && pages.window()->isActiveWindow()) {
        QWidget* target = nullptr;
        for (QAbstractItemView* list : listPage->findChildren<QAbstractItemView*>()) {
            if (list->isVisibleTo(listPage) && list->focusPolicy() != Qt::NoFocus) {
                target = list;
                break;
            }
        }
        if (target)
            target->setFocus(Qt::OtherFocusReason);
        else
            ReadingOrder::focusFirst(listPage, Qt::OtherFocusReason);
    }
    if (page) {
        pages.removeWidget(page);
        page->deleteLater();
        page = nullptr;
    }
}

} // namespace PushedPage
