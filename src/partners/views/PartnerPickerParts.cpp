// The shared frame of the pickers.
#include "partners/views/PartnerPickerParts.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the widgets of a picker and wires up its keyboard. The builders hand back plain structs
// of pointers without a parent widget, so the caller places them in its sheet and ownership passes
// to Qt's widget tree there. enableKeyboard comes last, once the header and the list exist: it
// puts one event filter on both the search field and the list. The two share the list's current
// index as the highlighted row, and Return ends in the caller's callback with a row number.
bool isRecord(const QModelIndex& index)
{
    return index.isValid()
        && PartnerPickerRowDelegate::Kind(index.data(PartnerPickerRowDelegate::KindRole).toInt())
        == PartnerPickerRowDelegate::Kind::record;
}

// Watches the search field and the list of one picker for the keys that walk and choose.
class PickerKeys : public QObject
{
public:
    // The list owns the filter, so it lives as long as the list and nobody has to keep a pointer
    // to it.
    PickerKeys(QLineEdit* search, QListView* list, std::function<void(int)> choose)
        : QObject(list)
        , m_search(search)
        , m_list(list)
        , m_choose(std::move(choose))
    {
        search->installEventFilter(this);
        list->installEventFilter(this);
    }

    // Returning true ends the key press here, so neither the widget nor its parents see it; false
    // lets it run its normal course.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, and so do the arrow keys on macOS,
        // so that one is ignored. Shift, Ctrl, Alt or Meta with a key leave it to the widget.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if (!plain)
            return false;
        if (watched == m_search)
            return searchKey(key->key());
        if (watched == m_list)
            return listKey(key->key());
        return false;
    }

private:
    // Asked anew at each use because the search changes the rows. A list without a model counts as
    // empty, which keeps the lookups behind this number away from a null model.
    int rows() const { return m_list->model() ? m_list->model()->rowCount() : 0; }

    // The one row that is a record when exactly one is shown; -1 otherwise.
    int onlyRecord() const
    {
        // Rows of another kind are passed over: with the clearing row at 0 and one match at 1 the
        // result is 1, while a second match at 2 ends the search with -1.
        int found = -1;
        for (int row = 0; row < rows(); ++row) {
            if (isRecord(m_list->model()->index(row, 0))) {
                if (found >= 0)
                    return -1;
                found = row;
            }
        }
        return found;
    }

    bool searchKey(int key)
    {
        switch (key) {
        case Qt::Key_Down:
            if (rows() > 0) {
                const QModelIndex current = m_list->currentIndex();
                // A row that is still current is kept; otherwise the first row is highlighted
                // whatever its kind, so this may be the clearing row.
                m_list->setCurrentIndex(current.isValid() ? current : m_list->model()->index(0, 0));
                m_list->setFocus(Qt::TabFocusReason);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QModelIndex current = m_list->currentIndex();
            // From the search field only records can be chosen. If the clearing row is current and
            // a single match stands at row 1, Return chooses row 1 and does not clear.
            const int row = isRecord(current) ? current.row() : onlyRecord();
            if (row >= 0 && row < rows())
                m_choose(row);
            // Without a match Return does nothing: it must not reach the sheet's "Abbrechen".
            return true;
        }
        default:
            return false;
        }
    }

    bool listKey(int key)
    {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Unlike in the search field the kind is not checked here, so the clearing row can be
            // chosen too and the callback gets the number of whichever row is current.
            if (const QModelIndex current = m_list->currentIndex(); current.isValid())
                m_choose(current.row());
            return true;
        case Qt::Key_Up:
            // An invalid index has row -1, so this also covers a list without a current row.
            if (m_list->currentIndex().row() <= 0) {
                // Back in the search no row is highlighted, so Return chooses none unseen.
                m_list->setCurrentIndex(QModelIndex());
                m_search->setFocus(Qt::BacktabFocusReason);
                return true;
            }
            // On the lower rows the list view itself moves the highlight up.
            return false;
        default:
            return false;
        }
    }

    QLineEdit* m_search;
    QListView* m_list;
    // Called without a check, so it must not be empty.
    std::function<void(int)> m_choose;
};

} // namespace

