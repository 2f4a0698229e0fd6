// The pieces the client, supplier, catalog and recurring list screens build alike: the list of
// painted cards and the empty state with its large symbol, title, message and action.
#pragma once

#include <QString>

class ModernActionButton;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QWidget;
class StyledLabel;
class SymbolView;

namespace CardListParts {

// Frameless and transparent over the model, painted by the delegate; rows are hovered and clicked,
// never selected, scroll by pixel and ask for a context menu.
QListView* cardList(QAbstractItemModel* model, QAbstractItemDelegate* delegate);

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
