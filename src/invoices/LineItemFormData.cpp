// The editable row of the document editors and the row rules they share.
#include "invoices/LineItemFormData.h"

#include "invoices/LineItemRules.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/ProportionalCentSplit.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/QuoteLineItem.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/Money.h"
#include "tax/TaxRegion.h"
#include "tax/VATChoice.h"
#include "tax/VATRate.h"

#include <algorithm>
#include <cmath>

using LineItemRules::containsRate;

namespace {

// Creates editable rows from blanks, stored lines and catalog items, and holds the VAT, discount
// and margin rules that work on them. The VAT rate and its category belong together: code that
// assigns a replacement rate for a flat rate or a company's rates also clears the category. Rows
// outside the standard type are passed over by the rate and margin rules. Exempt rows, marked with
// this category, keep their rate when rates are derived again.
const QString exemptCategory = QStringLiteral("E");

bool isFlatRateOn(double rate, const AgriculturalFlatRates::Rates& flat)
{
    return AgriculturalFlatRates::isFlatRate(rate, flat.general, flat.beverages, flat.forestry);
}

// A unit price that is a whole number of cents, allowing for binary noise.
bool isWholeCents(double price)
{
    // 12.5 passes, while 12.345 lies about half a cent from its rounded value and fails.
    return std::fabs(price - Money::roundedToCents(price)) < 0.000000001;
}

// The catalog price as the document enters it.
double convertedCatalogPrice(
    const CatalogItem& item, double rowRate, TaxMode taxMode, bool pricesIncludeVat, bool catalogPricesIncludeVat)
{
    const double price = item.unitPrice();
    const bool regular = taxMode == TaxMode::regular;
    if (pricesIncludeVat) {
        // No conversion is needed when the two sides agree: a regular document with gross prices
        // and a gross catalog, or a document outside the regular mode with a net catalog.
        if (regular == catalogPricesIncludeVat)
            return price;
        if (regular) {
            // Adding VAT uses the row's rate, which may already be a flat rate in place of the
            // item's. A net price of 100 at 0.19 becomes 119.00, while 0.0125 is finer than a cent
            // and becomes 0.0149.
            const double gross = price * (1 + rowRate);
            return Money::roundedToDecimals(gross, isWholeCents(price) ? 2 : 4);
        }
        return Money::roundedToDecimals(price / (1 + item.vatRate()), 4);
    }
    // Taking VAT out uses the item's own rate, because that is the one contained in the catalog
    // price. A gross 10 at 0.19 gives 8.4034; four decimals keep the rounding error small when
    // multiplied by the quantity.
    if (catalogPricesIncludeVat)
        return Money::roundedToDecimals(price / (1 + item.vatRate()), 4);
    return price;
}

// The values stored invoice and quote lines share, with the line's id.
template <typename Line> LineItemFormData storedLineRow(const Line& line)
{
    LineItemFormData row;
    // The stored id is kept so that an edited row still finds its line; the copy functions must
    // replace it.
    row.id = line.id();
    row.position = line.position();
    row.name = line.name();
    row.itemDescription = line.itemDescription().value_or(QString());
    row.unit = line.unit();
    row.quantity = line.quantity();
    row.unitPrice = line.unitPrice();
    row.vatRate = line.vatRate();
    row.catalogItemID = line.catalogItemID();
    row.itemType = line.itemType();
    row.discountValue = line.discountValue();
    row.discountIsPercentage = line.discountIsPercentage();
    row.isLaborCost = line.isLaborCost();
    row.purchasePrice = line.purchasePriceValue();
    row.vatCategoryRaw = line.vatCategoryRaw();
    return row;
}

} // namespace

LineItemFormData LineItemFormData::blank(const QString& itemType)
{
    // The position is not set here; whoever appends the row numbers it.
    LineItemFormData row;
    row.id = QUuid::createUuid();
    row.unit = LocalizedStrings::text(QStringLiteral("Stück"));
    row.itemType = itemType;
    return row;
}

