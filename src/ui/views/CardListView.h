// The list of painted cards every section shows (invoices, quotes, clients, suppliers, catalog,
// expenses, templates, trash): driven by the keyboard as by the mouse.
#pragma once

#include <QListView>
#include <QMargins>
#include <QPointer>

#include <functional>

class LegacySheetSearchField;

// While it holds rows it has a current row, drawn with a ring while the list has the focus. The
// arrows, Page Up/Down, Home and End move it over the cards (rows that are no card, such as section
// titles, are passed over) and keep it in view; Return or Enter opens it as a click opens the row
// under the pointer. A double click opens a row once: its first click does (rowOpened answers
// clicks and keys alone, never QAbstractItemView's activated, which a double click sends as well).
class QAction;
class QMenu;

class CardListView : public QListView
{
    Q_OBJECT

public:
    explicit CardListView(QWidget* parent = nullptr);

    // Which rows are cards the current row may rest on; all of them unless told.
    void setCardRows(std::function<bool(const QModelIndex&)> isCard);
    // Where the card is drawn inside a row's rectangle and its corner radius: the ring goes round it.
    void setCardOutline(const QMargins& margins, double radius);
    // After each new search in `search`, its first hit becomes the current row, once the rows show it.
    void followSearch(LegacySheetSearchField* search);
    // Makes the first card current and shows it: the top of the list.
    void showFirstRow();
    // A right click on a row opens the menu `menuFor` builds for it, closed and gone once used; a
    // row it gives none for has no menu.
    // Shift+F10 and the menu key open it for the current row, below the row's card.
    void setRowMenu(std::function<QMenu*(const QModelIndex&)> menuFor);
    // The row menu's entry that deletes the row (or moves it to the trash): Delete on the current
    // row triggers it, so that the keyboard deletes as the menu does, confirmation included.
    static void markDeletion(QAction* action);
    // Why a row whose menu offers no deletion cannot be deleted, shown when Delete is pressed on it;
    // a general reason unless told.
    void setDeletionRefusal(std::function<QString(const QModelIndex&)> reasonFor);
    // Whether a click on a row opens it (rowOpened); on unless told. A list whose rows open nothing
    // by a click (their own buttons act) turns it off: Return still opens the current row.
    void setOpensOnClick(bool opens) { m_opensOnClick = opens; }
    // A button each card draws (the trash's restore arrow), at `rectFor` of the row's rectangle:
    // Tab goes from the current card onto its button and on out of the list, Shift+Tab back; there
    // the ring goes round the button, and Return or Space presses it (`press`).
    void setRowButton(std::function<QRect(const QRect& row)> rectFor, std::function<void(const QModelIndex&)> press);
    // Whether the keyboard is on the current card's button.
    bool isOnRowButton() const { return m_onRowButton; }
    // Opens the row menu of the current row as the keyboard does; false without a menu for it.
    bool openCurrentRowMenu();
    // Delete on the current row; false without a current row.
    bool deleteCurrentRow();

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // The rows laid out at once; further rows follow in batches of as many between events.
    static constexpr int layoutBatchSize = 2000;

Q_SIGNALS:
    // A row was clicked, or Return or Enter pressed on the current row.
    void rowOpened(const QModelIndex& index);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isCard(int row) const;
    // The nearest card from `row` in `step` direction (+1 or -1), the row itself included.
    QModelIndex cardFrom(int row, int step) const;
    void rowsChanged();

    std::function<bool(const QModelIndex&)> m_isCard;
    std::function<QMenu*(const QModelIndex&)> m_rowMenu;
    std::function<QString(const QModelIndex&)> m_deletionRefusal;
    // The row menu the keyboard opened while it shows: the menu key's context-menu event that
    // follows its key press opens no second one.
    QPointer<QMenu> m_keyboardMenu;
    QMargins m_outlineMargins { 2, 4, 2, 4 };
    double m_outlineRadius = 10;
    // The row that was current before the rows were replaced, kept in place afterwards.
    int m_rowBeforeReset = -1;
    // A search changed and its first hit is still to be made current.
    bool m_firstHitPending = false;
    bool m_opensOnClick = true;
    std::function<QRect(const QRect&)> m_rowButtonRect;
    std::function<void(const QModelIndex&)> m_pressRowButton;
    bool m_onRowButton = false;
};
