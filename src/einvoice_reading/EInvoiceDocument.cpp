// The derived VAT breakdown, the VAT totals by currency, calendar days, the kind and the summary line.
#include "einvoice_reading/EInvoiceDocument.h"

#include "einvoice_reading/CodeLists.h"

#include <QHash>

#include <limits>

namespace {

// Category and rate of a derived row; rates compare by value (19 == 19.00).
struct BreakdownKey
{
    // An absent category is a group of its own, distinct from an empty one.
    std::optional<QString> category;
    Decimal rate;
    bool operator==(const BreakdownKey& other) const { return category == other.category && rate == other.rate; }
};

std::size_t qHash(const BreakdownKey& key, std::size_t seed = 0)
{
    // Has to agree with operator==: the rate's hash ignores the scale, so 19 and 19.00 find the
    // same entry.
    return (key.category ? ::qHash(*key.category, seed) : seed) ^ key.rate.hash();
}

} // namespace

QString EInvoiceDocument::syntaxLabel(Syntax syntax)
{
    return syntax == Syntax::cii ? QStringLiteral("UN/CEFACT CII") : QStringLiteral("OASIS UBL");
}

std::optional<EInvoiceDocument::Syntax> EInvoiceDocument::syntaxFromLabel(const QString& label)
{
    // Compared exactly, so these texts must stay the same as those syntaxLabel returns.
    if (label == QLatin1String("UN/CEFACT CII"))
        return Syntax::cii;
    if (label == QLatin1String("OASIS UBL"))
        return Syntax::ubl;
    return std::nullopt;
}

QList<EInvoiceDocument::VATBreakdownEntry> EInvoiceDocument::effectiveVATBreakdown() const
{
    // Rows the invoice states itself take precedence; derived ones are used when it has none.
    return vatBreakdown.isEmpty() ? derivedVATBreakdown() : vatBreakdown;
}

bool EInvoiceDocument::hasDerivedVATBreakdown() const
{
    return vatBreakdown.isEmpty() && !derivedVATBreakdown().isEmpty();
}

QList<EInvoiceDocument::VATBreakdownEntry> EInvoiceDocument::derivedVATBreakdown() const
{
    // Lines with neither total, quantity nor net price are passed over, so they do not block the
    // derivation below.
    QList<const Line*> taken;
    for (const Line& line : lines) {
        if (line.lineTotal || line.quantity || line.price.netPrice)
            taken.append(&line);
    }
    if (taken.isEmpty())
        return {};
    // QHash has no fixed order, so the list keeps the groups in order of first appearance.
    QList<BreakdownKey> keys;
    QHash<BreakdownKey, Decimal> sums;
    const auto add = [&](const BreakdownKey& key, const Decimal& value) {
        auto it = sums.find(key);
        if (it == sums.end()) {
            keys.append(key);
            it = sums.insert(key, Decimal());
        }
        *it += value;
    };
    Decimal linesSum;
    for (const Line* line : taken) {
        // One line without total or rate ends the whole derivation, since a partial breakdown
        // would give wrong sums.
        if (!line->lineTotal || !line->vat.rate)
            return {};
        add({ line->vat.categoryCode, *line->vat.rate }, *line->lineTotal);
        linesSum += *line->lineTotal;
    }
    // A ZUGFeRD 1 credit note writes its lines negative and its allowances and charges without sign.
    const bool signRule = profile.kind() == EInvoiceProfile::Kind::zugferd1;
    // With lines summing to -100 and an allowance of 10, the value becomes -10 and is then
    // subtracted, giving a basis of -90.
    const bool negative = signRule && linesSum.isNegative();
    for (const QList<AllowanceCharge>* list : { &allowances, &charges }) {
        for (const AllowanceCharge& entry : *list) {
            if (!entry.amount || !entry.vatRate)
                return {};
            Decimal value = *entry.amount;
            if (signRule)
                value = negative ? -value.abs() : value.abs();
            // The entry's own isCharge flag sets the direction, not the list it came from.
            add({ entry.vatCategory, *entry.vatRate }, entry.isCharge ? value : -value);
        }
    }
    QList<VATBreakdownEntry> rows;
    for (const BreakdownKey& key : keys) {
        VATBreakdownEntry row;
        row.basisAmount = sums.value(key);
        // Tax is rounded once per group, not per line: two lines of 0.13 at 19 percent give 0.26
        // and 0.0494, so 0.05, where rounding each line would give 0.04. The quotient is present
        // because the divisor is 100.
        row.taxAmount = roundedToCents(*(*row.basisAmount * key.rate).dividedBy(Decimal(100)));
        row.categoryCode = key.category;
        row.rate = key.rate;
        row.taxTypeCode = QStringLiteral("VAT");
        rows.append(row);
    }
    return rows;
}