std::pair<double, std::optional<QString>> LineItemFormData::newRowVAT(
    TaxMode taxMode, const std::optional<Date>& flatRateDate, const CompanyProfile* company)
{
    // The order of the tests is the precedence: tax mode, flat-rate scheme, company default, and
    // 19 % when no company is known.
    if (taxMode != TaxMode::regular)
        return { 0, std::nullopt };
    if (flatRateDate)
        return { AgriculturalFlatRates::rates(*flatRateDate).general, std::nullopt };
    if (company) {
        const VATChoice choice = company->defaultVAT();
        if (choice.isExempt)
            return { choice.rate, exemptCategory };
        // A zero rate that is not exempt gets its category at once, so a new row does not count in
        // haveUncategorisedZeroRate.
        if (choice.rate == 0)
            return { choice.rate, QStringLiteral("Z") };
        return { choice.rate, std::nullopt };
    }
    return { 0.19, std::nullopt };
}

QList<VATChoice> LineItemFormData::vatChoices(const std::optional<Date>& flatRateDate, const CompanyProfile* company)
{
    if (flatRateDate)
        return AgriculturalFlatRates::vatChoices(*flatRateDate);
    if (company)
        return VATChoice::choices(company->vatRateOptions());
    return VATChoice::choices(TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::interfaceLanguage()));
}

bool LineItemFormData::needExemptionReason(TaxMode taxMode, const QList<LineItemFormData>& rows)
{
    return taxMode == TaxMode::regular && std::any_of(rows.cbegin(), rows.cend(), [](const LineItemFormData& row) {
        return row.isStandard() && row.isExempt();
    });
}

// A rate of 0 alone does not say why no VAT is due. One standard row without a category is enough
// to report it, but only in the regular mode.
bool LineItemFormData::haveUncategorisedZeroRate(TaxMode taxMode, const QList<LineItemFormData>& rows)
{
    return taxMode == TaxMode::regular && std::any_of(rows.cbegin(), rows.cend(), [](const LineItemFormData& row) {
        return row.isStandard() && row.vatRate == 0 && !row.vatCategoryRaw;
    });
}

bool LineItemFormData::isStandard() const
{
    return DocumentLine::isStandard(itemType);
}

bool LineItemFormData::isExempt() const
{
    // A row without a category compares unequal to the constant and so is not exempt.
    return vatCategoryRaw == exemptCategory;
}

bool LineItemFormData::isTaxable() const
{
    return isStandard() && !isExempt();
}

std::optional<LineItemFormData> LineItemFormData::firstRefusing(const QList<LineItemFormData>& rows)
{
    for (const LineItemFormData& row : rows) {
        if (row.holdsRefusedText())
            return row;
    }
    return std::nullopt;
}

std::optional<QString> LineItemFormData::refusedSaveText(
    const QList<LineItemFormData>& rows, const std::optional<QString>& refusedDocumentDiscount)
{
    const std::optional<LineItemFormData> row = firstRefusing(rows);
    // A refused row goes before a refused document discount, so the discount is named only when
    // the rows are in order.
    if (!row && refusedDocumentDiscount)
        return LocalizedStrings::format(QStringLiteral("input.refused.discount %@"), { *refusedDocumentDiscount });
    if (!row)
        return std::nullopt;
    // first() needs a non-empty list, which the row's selection through holdsRefusedText() has to
    // guarantee.
    return LocalizedStrings::format(QStringLiteral("input.refused.position %@ %@"),
        { QString::number(row->position), row->refusedTexts.first() });
}