namespace PartnerPickerParts {

Header header(const QString& titleKey, const QString& searchPromptKey, const QString& newRecordKey)
{
    Header parts;
    parts.row = new QHBoxLayout;
    parts.row->setContentsMargins(20, 14, 20, 14);
    parts.row->setSpacing(12);
    parts.row->addWidget(new StyledLabel(LocalizedStrings::text(titleKey), {TextStyle::Headline}, DesignTokens::primary()));
    parts.row->addSpacing(12);
    // The stretch can shrink to nothing; the fixed 12 before it still keep the title off the
    // search field.
    parts.row->addStretch(1);
    parts.search = new LegacySheetSearchField(LocalizedStrings::text(searchPromptKey));
    parts.search->setMaximumWidth(220);
    parts.row->addWidget(parts.search);
    parts.newRecord = new SymbolButton(QStringLiteral("plus"), {TextStyle::Title3});
    // The button shows only a symbol, so the tooltip and the accessible name put it into words.
    parts.newRecord->setToolTip(LocalizedStrings::text(newRecordKey));
    parts.newRecord->setAccessibleName(LocalizedStrings::text(newRecordKey));
    parts.row->addWidget(parts.newRecord);
    parts.footer = new QHBoxLayout;
    parts.footer->setContentsMargins(20, 10, 20, 10);
    parts.footer->addStretch(1);
    parts.cancel = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")));
    parts.cancel->setObjectName(QStringLiteral("cancel"));
    parts.cancel->setCursor(Qt::PointingHandCursor);
    parts.cancel->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    parts.footer->addWidget(parts.cancel);
    return parts;
}

QListView* list(QAbstractItemModel* model, PartnerPickerRowDelegate::Detail detail)
{
    auto* view = new QListView;
    view->setFrameShape(QFrame::NoFrame);
    view->setModel(model);
    // A view does not take over its delegate or its model. The delegate therefore gets the view as
    // parent, while the model stays with the caller.
    view->setItemDelegate(new PartnerPickerRowDelegate(detail, view));
    view->setMouseTracking(true);
    // Records with a detail line are taller than the other rows, so each row has to be measured by
    // itself.
    view->setUniformItemSizes(false);
    view->setResizeMode(QListView::Adjust);
    // Without a selection the current index alone marks a row, and the delegate paints it by its
    // focus state.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::StrongFocus);
    return view;
}

EmptyState emptyState(const QString& symbol, const QString& titleKey, const QString& textKey, const QString& buttonKey)
{
    EmptyState parts;
    parts.widget = new QWidget;
    auto* column = new QVBoxLayout(parts.widget);
    column->setSpacing(16);
    column->addStretch(1);
    auto* icon = new SymbolView(symbol, {TextStyle::LargeTitle}, DesignTokens::secondary());
    QFont symbolFont = icon->font();
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(48, TextStyle::Body));
    icon->setFont(symbolFont);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(
        new StyledLabel(LocalizedStrings::text(titleKey), {TextStyle::Headline}, DesignTokens::primary()), 0, Qt::AlignHCenter);
    column->addWidget(new StyledLabel(LocalizedStrings::text(textKey), {TextStyle::Subheadline}, DesignTokens::secondary()),
        0, Qt::AlignHCenter);
    parts.button = new ModernActionButton(buttonKey, QStringLiteral("plus"), ModernActionButton::ActionStyle::Primary);
    column->addWidget(parts.button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return parts;
}

// Call it when the header, the footer and the list already sit in the same window, because the tab
// order can only be set between widgets of one window.
void enableKeyboard(const Header& header, QListView* list, std::function<void(int row)> choose)
{
    QLineEdit* search = header.search->lineEdit();
    new PickerKeys(search, list, std::move(choose));
    // A new search shows other rows: no row of the old one stays highlighted.
    QObject::connect(header.search, &LegacySheetSearchField::textChanged, list,
                     [list] { list->setCurrentIndex(QModelIndex()); });
    header.newRecord->setFocusPolicy(Qt::StrongFocus);
    // In a dialog a push button is an auto-default button unless told otherwise, and Return could
    // then press it.
    header.cancel->setAutoDefault(false);
    // Each call places its second widget right behind its first, so the pairs have to follow the
    // order of the chain.
    QWidget::setTabOrder(search, list);
    QWidget::setTabOrder(list, header.newRecord);
    QWidget::setTabOrder(header.newRecord, header.cancel);
    // The sheet opens with the search field ready for typing.
    search->setFocus(Qt::OtherFocusReason);
}

} // namespace PartnerPickerParts
