// The card of the expense editor that shows what recognition read from the receipt: whether the
// values are in the form, a warning when the amounts are doubtful (the card turns orange), one chip
// per value found in field order (a click shows where on the receipt it was read; a value the user
// changed afterwards is struck through), the button that applies the values, and the offer to create
// the recognised seller as supplier. The card keeps no state: the editor rebuilds it from its inputs.
#pragma once

#include "receipts/ReceiptRecognitionDraft.h"
#include "tax/CompanyCountry.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class StyledLabel;

class ReceiptRecognitionCard : public QWidget
{
    Q_OBJECT

public:
    using Field = ReceiptRecognitionDraft::Field;

    struct Inputs
    {
        ReceiptRecognitionDraft draft;
        bool isApplied = false;
        // The expense's company, whose way of writing rates the amounts follow; the interface
        // language's when none is given.
        std::optional<CompanyCountry> country;
        // The supplier that would be created from the seller; none when none is offered.
        std::optional<QString> newSupplierName;
        // The editor's "create the supplier when saving", read and written here.
        std::function<bool()> createsSupplierOnSave;
        std::function<void(bool)> setCreatesSupplierOnSave;
        // The user changed the field's form value after applying; asked only while applied.
        std::function<bool(Field)> isChanged;
        std::function<void(Field)> onShow;
        std::function<void()> onApply;
        std::function<void()> onCreateSupplier;
    };

    explicit ReceiptRecognitionCard(Inputs inputs, QWidget* parent = nullptr);

    // The tint: orange for doubtful amounts, else the accent colour.
    QColor tint() const;
    StyledLabel* statusLabel() const { return m_status; }
    // The chip of a field, none when the field shows none. A chip without evidence ignores clicks
    // (its property "hasEvidence" is false).
    QAbstractButton* chip(Field field) const;
    QAbstractButton* applyButton() const { return m_apply; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Inputs m_inputs;
    StyledLabel* m_status = nullptr;
    QAbstractButton* m_apply = nullptr;
    QHash<int, QAbstractButton*> m_chips;
};
