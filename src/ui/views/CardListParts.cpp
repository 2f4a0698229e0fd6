// The shared pieces of the card list screens.
#include "ui/views/CardListParts.h"

#include "ui/views/CardListView.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace CardListParts {

// Gives the owner its only layout, so the owner must not have one yet. The list page comes back
// without a parent and belongs to no one until the caller adds it to the stack.
Page page(QWidget* owner)
{
    Page page;
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    page.pages = new QStackedWidget;
    outer->addWidget(page.pages);
    page.listPage = new QWidget;
    page.column = new QVBoxLayout(page.listPage);
    page.column->setContentsMargins(0, 0, 0, 0);
    page.column->setSpacing(0);
    return page;
}

QHBoxLayout* header(const QString& title, int bottomMargin, int spacing)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, bottomMargin);
    if (spacing >= 0)
        header->setSpacing(spacing);
    header->addWidget(new StyledLabel(title, { TextStyle::Title2, QFont::Bold }, DesignTokens::primary()));
    // Pushes whatever is added later, such as the search field, to the right.
    header->addStretch(1);
    return header;
}

LegacySheetSearchField* addSearch(QHBoxLayout* header, const QString& prompt)
{
    auto* search = new LegacySheetSearchField(prompt);
    // Field and gap share the spare width with equal stretch; once the field reaches 260, the rest
    // goes to the gap.
    search->setMaximumWidth(260);
    header->addWidget(search, 1);
    return search;
}

QStackedWidget* contentStack(QVBoxLayout* column, int sideMargin, int bottomMargin)
{
    auto* content = new QStackedWidget;
    // A layout row around the stack only to carry the margins, which leaves the stack's own pages
    // free of them.
    auto* contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(sideMargin, 0, sideMargin, bottomMargin);
    contentRow->addWidget(content);
    column->addLayout(contentRow, 1);
    return content;
}

CardListView* cardList(QAbstractItemModel* model, QAbstractItemDelegate* delegate)
{
    auto* list = new CardListView;
    list->setFrameShape(QFrame::NoFrame);
    // setItemDelegate takes no ownership; as a child of the list the delegate is deleted with it,
    // so each list needs a delegate of its own. The model keeps the parent it has.
    delegate->setParent(list);
    list->setItemDelegate(delegate);
    // Without tracking, the pointer's moves arrive only while a button is held.
    list->setMouseTracking(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Makes the list emit customContextMenuRequested, which CardListView answers with the menu set
    // through setRowMenu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The rows last: the style sheet would otherwise measure every one of thousands of rows before
    // the caller says that they are all of one size.
    list->setModel(model);
    return list;
}

// The parts become children of the returned widget through its column, so the caller only has to
// place that widget, usually beside the list in the contentStack.
EmptyState emptyState(const QString& symbol, const QString& actionTitle, const QString& actionSymbol)
{
    EmptyState empty;
    empty.widget = new QWidget;
    auto* column = new QVBoxLayout(empty.widget);
    column->setSpacing(12);
    column->addStretch(1);
    empty.symbol = new SymbolView(symbol, { TextStyle::LargeTitle }, DesignTokens::secondary());
    QFont symbolFont = empty.symbol->font();
    // Replaces the size of the LargeTitle style with 44 points scaled along with the body text.
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(44, TextStyle::Body));
    empty.symbol->setFont(symbolFont);
    column->addWidget(empty.symbol, 0, Qt::AlignHCenter);
    empty.title = new StyledLabel(QString(), { TextStyle::Title3, QFont::DemiBold }, DesignTokens::primary());
    column->addWidget(empty.title, 0, Qt::AlignHCenter);
    empty.message = new StyledLabel(QString(), { TextStyle::Body }, DesignTokens::secondary());
    empty.message->setAlignment(Qt::AlignCenter);
    empty.message->setWordWrap(true);
    // Added without an alignment, unlike its neighbours, so that it gets the full width to wrap
    // in.
    column->addWidget(empty.message);
    empty.action = new ModernActionButton(actionTitle, actionSymbol, ModernActionButton::ActionStyle::Primary);
    column->addWidget(empty.action, 0, Qt::AlignHCenter);
    // One part of the spare height above and two below lift the group over the middle: of 90 spare
    // points, 30 go above and 60 below.
    column->addStretch(2);
    return empty;
}

} // namespace CardListParts
