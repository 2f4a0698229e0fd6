// What the position list of a document editor reads and calls: the rows, the operations of its
// buttons and rows, and the tax questions behind its hints. Each editor hands its model in through
// one, so the invoice and the quote editor share the list.
#pragma once

#include "invoices/LineItemFormData.h"

#include "store/Date.h"
#include "tax/TaxMode.h"
#include "tax/VATChoice.h"
#include "tax/VATExemption.h"

#include <QList>

#include <functional>
#include <optional>

class QObject;

class LineItemListSource
{
public:
    virtual ~LineItemListSource() = default;

    virtual const QList<LineItemFormData>& lineItems() const = 0;
    // Replaces the row with the same id; an unknown id changes nothing.
    virtual void updateLineItem(const LineItemFormData& row) = 0;
    virtual void addLineItem() = 0;
    virtual void addTextItem() = 0;
    virtual void addPageBreak() = 0;
    // Indices of existing rows; nothing happens at either end.
    virtual void moveLineItemUp(qsizetype index) = 0;
    virtual void moveLineItemDown(qsizetype index) = 0;
    virtual void removeLineItem(qsizetype index) = 0;

    virtual TaxMode taxMode() const = 0;
    virtual bool pricesIncludeVat() const = 0;
    virtual QList<VATChoice> vatChoices() const = 0;
    virtual bool hasZeroRateLineWithoutCategory() const = 0;
    // The day whose flat rates the mismatch hint names, while some taxable row holds another rate.
    virtual std::optional<Date> flatRateMismatchDate() const = 0;
    virtual void applyFlatRates() = 0;
    virtual bool needsExemptionReason() const = 0;
    virtual std::optional<VATExemption> vatExemption() const = 0;
    virtual void setVatExemption(const std::optional<VATExemption>& exemption) = 0;
    // Amounts and order are fixed: only names, descriptions and units may change.
    virtual bool isLocked() const = 0;

    // Calls `refresh` after every change the list shows, for as long as `receiver` lives.
    virtual void observe(QObject* receiver, std::function<void()> refresh) = 0;
};
