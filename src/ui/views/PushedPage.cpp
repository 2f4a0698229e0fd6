// A screen pushed over a list inside the list's own page stack.
#include "ui/views/PushedPage.h"

#include "ui/views/SymbolIcon.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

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
