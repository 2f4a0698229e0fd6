// The form in which the user asks for a deposit invoice on a quote: a percentage (chips 10, 25, 30,
// 50 or typed) or a fixed gross amount, the live split over the VAT rates, the deposits made
// before and a warning, which does not block, when the deposits exceed the quote's or the order's
// total. It writes nothing: the presenter makes the invoice from the allocation handed over.
#pragma once

#include "quotes/QuoteDepositAllocation.h"
#include "ui/views/EditorSheet.h"

#include <functional>
#include <memory>
#include <optional>

class Invoice;
class ObjectContext;
class QAbstractButton;
class QLineEdit;
class Quote;

class DepositInvoiceSheet : public EditorSheet
{
    Q_OBJECT

public:
    DepositInvoiceSheet(ObjectContext& context, Quote& quote,
        std::function<void(const QuoteDepositAllocation&)> onCreate, QWidget* parent = nullptr);
    ~DepositInvoiceSheet() override;

    bool entersPercent() const;
    void setEntersPercent(bool percent);
    // None while the text is no percentage: letters, a negative or too large number, nothing.
    std::optional<double> percentValue() const;
    QString percentText() const;
    // As typed; the text is read whole or not at all.
    void setPercentText(const QString& text);
    void selectPreset(double preset);
    void setAmountValue(double amount);

    QuoteDepositAllocation::Mode mode() const;
    std::optional<QuoteDepositAllocation> allocation() const;
    // The live, not cancelled deposit invoices of the quote, drafts included.
    QList<Invoice*> earlierDeposits() const;
    // The order total while lines are not ordered, else the quote's total.
    double referenceTotal() const;
    bool exceedsReferenceTotal() const;
    // The warning shown while the deposits exceed the reference total; empty otherwise.
    QString warningText() const;
    // The texts of the preview rows, top to bottom ("Anteil zu 19 % MwSt.", "Netto", …).
    QStringList previewLabels() const;

    void create();
    // The way of entry, the percentage or the amount differ from those the sheet opened with.
    bool hasChanges() const override;
    QAbstractButton* createButton() const;
    QLineEdit* percentField() const;
    // The chip of a preset, highlighted while the percentage equals it.
    QAbstractButton* presetChip(double preset) const;

private:
    // The earlier deposits with their gross, the reference total and whether, with the current
    // allocation, the deposits exceed it.
    struct Standing
    {
        QList<Invoice*> earlier;
        double earlierGross = 0;
        double reference = 0;
        bool exceeds = false;
    };
    Standing standing(const std::optional<QuoteDepositAllocation>& current) const;
    QString warningText(const Standing& standing) const;
    void build();
    void refresh();

    struct State;
    std::unique_ptr<State> d;
};
