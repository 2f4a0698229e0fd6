// The quote editor's model as the source of the shared position list: its rows, row operations
// and the tax questions behind the list's hints.
#pragma once

#include "invoices/editor_views/LineItemListSource.h"

class QuoteEditorViewModel;

class QuoteEditorLineItems : public LineItemListSource
{
public:
    explicit QuoteEditorLineItems(QuoteEditorViewModel& model);

    const QList<LineItemFormData>& lineItems() const override;
    void updateLineItem(const LineItemFormData& row) override;
    void addLineItem() override;
    void addTextItem() override;
    void addPageBreak() override;
    // A move of one row: up before its upper neighbour, down after its lower one.
    void moveLineItemUp(qsizetype index) override;
    void moveLineItemDown(qsizetype index) override;
    void removeLineItem(qsizetype index) override;
    TaxMode taxMode() const override;
    bool pricesIncludeVat() const override;
    QList<VATChoice> vatChoices() const override;
    bool hasZeroRateLineWithoutCategory() const override;
    std::optional<Date> flatRateMismatchDate() const override;
    void applyFlatRates() override;
    bool needsExemptionReason() const override;
    std::optional<VATExemption> vatExemption() const override;
    void setVatExemption(const std::optional<VATExemption>& exemption) override;
    // Quote rows are never locked in the editor: a locked quote is refused at the save.
    bool isLocked() const override;
    void observe(QObject* receiver, std::function<void()> refresh) override;

private:
    QuoteEditorViewModel& m_model;
};