void EInvoiceDocument::Totals::applyVATTotals(
    const QList<std::pair<Amount, Text>>& amounts, const Text& documentCurrency, const Text& taxCurrency)
{
    // An amount counts as being in the document currency if it names that currency or none, or if
    // the document names none.
    QList<const std::pair<Amount, Text>*> matching;
    for (const auto& entry : amounts) {
        if (!entry.second || !documentCurrency || entry.second == documentCurrency)
            matching.append(&entry);
    }
    if (!matching.isEmpty()) {
        vatTotal = matching.first()->first;
        vatTotalCurrency = matching.first()->second;
    }
    if (documentCurrency) {
        for (const auto& entry : amounts) {
            if (!entry.second || entry.second == documentCurrency)
                continue;
            // With EUR as document currency, 19 EUR and 80 PLN fill the two totals. A lone PLN
            // amount becomes the main total unless PLN is the tax currency; then the main total
            // stays untouched.
            if (!matching.isEmpty() || entry.second == taxCurrency) {
                vatTotalInTaxCurrency = entry.first;
            } else {
                vatTotal = entry.first;
                vatTotalCurrency = entry.second;
            }
            // The first amount in another currency settles the matter; later ones are not looked
            // at.
            return;
        }
    }
    // Reached when no amount names a different currency: a second matching one is then taken as
    // the total in tax currency.
    if (matching.size() >= 2)
        vatTotalInTaxCurrency = matching.at(1)->first;
}

QString EInvoiceDocument::documentKindText() const
{
    const QString fallback = isCreditNoteSyntax ? QStringLiteral("Gutschrift") : QStringLiteral("Rechnung");
    if (!typeCode)
        return fallback;
    if (const std::optional<QString> name = CodeLists::documentTypeName(*typeCode))
        return *name;
    // An unknown code is shown in an invoice, but a credit note falls back to its general name.
    return isCreditNoteSyntax ? fallback : QStringLiteral("Belegart ") + *typeCode;
}

QString EInvoiceDocument::formatSummary() const
{
    const QString label = syntax == Syntax::cii ? QStringLiteral("CII")
        : isCreditNoteSyntax                    ? QStringLiteral("UBL CreditNote")
                                                : QStringLiteral("UBL");
    // An unknown profile is still named if the document carries a customizationID.
    if (profile.kind() == EInvoiceProfile::Kind::unknown && !customizationID)
        return label;
    return profile.displayName() + QStringLiteral(" \u00B7 ") + label;
}

EInvoiceDocument::Day EInvoiceDocument::calendarDate(
    std::optional<qint64> year, std::optional<qint64> month, std::optional<qint64> day)
{
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    // The year is checked before the cast, which could otherwise turn a huge value into a
    // plausible one.
    if (*year < std::numeric_limits<int>::min() || *year > std::numeric_limits<int>::max())
        return std::nullopt;
    // QDate is the proleptic Gregorian calendar without a zone: the day as written, wherever the
    // machine stands. It refuses the days a month does not have instead of rolling them over.
    const QDate date(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
    // A date such as 30 February passes the range checks above and is stopped here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

EInvoiceDocument::Text EInvoiceDocument::compactIdentifier(const Text& text)
{
    if (!text)
        return std::nullopt;
    QString compact;
    compact.reserve(text->size());
    for (const QChar c : *text) {
        if (!c.isSpace())
            compact.append(c);
    }
    // "DE 12 34" becomes "DE1234", and a text of blanks alone counts as absent.
    if (compact.isEmpty())
        return std::nullopt;
    return compact;
}
