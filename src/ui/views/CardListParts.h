// The pieces the client, supplier, catalog and recurring list screens build alike: the page stack
// with the list page, the title row with its search, the content stack, the list of painted cards
// and the empty state with its large symbol, title, message and action.
#pragma once

#include <QString>

class LegacySheetSearchField;
class ModernActionButton;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;
class QAbstractItemDelegate;
class QAbstractItemModel;
class CardListView;
class QWidget;
class StyledLabel;
class SymbolView;

namespace CardListParts {

struct Page
{
    QStackedWidget* pages = nullptr;
    QWidget* listPage = nullptr;
    QVBoxLayout* column = nullptr;
};
// The owner's stack of pages and the list page's column; the caller adds the list page to the
// stack once it is built, so that screens pushed later stand above it.
Page page(QWidget* owner);
// The bold title and a flexible gap, 24 in from the sides; a spacing below 0 keeps the default.
QHBoxLayout* header(const QString& title, int bottomMargin, int spacing);
// The search field, 160 to 260 wide, taking the header's spare room.
LegacySheetSearchField* addSearch(QHBoxLayout* header, const QString& prompt);
// The stack of the list and its empty state below the header, stretching.
QStackedWidget* contentStack(QVBoxLayout* column, int sideMargin, int bottomMargin);

// Frameless and transparent over the model, painted by the delegate; rows are hovered, clicked and
// driven by the keyboard, never selected, scroll by pixel and ask for a context menu.
CardListView* cardList(QAbstractItemModel* model, QAbstractItemDelegate* delegate);

struct EmptyState
{
    QWidget* widget = nullptr;
    SymbolView* symbol = nullptr;
    StyledLabel* title = nullptr;
    StyledLabel* message = nullptr;
    ModernActionButton* action = nullptr;
};
// Centred: the 44-point symbol, an empty title and message for the caller to fill, and the
// prominent action button.
EmptyState emptyState(const QString& symbol, const QString& actionTitle, const QString& actionSymbol);

} // namespace CardListParts
