// The quote editor's rows as the position list's source.
#include "quotes/views/QuoteEditorLineItems.h"

#include "quotes/QuoteEditorViewModel.h"

#include <QObject>

// Passes the position list's calls on to the quote editor's model, so rows, tax mode and hints are
// read from the model at each call and no copy is kept here. Edits take the same way, and
// observe() closes the loop by running the list's refresh when the model reports a change to a
// field the list depends on. The model is held by reference and must outlive this object.
QuoteEditorLineItems::QuoteEditorLineItems(QuoteEditorViewModel& model)
    : m_model(model)
{ }

const QList<LineItemFormData>& QuoteEditorLineItems::lineItems() const
{
    return m_model.lineItems();
}

void QuoteEditorLineItems::updateLineItem(const LineItemFormData& row)
{
    m_model.updateLineItem(row);
}

void QuoteEditorLineItems::addLineItem()
{
    m_model.addLineItem();
}

void QuoteEditorLineItems::addTextItem()
{
    m_model.addTextItem();
}

void QuoteEditorLineItems::addPageBreak()
{
    m_model.addPageBreak();
}

void QuoteEditorLineItems::moveLineItemUp(qsizetype index)
{
    // Row 0 has no upper neighbour, and an index outside the rows is dropped without a message.
    // With three rows, index 2 moves to target 1.
    if (index > 0 && index < m_model.lineItems().size())
        m_model.moveLineItems({ index }, index - 1);
}

void QuoteEditorLineItems::moveLineItemDown(qsizetype index)
{
    // The target counts positions before the row is taken out, so getting past the lower neighbour
    // needs index + 2: with three rows, index 0 gets target 2 and ends up second. The last row
    // fails the test and stays.
    if (index >= 0 && index + 1 < m_model.lineItems().size())
        m_model.moveLineItems({ index }, index + 2);
}

void QuoteEditorLineItems::removeLineItem(qsizetype index)
{
    if (index >= 0 && index < m_model.lineItems().size())
        m_model.removeLineItems({ index });
}

TaxMode QuoteEditorLineItems::taxMode() const
{
    return m_model.taxMode();
}

bool QuoteEditorLineItems::pricesIncludeVat() const
{
    return m_model.pricesIncludeVat();
}

QList<VATChoice> QuoteEditorLineItems::vatChoices() const
{
    return m_model.vatChoices();
}

bool QuoteEditorLineItems::hasZeroRateLineWithoutCategory() const
{
    return m_model.hasUncategorisedZeroRate();
}

std::optional<Date> QuoteEditorLineItems::flatRateMismatchDate() const
{
    // A date comes back only while at least one row mismatches; it is the quote date that
    // applyFlatRates() adjusts the rows to.
    return m_model.flatRateMismatches().isEmpty() ? std::nullopt : std::optional(m_model.quoteDate());
}

void QuoteEditorLineItems::applyFlatRates()
{
    m_model.adjustFlatRatesToQuoteDate();
}

bool QuoteEditorLineItems::needsExemptionReason() const
{
    return m_model.needsExemptionReason();
}

std::optional<VATExemption> QuoteEditorLineItems::vatExemption() const
{
    return m_model.vatExemption();
}

void QuoteEditorLineItems::setVatExemption(const std::optional<VATExemption>& exemption)
{
    m_model.setVatExemption(exemption);
}

bool QuoteEditorLineItems::isLocked() const
{
    return false;
}

void QuoteEditorLineItems::observe(QObject* receiver, std::function<void()> refresh)
{
    // With the receiver as context, Qt drops the connection when the receiver is destroyed, so
    // refresh is not called after that.
    QObject::connect(&m_model, &QuoteEditorViewModel::changed, receiver,
        [refresh = std::move(refresh)](QuoteEditorViewModel::Field field) {
            using Field = QuoteEditorViewModel::Field;
            switch (field) {
            case Field::lineItems:
            case Field::taxMode:
            case Field::flatRateScheme:
            case Field::pricesIncludeVat:
            case Field::vatExemption:
            case Field::quoteDate:
            case Field::profile:
                refresh();
                break;
            default:
                break;
            }
        });
}
