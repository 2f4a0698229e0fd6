// A screen pushed over a list inside the list's own page stack, under a bar whose back button
// names the list.
#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace PushedPage {

// A page stack filling `host` edge to edge, for the host's own page and the screens pushed over it.
QStackedWidget* fill(QWidget& host);

// A page of the stack: a column running edge to edge, without spacing.
struct Page {
    QWidget* widget;
    QVBoxLayout* column;
};
Page page(QWidget* parent = nullptr);

// Adds a page holding `screen` to `pages`, shows it and returns it. The back button (object name
// "back") runs `back`, after asking while an editor on the page holds unsaved input; `barMargin` is the bar's left and right margin.
QWidget* push(QStackedWidget& pages, QWidget* screen, const QString& backTitle, std::function<void()> back,
    int barMargin = 16);
// The back button that leaves the page nearest `from` (the page holding it), or, where `from` lies
// in no page, the innermost page its window shows; none where no shown page can go back. Strg+W and
// Alt+Links press it wherever the focus is in the window.
QAbstractButton* backFor(QWidget* from);
// Shows `listPage` again and removes the pushed page, if any (deleted later); `page` is cleared.
void pop(QStackedWidget& pages, QWidget* listPage, QWidget*& page);

} // namespace PushedPage
