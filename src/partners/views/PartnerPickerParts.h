// The frame the client and supplier pickers share: the header row with title, search field and the
// new-record button, the footer with "Abbrechen", the empty state with its large symbol and button, and the keys
// that walk and choose.
#pragma once

#include "partners/views/PartnerPickerRowDelegate.h"

#include <QString>

#include <functional>

class LegacySheetSearchField;
class QAbstractItemModel;
class QListView;
class ModernActionButton;
class QHBoxLayout;
class QPushButton;
class QWidget;
class SymbolButton;

namespace PartnerPickerParts {

struct Header
{
    QHBoxLayout* row = nullptr;
    LegacySheetSearchField* search = nullptr;
    SymbolButton* newRecord = nullptr;
    // In the footer row, which the frame places below the list.
    QHBoxLayout* footer = nullptr;
    QPushButton* cancel = nullptr;
};
// Title, a flexible gap, the search field (at most 220 wide) and the plus button; "Abbrechen" in
// the house's secondary style at the end of the footer, as on the catalog's picker, so the header
// keeps its room for the title and the search at the sheet's minimum width.
Header header(const QString& titleKey, const QString& searchPromptKey, const QString& newRecordKey);

// The frameless list of a picker's rows over the model, painted by the rows' delegate; rows are
// clicked, never selected.
QListView* list(QAbstractItemModel* model, PartnerPickerRowDelegate::Detail detail);

struct EmptyState
{
    QWidget* widget = nullptr;
    ModernActionButton* button = nullptr;
};
// Centred: the 48-point symbol, the title, the text and the prominent button with a plus.
EmptyState emptyState(const QString& symbol, const QString& titleKey, const QString& textKey, const QString& buttonKey);

// The picker by keyboard: typing filters; Down moves from the search into the list; Return chooses
// the highlighted row, or from the search field the highlighted or only match; Up on the first row
// goes back to the search. Tab walks search, list, the new-record button and "Abbrechen"; Return
// never reaches the sheet's buttons. `choose` gets the chosen row.
void enableKeyboard(const Header& header, QListView* list, std::function<void(int row)> choose);

} // namespace PartnerPickerParts
