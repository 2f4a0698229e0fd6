// The save of the quote editor: the quote with its rows, client snapshots and totals, written in one
// change of the context and rolled back as a whole when the store refuses it.
#include "quotes/QuoteEditorViewModel.h"

#include "company/CompanyDirectory.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "tax/DocumentTotals.h"

#include <algorithm>
#include <cmath>

namespace {

// Writes only what differs, so that an untouched row stays unchanged in the context.
template <typename Object, typename T, typename Getter, typename Setter>
void assignIfChanged(Object& object, Getter getter, Setter setter, const T& value)
{
    if (!((object.*getter)() == value))
        (object.*setter)(value);
}

template <typename Object, typename Getter, typename Setter>
void assignNumberIfChanged(Object& object, Getter getter, Setter setter, double value)
{
    const double stored = (object.*getter)();
    if (stored != value || std::isnan(stored) || std::isnan(value))
        (object.*setter)(value);
}

std::optional<QString> noneWhenEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString homeCountryCode(const CompanyProfile* profile)
{
    static const QStringList codes { QStringLiteral("DE"), QStringLiteral("AT"), QStringLiteral("CH"),
        QStringLiteral("FR"), QStringLiteral("LU"), QStringLiteral("NL") };
    const QString code = profile ? profile->country().trimmed().toUpper() : QString();
    return codes.contains(code) ? code : QStringLiteral("DE");
}

} // namespace

Error QuoteEditorViewModel::saveError(SaveError kind)
{
    switch (kind) {
    case SaveError::lockedQuote:
        break;
    }
    return Error::rule(LocalizedStrings::text(QStringLiteral("Nach Annahme oder Abrechnung lässt sich das Angebot nicht "
                                                             "mehr bearbeiten. Für Änderungen duplizieren Sie es.")),
        QString::fromLatin1(saveErrorDomain), 1);
}

