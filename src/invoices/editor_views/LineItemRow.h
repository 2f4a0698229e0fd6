// One ordinary position in the position list of a document editor: the compact line (move arrows,
// name, details or columns, delete button) and, while it is the row being edited, its edit form.
// The invoice, quote and recurring-invoice editors all use it; every change leaves as lineChanged.
#pragma once

#include "invoices/LineItemFormData.h"
#include "invoices/editor_views/PositionRowParts.h"
#include "tax/TaxMode.h"
#include "tax/VATChoice.h"

#include <QWidget>

#include <functional>
#include <optional>

class ItemMoveButtons;
class LineItemEditForm;
class LineItemEditFormSpare;
class StyledLabel;

class LineItemRow : public QWidget
{
    Q_OBJECT

public:
    // What the list decides for the row.
    struct Inputs
    {
        int number = 0;
        TaxMode taxMode = TaxMode::regular;
        bool isEditing = false;
        bool showsColumns = true;
        PositionRowMoves moves;
        QList<VATChoice> vatChoices;
        bool pricesIncludeVat = false;
        // A correction: quantity, price and rate are fixed and the line cannot be deleted.
        bool amountsLocked = false;
        bool offersLaborCost = false;
        bool requestsFocus = false;
        std::function<void()> onFocusRequestHandled;
        QStringList customUnits;
        std::function<void()> onCreateUnit;
        std::function<void()> onTap;
        std::function<void()> onDelete;
        // Where the row leaves its edit form when it closes and takes one when it opens; none: the
        // row builds its form and deletes it.
        LineItemEditFormSpare* spareForm = nullptr;
    };

    // Column widths shared with the list's header.
    static constexpr int quantityColumnWidth = 60;
    static constexpr int amountColumnWidth = 100;

    LineItemRow(const LineItemFormData& line, Inputs inputs, QWidget* parent = nullptr);

    const QUuid& lineID() const { return m_line.id; }
    const LineItemFormData& line() const { return m_line; }
    const Inputs& inputs() const { return m_inputs; }
    // Both keep what the user is typing: fields with the focus are not rewritten.
    void setLine(const LineItemFormData& line);
    void setInputs(Inputs inputs);
    // Only the row's place in the list changed: the number an unnamed line shows and whether the
    // row may move; nothing else is worked out again.
    void setPlace(int number, bool canMoveUp, bool canMoveDown);

    // The name, or "Position n" for an empty one (a name of blanks is shown as it is).
    static QString displayName(const LineItemFormData& line, int number);
    // "−10 %", "−12,5 %", "−5,00 €"; none for a line that is not standard or has no discount.
    static std::optional<QString> discountBadge(const LineItemFormData& line);
    // Regular taxation and the category "E".
    static bool isExemptLine(const LineItemFormData& line, TaxMode taxMode);
    // The quantity in German notation and the unit worded for it: "2 Stunden", "12,5 Stunden".
    static QString quantityText(const LineItemFormData& line);

    // The compact line's parts, for tests and the picture of the screen.
    StyledLabel* nameLabel() const { return m_name; }
    StyledLabel* descriptionLabel() const { return m_description; }
    StyledLabel* badgeLabel() const { return m_badges; }
    StyledLabel* quantityCell() const { return m_quantity; }
    StyledLabel* priceCell() const { return m_price; }
    StyledLabel* totalCell() const { return m_total; }
    ItemMoveButtons* moveButtons() const { return m_moves; }
    QWidget* deleteSlot() const { return m_delete; }
    // The edit form while the row is being edited.
    LineItemEditForm* editForm() const { return m_form; }

Q_SIGNALS:
    void lineChanged(const LineItemFormData& line);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateCompactLine();
    void updateEditing();
    void lineEdited(const LineItemFormData& line);

    LineItemFormData m_line;
    Inputs m_inputs;
    QWidget* m_compact;
    ItemMoveButtons* m_moves;
    StyledLabel* m_name;
    StyledLabel* m_description;
    StyledLabel* m_badges;
    StyledLabel* m_quantity;
    StyledLabel* m_price;
    StyledLabel* m_total;
    QWidget* m_delete = nullptr;
    LineItemEditForm* m_form = nullptr;
};