// Merges freshly stored rows with those held in the editor so that refused input survives a
// reload. Held rows without refused text are dropped in favour of the stored state.
QList<LineItemFormData> LineItemFormData::reloaded(QList<LineItemFormData> stored, const QList<LineItemFormData>& held)
{
    int last = 0;
    for (const LineItemFormData& row : stored)
        last = std::max(last, row.position);
    for (const LineItemFormData& row : held) {
        if (!row.holdsRefusedText())
            continue;
        const auto same = std::find_if(
            stored.begin(), stored.end(), [&row](const LineItemFormData& other) { return other.id == row.id; });
        if (same != stored.end()) {
            // Only the refused texts are carried over; the other values come from the stored row.
            same->refusedTexts = row.refusedTexts;
            continue;
        }
        LineItemFormData kept = row;
        // A held row that is no longer stored goes to the end. With stored positions 1, 2 and 5,
        // the first such row gets 6 and the next 7.
        kept.position = ++last;
        stored.append(kept);
    }
    return stored;
}

std::optional<double> LineItemFormData::cappedDiscount() const
{
    // The negated comparison also turns away a NaN discount, which a test for <= 0 would let
    // through.
    if (!isStandard() || discountIsPercentage || !(discountValue > 0))
        return std::nullopt;
    // Both sides are compared in cents: for 3 at 10.00, a discount of 40 gives 30, and one of
    // 30.004 rounds to 30.00 and gives nothing. A negative line total counts as 0.
    const double base = Money::roundedToCents(std::max(0.0, quantity * unitPrice));
    if (Money::roundedToCents(discountValue) <= base)
        return std::nullopt;
    return base;
}

double LineItemFormData::discountedTotal() const
{
    if (!isStandard())
        return 0;
    const double base = quantity * unitPrice;
    // Without a positive discount the total is returned as it is, so a negative quantity keeps its
    // negative total.
    if (!(discountValue > 0))
        return base;
    // Percentages above 100 act as 100: a base of 100 gives 90 at 10 % and 0 at 150 %.
    if (discountIsPercentage)
        return base * (1 - std::min(1.0, discountValue / 100));
    // A fixed discount cannot take the total below 0, which also means that a negative base with a
    // fixed discount ends at 0.
    const double rest = base - discountValue;
    return rest > 0 ? rest : 0;
}

// A category counts only for an exempt row or a zero rate; one left on a row with a positive rate
// is ignored unless it marks the row exempt.
std::optional<QString> LineItemFormData::zeroRateCategory() const
{
    if (isExempt())
        return exemptCategory;
    if (vatRate == 0)
        return vatCategoryRaw;
    return std::nullopt;
}

QList<AmountLine> LineItemFormData::amountLines(const QList<LineItemFormData>& rows, bool pricesIncludeVat)
{
    QList<AmountLine> lines;
    lines.reserve(rows.size());
    for (const LineItemFormData& row : rows)
        lines.append(AmountLine::fromStoredLine(row.quantity, row.unitPrice, row.vatRate, row.vatCategoryRaw,
            row.discountValue, row.discountIsPercentage, row.itemType, pricesIncludeVat));
    return lines;
}

// Builds the margin lines from the standard rows, after the document discount has been spread over
// them. The amounts must belong to the same rows, because the discount is read from their
// categories.
MarginScheme LineItemFormData::marginScheme(
    const QList<LineItemFormData>& rows, const EInvoiceAmounts& amounts, CompanyCountry country, bool missingPurchaseIsZero)
{
    QList<double> totals;
    QList<std::optional<double>> purchases;
    for (const LineItemFormData& row : rows) {
        if (!row.isStandard())
            continue;
        totals.append(Money::roundedToCents(row.discountedTotal()));
        // The purchase price is per unit, hence the quantity. A missing one stays unknown unless
        // the caller asks for zero, which makes the whole sale price count as margin.
        purchases.append(row.purchasePrice ? std::optional<double>(*row.purchasePrice * row.quantity)
                                           : (missingPurchaseIsZero ? std::optional<double>(0.0) : std::nullopt));
    }
    double discount = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories)
        discount += category.allowance;
    const QList<double> shares = proportionalCentSplit(Money::roundedToCents(discount), totals);
    MarginScheme scheme;
    // totals, purchases and shares run in parallel by index. Totals of 100 and 300 with a discount
    // of 40 take shares of 10 and 30, leaving 90 and 270. value() yields 0 where no share exists.
    for (qsizetype i = 0; i < totals.size(); ++i)
        scheme.lines.append({ totals[i] - shares.value(i), purchases[i] });
    scheme.rate = country.standardVATRate().rate;
    scheme.offsetsLosses = country == CompanyCountry::switzerland;
    return scheme;
}

