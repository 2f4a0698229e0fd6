// The edit form that opens below a position's compact line: name, description, unit, quantity,
// price, VAT, discount, purchase price and the labour-cost flag; for a correction only the texts
// and the unit stay editable.
#pragma once

#include "ui/views/FigureLabel.h"

#include "invoices/LineItemFormData.h"
#include "tax/TaxMode.h"
#include "tax/VATChoice.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AddFieldChip;
class QBoxLayout;
class DiscountFieldRow;
class ModernCurrencyField;
class ModernTextArea;
class PurchasePriceRow;
class QLineEdit;
class QVBoxLayout;
class QuantityField;
class StyledLabel;
class ToggleChip;
class UnitMenu;
class VATRateMenu;

class LineItemEditForm : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        TaxMode taxMode = TaxMode::regular;
        bool showsColumns = true;
        QList<VATChoice> vatChoices;
        bool pricesIncludeVat = false;
        bool amountsLocked = false;
        bool offersLaborCost = false;
        QStringList customUnits;
        std::function<void()> onCreateUnit;
    };

    // The discount row opens for a standard line with a discount, the purchase-price row for a line
    // with a purchase price; afterwards only the chips and the remove buttons change that.
    LineItemEditForm(const LineItemFormData& line, Inputs inputs, QWidget* parent = nullptr);

    void setLine(const LineItemFormData& line);
    void setInputs(Inputs inputs);
    // Runs `handled`, then focuses the name field on a later turn of the event loop.
    void takeFocusRequest(const std::function<void()>& handled);
    // Makes a closed form, hidden and out of any layout, as a new one for `line`: the texts without
    // their undo history, the discount and purchase-price rows as a new form opens them, the amounts
    // block built anew, the fields last in the tab order and no focus request pending. Reports no
    // change of the line.
    void reuseFor(const LineItemFormData& line, Inputs inputs);

    // "Einzelpreis (brutto)" or "Einzelpreis (netto)".
    static QString priceLabel(bool pricesIncludeVat);

    bool showsLineDiscount() const { return m_showLineDiscount; }
    bool showsPurchasePrice() const { return m_showPurchasePrice; }
    // Opened by the chips, closed by the rows' remove buttons.
    void openDiscount();
    void removeDiscount();
    void openPurchasePrice();
    void removePurchasePrice();

    QLineEdit* nameField() const { return m_name; }
    ModernTextArea* descriptionField() const { return m_description; }
    // The parts of the amounts block as now shown; null where the block has none.
    QuantityField* quantityField() const { return m_quantity; }
    ModernCurrencyField* priceField() const { return m_price; }
    VATRateMenu* vatMenu() const { return m_vatMenu; }
    UnitMenu* unitMenu() const { return m_unitMenu; }
    StyledLabel* sumLabel() const { return m_sum; }
    StyledLabel* lockMessage() const { return m_lockMessage; }
    DiscountFieldRow* discountRow() const { return m_discount; }
    PurchasePriceRow* purchasePriceRow() const { return m_purchasePrice; }
    AddFieldChip* discountChip() const { return m_discountChip; }
    AddFieldChip* purchasePriceChip() const { return m_purchasePriceChip; }
    ToggleChip* laborCostChip() const { return m_laborCostChip; }

Q_SIGNALS:
    void lineChanged(const LineItemFormData& line);

private:
    // The shape of the amounts block: it is built anew only when this changes, never while typing.
    struct Shape
    {
        bool locked;
        bool showsColumns;
        bool regular;
        bool lockedVATMenu;
        bool pricesIncludeVat;
        bool discountRow;
        bool purchaseRow;
        bool purchaseChip;
        bool laborChip;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const;
    void rebuildAmounts();
    void buildLocked(QVBoxLayout* block);
    void buildEditable(QVBoxLayout* block);
    void refreshValues();
    // The line's sum, or a dash while a box of the line holds no number.
    void showSum();
    // Writes what each box of the line refuses into the line, so that it stays with the line when
    // the form closes or is built anew.
    void recordRefusals();
    // Puts the line's refused texts into boxes just built.
    void restoreRefusals();
    void edit(const std::function<void(LineItemFormData&)>& change);

    LineItemFormData m_line;
    Inputs m_inputs;
    bool m_showLineDiscount;
    bool m_showPurchasePrice;
    std::optional<Shape> m_builtShape;
    bool m_restoring = false;
    // Counts focus requests, so that one taken before the form was reused is dropped.
    quint64 m_focusRequests = 0;
    QBoxLayout* m_texts;
    QLineEdit* m_name;
    ModernTextArea* m_description;
    QWidget* m_amounts = nullptr;
    QuantityField* m_quantity = nullptr;
    ModernCurrencyField* m_price = nullptr;
    VATRateMenu* m_vatMenu = nullptr;
    UnitMenu* m_unitMenu = nullptr;
    FigureLabel* m_sum = nullptr;
    StyledLabel* m_lockedFigures = nullptr;
    StyledLabel* m_lockMessage = nullptr;
    DiscountFieldRow* m_discount = nullptr;
    PurchasePriceRow* m_purchasePrice = nullptr;
    AddFieldChip* m_discountChip = nullptr;
    AddFieldChip* m_purchasePriceChip = nullptr;
    ToggleChip* m_laborCostChip = nullptr;
};

// The edit form of the row that closed last, kept for the next row that opens: a list closes one
// row as it opens another, and making a closed form new costs less than building one.
class LineItemEditFormSpare
{
public:
    LineItemEditFormSpare() = default;
    LineItemEditFormSpare(const LineItemEditFormSpare&) = delete;
    LineItemEditFormSpare& operator=(const LineItemEditFormSpare&) = delete;

    // Keeps a form its row has hidden and taken out of its layout; it stays the row's child until
    // taken, and goes with the row. A form kept before is deleted.
    void keep(LineItemEditForm* form);
    // The kept form made new for `line` in `parent`, or a new form when none is kept.
    LineItemEditForm* take(const LineItemFormData& line, LineItemEditForm::Inputs inputs, QWidget* parent);

private:
    QPointer<LineItemEditForm> m_form;
};
