// The save of the quote editor: the quote with its rows, client snapshots and totals, written in one
// change of the context and rolled back as a whole when the store refuses it.
#include "quotes/QuoteEditorViewModel.h"

#include "company/CompanyDirectory.h"
#include "invoices/DocumentSaveWrites.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/StoredRecordWatch.h"
#include "tax/DocumentTotals.h"

Error QuoteEditorViewModel::saveError(SaveError kind)
{
    switch (kind) {
    case SaveError::lockedQuote:
        break;
    case SaveError::deletedElsewhere:
        return Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.quote")),
            QString::fromLatin1(saveErrorDomain), 2);
    }
    return Error::rule(LocalizedStrings::text(QStringLiteral("quote.locked.note")),
        QString::fromLatin1(saveErrorDomain), 1);
}

QHash<QUuid, QuoteLineItem*> QuoteEditorViewModel::existingLineItems(Quote& quote, ObjectContext& context)
{
    return DocumentSaveWrites::storedLineItemsByID(quote, quote.lineItems(), QStringLiteral("quote"), context);
}

Result<Quote*> QuoteEditorViewModel::save(CompanyProfile* profile)
{
    if (m_viewContext == nullptr)
        return InvoiceEditorViewModel::saveError(InvoiceEditorViewModel::SaveError::noContext);
    ObjectContext& context = *m_viewContext;
    // A box of a position holds a text it refuses: nothing of the quote is written.
    if (const std::optional<QString> refused = LineItemFormData::refusedSaveText(m_lineItems, m_discountRefusedText))
        return Error::rule(*refused, QString::fromLatin1(saveErrorDomain));
    // Writing into a quote deleted elsewhere would write nothing; the input waits for the user's word.
    if (m_existingQuote != nullptr && m_storedRecord->isDeletedElsewhere())
        return saveError(SaveError::deletedElsewhere);
    if (m_existingQuote != nullptr && m_existingQuote->isLocked(context))
        return saveError(SaveError::lockedQuote);

    const ChangeSnapshot snapshot = context.changeSnapshot();
    const bool isNew = m_existingQuote == nullptr;
    Quote* quote = isNew ? context.insert<Quote>() : m_existingQuote;
    if (isNew) {
        std::optional<QUuid> companyID;
        if (m_selectedClient != nullptr)
            companyID = m_selectedClient->companyID();
        else if (profile != nullptr)
            companyID = CompanyDirectory::scope(*profile).companyID();
        quote->setCompanyID(companyID);
    }

    Client* client = m_selectedClient;
    quote->setClient(client);
    DocumentSaveWrites::writeClientSnapshots(*quote, client, InvoiceEditorViewModel::homeCountryCode(profile));

    quote->setQuoteDate(m_quoteDate);
    quote->setValidUntilDate(m_validUntilDate);
    quote->setTaxMode(m_taxMode);
    quote->setFlatRateSchemeRaw(
        flatRateApplies() && m_flatRateScheme ? std::optional<QString>(QStringLiteral("de.24")) : std::nullopt);
    quote->setPricesIncludeVat(m_pricesIncludeVat);
    quote->setDiscountValue(m_discountValue);
    quote->setDiscountIsPercentage(m_discountIsPercentage);
    quote->setDiscountLabel(m_discountValue > 0 ? DocumentTotals::storedDiscountLabel(m_discountLabel) : std::nullopt);
    quote->setHeaderNote(DocumentSaveWrites::noneWhenEmpty(m_headerNote));
    quote->setFooterNote(DocumentSaveWrites::noneWhenEmpty(m_footerNote));
    quote->setVatExemptionRaw(
        needsExemptionReason() && m_vatExemption ? std::optional<QString>(m_vatExemption->storedValue()) : std::nullopt);
    quote->setUpdatedAt(Date::now());

    // Rows, matched to their stored lines by id.
    QHash<QUuid, QuoteLineItem*> stored = isNew ? QHash<QUuid, QuoteLineItem*> {} : existingLineItems(*quote, context);
    for (const LineItemFormData& row : m_lineItems) {
        QuoteLineItem* line = stored.take(row.id);
        if (line == nullptr) {
            line = context.insert<QuoteLineItem>();
            line->setId(row.id);
        }
        DocumentSaveWrites::writeLineItem(*line, row, row.quantity, m_taxMode);
        // What became of the row after the quote: the invoice it went into, or left out of the order.
        DocumentSaveWrites::assignIfChanged(
            *line, &QuoteLineItem::invoicedInvoiceID, &QuoteLineItem::setInvoicedInvoiceID, row.invoicedInvoiceID);
        DocumentSaveWrites::assignIfChanged(
            *line, &QuoteLineItem::notOrdered, &QuoteLineItem::setNotOrdered, row.notOrdered);
        if (line->quote() != quote)
            line->setQuote(quote);
    }
    DocumentSaveWrites::deleteDroppedLineItems(stored, m_knownLineItemIDs, context);

    const EInvoiceAmounts computed = amounts();
    quote->setNetTotal(computed.taxBasisTotal());
    quote->setVatTotal(computed.taxTotal());
    quote->setGrossTotal(computed.taxBasisTotal() + computed.taxTotal());

    const StoredRecordWatch::OwnSave own(*m_storedRecord);
    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        return saved.error();
    }
    setExistingQuote(quote);
    // Saved over whatever another window changed: from here on the quote is as this editor left it.
    m_storedRecord->watch(quote);
    QSet<QUuid> known;
    for (const LineItemFormData& row : m_lineItems)
        known.insert(row.id);
    setKnownLineItemIDs(known);
    return quote;
}