LineItemFormData LineItemFormData::fromCatalogItem(const CatalogItem& item)
{
    LineItemFormData row;
    // A new id per call keeps two picks of the same catalog item apart; catalogItemID holds the
    // link to the source.
    row.id = QUuid::createUuid();
    row.position = 0;
    row.name = item.name();
    row.itemDescription = item.itemDescription().value_or(QString());
    row.unit = item.unit();
    row.quantity = item.defaultQuantity();
    row.unitPrice = item.unitPrice();
    row.vatRate = item.vatRate();
    row.catalogItemID = item.id();
    row.itemType = item.itemType();
    row.discountValue = 0;
    row.discountIsPercentage = true;
    row.isLaborCost = item.isLaborCost();
    row.vatCategoryRaw = item.vatCategoryRaw();
    return row;
}

LineItemFormData LineItemFormData::fromLineItem(const InvoiceLineItem& line)
{
    return storedLineRow(line);
}

LineItemFormData LineItemFormData::fromLineItem(const QuoteLineItem& line)
{
    LineItemFormData row = storedLineRow(line);
    row.invoicedInvoiceID = line.invoicedInvoiceID();
    row.notOrdered = line.notOrdered();
    return row;
}

LineItemFormData LineItemFormData::copyOf(const InvoiceLineItem& line, int index)
{
    LineItemFormData row = fromLineItem(line);
    row.id = QUuid::createUuid();
    // The index counts from 0 and positions from 1, so the first copied line gets position 1.
    row.position = index + 1;
    return row;
}

LineItemFormData LineItemFormData::copyOf(const QuoteLineItem& line, int index)
{
    // This starts from storedLineRow and not from fromLineItem, so the invoiced link and the
    // not-ordered mark of the source line stay behind.
    LineItemFormData row = storedLineRow(line);
    row.id = QUuid::createUuid();
    row.position = index + 1;
    return row;
}

// A credit row is a copy without the purchase price. It stays labour cost only if the line was
// marked so and the invoice was not paid in cash.
LineItemFormData LineItemFormData::creditOf(const InvoiceLineItem& line, int index, const Invoice& invoice)
{
    LineItemFormData row = copyOf(line, index);
    row.purchasePrice.reset();
    row.isLaborCost = line.isLaborCost() && !InvoicePaymentRules::isPaidInCash(invoice);
    return row;
}

void LineItemFormData::appendCatalogItems(const QList<const CatalogItem*>& items, QList<LineItemFormData>& rows,
    TaxMode taxMode, const std::optional<Date>& flatRateDate, bool pricesIncludeVat, bool catalogPricesIncludeVat)
{
    // Without a flat-rate date the default rates are only a placeholder; the branch that reads
    // them requires the date.
    const AgriculturalFlatRates::Rates flat
        = flatRateDate ? AgriculturalFlatRates::rates(*flatRateDate) : AgriculturalFlatRates::Rates();
    for (const CatalogItem* item : items) {
        LineItemFormData row = fromCatalogItem(*item);
        // The position is taken inside the loop from the growing list, so several items picked
        // together are numbered one after another.
        row.position = LineItemRules::nextPosition(rows);
        if (taxMode != TaxMode::regular) {
            row.vatRate = 0;
        } else if (flatRateDate && row.isTaxable()) {
            if (!isFlatRateOn(row.vatRate, flat))
                row.vatRate = flat.general;
            row.vatCategoryRaw.reset();
        }
        // The price is converted after the rate is settled, since the conversion uses the row's
        // final rate. Kleinunternehmer and margin-scheme documents take the catalog price
        // unchanged.
        if (row.isStandard() && taxMode != TaxMode::kleinunternehmer && !taxMode.isMarginScheme())
            row.unitPrice
                = convertedCatalogPrice(*item, row.vatRate, taxMode, pricesIncludeVat, catalogPricesIncludeVat);
        rows.append(row);
    }
}