QHash<QUuid, QuoteLineItem*> QuoteEditorViewModel::existingLineItems(Quote& quote, ObjectContext& context)
{
    QList<QuoteLineItem*> lines = quote.lineItems();
    const Result<QList<QuoteLineItem*>> fetched = context.fetch<QuoteLineItem>(QuoteLineItem::fetchRequest().where(
        Predicate::equal(QStringLiteral("quote"), QVariant::fromValue<ManagedObject*>(&quote))));
    if (fetched) {
        for (QuoteLineItem* line : fetched.value()) {
            if (!lines.contains(line))
                lines.append(line);
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
        [](const QuoteLineItem* a, const QuoteLineItem* b) { return a->position() < b->position(); });
    QHash<QUuid, QuoteLineItem*> byID;
    for (QuoteLineItem* line : lines) {
        if (line->isDeleted())
            continue;
        // A repeated id matches no row: it is kept under a key of its own and goes with the removed
        // rows when the editor knew that id.
        if (byID.contains(line->id()))
            byID.insert(QUuid::createUuid(), line);
        else
            byID.insert(line->id(), line);
    }
    return byID;
}

Result<Quote*> QuoteEditorViewModel::save(CompanyProfile* profile)
{
    if (m_viewContext == nullptr)
        return InvoiceEditorViewModel::saveError(InvoiceEditorViewModel::SaveError::noContext);
    ObjectContext& context = *m_viewContext;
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
    if (client != nullptr) {
        const std::optional<DocumentLanguage> language
            = client->languageCode() ? DocumentLanguage::fromRawValue(*client->languageCode()) : std::nullopt;
        quote->setClientNameSnapshot(client->displayName());
        quote->setClientAddressSnapshot(client->addressLines(homeCountryCode(profile), language));
        quote->setClientVATIDSnapshot(client->vatID());
        quote->setLanguageCodeSnapshot(client->languageCode());
    } else {
        quote->setClientNameSnapshot(QString());
        quote->setClientAddressSnapshot(QString());
        quote->setClientVATIDSnapshot(std::nullopt);
        quote->setLanguageCodeSnapshot(std::nullopt);
    }

    quote->setQuoteDate(m_quoteDate);
    quote->setValidUntilDate(m_validUntilDate);
    quote->setTaxMode(m_taxMode);
    quote->setFlatRateSchemeRaw(
        flatRateApplies() && m_flatRateScheme ? std::optional<QString>(QStringLiteral("de.24")) : std::nullopt);
    quote->setPricesIncludeVat(m_pricesIncludeVat);
    quote->setDiscountValue(m_discountValue);
    quote->setDiscountIsPercentage(m_discountIsPercentage);
    quote->setDiscountLabel(m_discountValue > 0 ? DocumentTotals::storedDiscountLabel(m_discountLabel) : std::nullopt);
    quote->setHeaderNote(noneWhenEmpty(m_headerNote));
    quote->setFooterNote(noneWhenEmpty(m_footerNote));
    quote->setVatExemptionRaw(
        needsExemptionReason() && m_vatExemption ? std::optional<QString>(m_vatExemption->storedValue()) : std::nullopt);
    quote->setUpdatedAt(Date::now());

    // Rows, matched to their stored lines by id.
    QHash<QUuid, QuoteLineItem*> stored = isNew ? QHash<QUuid, QuoteLineItem*> {} : existingLineItems(*quote, context);
    const bool marginMode = m_taxMode.isMarginScheme();
    for (const LineItemFormData& row : m_lineItems) {
        QuoteLineItem* line = stored.take(row.id);
        if (line == nullptr) {
            line = context.insert<QuoteLineItem>();
            line->setId(row.id);
        }
        assignIfChanged(*line, &QuoteLineItem::position, &QuoteLineItem::setPosition, qint32(row.position));
        assignIfChanged(*line, &QuoteLineItem::name, &QuoteLineItem::setName, row.name);
        assignIfChanged(*line, &QuoteLineItem::unit, &QuoteLineItem::setUnit, row.unit);
        assignNumberIfChanged(*line, &QuoteLineItem::quantity, &QuoteLineItem::setQuantity, row.quantity);
        assignNumberIfChanged(*line, &QuoteLineItem::unitPrice, &QuoteLineItem::setUnitPrice, row.unitPrice);
        assignNumberIfChanged(*line, &QuoteLineItem::vatRate, &QuoteLineItem::setVatRate,
            m_taxMode != TaxMode::regular || row.isExempt() ? 0.0 : row.vatRate);
        assignIfChanged(*line, &QuoteLineItem::vatCategoryRaw, &QuoteLineItem::setVatCategoryRaw, row.zeroRateCategory());
        assignIfChanged(
            *line, &QuoteLineItem::itemDescription, &QuoteLineItem::setItemDescription, noneWhenEmpty(row.itemDescription));
        assignIfChanged(*line, &QuoteLineItem::catalogItemID, &QuoteLineItem::setCatalogItemID, row.catalogItemID);
        assignIfChanged(*line, &QuoteLineItem::itemType, &QuoteLineItem::setItemType, row.itemType);
        assignNumberIfChanged(*line, &QuoteLineItem::discountValue, &QuoteLineItem::setDiscountValue, row.discountValue);
        assignIfChanged(
            *line, &QuoteLineItem::discountIsPercentage, &QuoteLineItem::setDiscountIsPercentage, row.discountIsPercentage);
        assignIfChanged(*line, &QuoteLineItem::isLaborCost, &QuoteLineItem::setIsLaborCost, row.isLaborCost);
        assignIfChanged(
            *line, &QuoteLineItem::invoicedInvoiceID, &QuoteLineItem::setInvoicedInvoiceID, row.invoicedInvoiceID);
        assignIfChanged(*line, &QuoteLineItem::notOrdered, &QuoteLineItem::setNotOrdered, row.notOrdered);
        assignIfChanged(*line, &QuoteLineItem::purchasePriceValue, &QuoteLineItem::setPurchasePriceValue,
            marginMode && row.isStandard() ? row.purchasePrice : std::nullopt);
        if (line->quote() != quote)
            line->setQuote(quote);
    }
    // Lines this editor loaded or saved and no longer holds go; a line added elsewhere stays.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (m_knownLineItemIDs.contains(it.value()->id()))
            context.deleteObject(it.value());
    }

    const EInvoiceAmounts computed = amounts();
    quote->setNetTotal(computed.taxBasisTotal());
    quote->setVatTotal(computed.taxTotal());
    quote->setGrossTotal(computed.taxBasisTotal() + computed.taxTotal());

    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        return saved.error();
    }
    setExistingQuote(quote);
    QSet<QUuid> known;
    for (const LineItemFormData& row : m_lineItems)
        known.insert(row.id);
    setKnownLineItemIDs(known);
    return quote;
}