QList<double> LineItemFormData::offeredRates(const CompanyProfile* company)
{
    const QList<VATRate> options = company
        ? company->vatRateOptions()
        : TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::interfaceLanguage());
    QList<double> rates;
    rates.reserve(options.size());
    for (const VATRate& option : options)
        rates.append(option.rate);
    return rates;
}

void LineItemFormData::rederiveVATRate(
    const std::optional<FlatRateScheme>& flatRateScheme, const Date& date, const CompanyProfile* company)
{
    // A single row goes through the list version, so both follow the same rules.
    QList<LineItemFormData> rows { *this };
    rederiveVATRates(rows, flatRateScheme, date, company);
    *this = rows.first();
}

// Brings the rates in line after the scheme, date or company has changed. Under the scheme,
// taxable rows move to the general flat rate; without it, only rows whose rate the company does
// not offer are replaced.
void LineItemFormData::rederiveVATRates(QList<LineItemFormData>& rows,
    const std::optional<FlatRateScheme>& flatRateScheme, const Date& date, const CompanyProfile* company)
{
    if (rows.isEmpty())
        return;
    const QList<double> offered = offeredRates(company);
    if (flatRateScheme) {
        const AgriculturalFlatRates::Rates flat = AgriculturalFlatRates::rates(date);
        for (LineItemFormData& row : rows) {
            if (!row.isTaxable())
                continue;
            // A flat rate the company does not offer was chosen for the scheme on purpose.
            if (isFlatRateOn(row.vatRate, flat) && !containsRate(offered, row.vatRate))
                continue;
            row.vatRate = flat.general;
            row.vatCategoryRaw.reset();
        }
        return;
    }
    const CompanyCountry country = CompanyProfile::countryOf(company);
    const double candidate = company ? company->defaultVATRate() : country.standardVATRate().rate;
    // The company's default is used only if it is positive and among the offered rates. A default
    // of 0 therefore falls back to the country's standard rate and does not make taxed rows
    // tax-free.
    const double replacement
        = candidate > 0 && containsRate(offered, candidate) ? candidate : country.standardVATRate().rate;
    for (LineItemFormData& row : rows) {
        if (!row.isTaxable() || containsRate(offered, row.vatRate))
            continue;
        row.vatRate = replacement;
        // The category described the old rate. A zero-rate mark left beside the new positive rate
        // would contradict it.
        row.vatCategoryRaw.reset();
    }
}

// Unlike rederiveVATRates, this keeps a row on a flat rate of the given date even if the company
// offers that rate too. Rates outside that day's set move to the general one.
void LineItemFormData::adjustVATRates(QList<LineItemFormData>& rows, const Date& date)
{
    const AgriculturalFlatRates::Rates flat = AgriculturalFlatRates::rates(date);
    for (LineItemFormData& row : rows) {
        if (!row.isTaxable())
            continue;
        if (!isFlatRateOn(row.vatRate, flat))
            row.vatRate = flat.general;
        row.vatCategoryRaw.reset();
    }
}

size_t qHash(const LineItemFormData& row, size_t seed)
{
    // Fields left out of the hash can only cause collisions, which equality then settles. A field
    // added here must also take part in the comparison, or equal rows could hash differently.
    return qHashMulti(seed, row.id, row.position, row.name, row.quantity, row.unitPrice, row.vatRate, row.itemType,
        row.discountValue, row.vatCategoryRaw.value_or(QString()));
}
