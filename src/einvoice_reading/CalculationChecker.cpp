// The sum rules BR-CO-10 to BR-CO-17 and the system's own checks of a received e-invoice.
#include "einvoice_reading/CalculationChecker.h"

#include "einvoice_reading/CodeLists.h"
#include "einvoice_reading/Formatters.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

using Amount = std::optional<Decimal>;
using Severity = CheckResult::Severity;

// Reads an absent amount as zero. Callers use it for amounts a sum can do without, such as a
// prepaid amount; where absence must stop a check, they test the optional themselves first.
Decimal orZero(const Amount& value)
{
    return value.value_or(Decimal(0));
}

// The bound is inclusive: with a tolerance of 0.01, 100.00 against 100.01 agrees and against
// 100.02 does not. With a tolerance of zero this is plain equality.
bool agrees(const Decimal& computed, const Decimal& stated, const Decimal& tolerance)
{
    return (computed - stated).abs() <= tolerance;
}

// Every check of a rounded figure (BR-CO-17, the taxable amount per category, quantity × price of a
// line) accepts, as the official rules do, a stated amount less than one unit of the invoice's
// currency away: an invoice in a currency used without cents, such as HUF, rounds to whole units.
bool agreesWithinOneUnit(const Decimal& computed, const Decimal& stated)
{
    // The bound is strict, unlike the one in agrees(): for a computed 19.00 a stated 19.99 or
    // 18.01 passes, while 20.00 or 18.00 does not.
    return (computed - stated).abs() < Decimal(1);
}

// An XRechnung of the extension may count payments by third parties into the amount due.
bool isXRechnungExtension(const EInvoiceDocument& document)
{
    // The ID is matched by substring, ignoring case, so whatever stands before or after the marker
    // does not matter. A document without the ID is not taken as an extension.
    return document.customizationID
        && document.customizationID->contains(u"kosit:extension:xrechnung", Qt::CaseInsensitive);
}

// The sign s of the legacy alternatives: -1 when the line sum is negative, +1 otherwise.
Decimal legacyAdjusted(const Decimal& lines, const Decimal& allowances, const Decimal& charges)
{
    // Callers pass allowances and charges as magnitudes. With allowances 10 and charges 5, lines
    // of 100 give 95 and lines of -100 give -95, so both adjustments shrink or grow the total in
    // its own direction.
    return lines.isNegative() ? lines + allowances - charges : lines - allowances + charges;
}

// Gathers the results of the checks that work on the document totals and the VAT breakdown. Each
// method appends to the shared list or leaves it alone when its inputs are missing, so the order
// of calls sets the order of results and has no other effect.
class Checks
{
public:
    // The sum rules are exact by default; a ZUGFeRD 1 document gets the tolerance of one cent. The
    // document is held by reference and must outlive this object.
    explicit Checks(const EInvoiceDocument& document)
        : m_document(document)
        , m_isZUGFeRD1(document.profile.kind() == EInvoiceProfile::Kind::zugferd1)
        , m_sumTolerance(m_isZUGFeRD1 ? CalculationChecker::tolerance() : Decimal(0))
    { }

    QString amountText(const Amount& value) const { return Formatters::amount(value, m_document.currencyCode); }

    // The fixed texts of one rule. The pointers are kept as given, not copied, which suits the
    // string literals passed here; sumRule() turns them into QString when it builds the result.
    struct SumRule
    {
        const char* rule;
        const char* failureTitle;
        const char* successTitle;
        const char* formula;
        CheckResult::Topic topic;
    };

    // Appends exactly one result, passed or warning. The callers decide beforehand whether the
    // rule applies at all, since a call from here on always yields a verdict.
    void sumRule(
        const SumRule& rule, const Decimal& computed, const Decimal& stated, const QList<Decimal>& alternatives = {})
    {
        bool agreement = agrees(computed, stated, m_sumTolerance);
        // Alternatives count for ZUGFeRD 1 alone and are tried after the main formula has failed.
        // For other profiles they are ignored, so callers may pass them without looking at the
        // profile.
        if (!agreement && m_isZUGFeRD1) {
            agreement = std::any_of(alternatives.cbegin(), alternatives.cend(),
                [&](const Decimal& alternative) { return agrees(alternative, stated, m_sumTolerance); });
        }
        CheckResult result;
        result.rule = QString::fromLatin1(rule.rule);
        result.topic = rule.topic;
        // The expected value remains that of the main formula, even where an alternative made the
        // rule pass. A passed result can therefore carry an expected value that differs from the
        // actual one.
        result.expected = computed;
        result.actual = stated;
        if (agreement) {
            result.severity = Severity::passed;
            // The titles and formulas hold umlauts and signs such as Σ, so they are decoded as
            // UTF-8; the rule identifiers are plain ASCII, for which Latin-1 is enough.
            result.title = QString::fromUtf8(rule.successTitle);
        } else {
            result.severity = Severity::warning;
            result.title = QString::fromUtf8(rule.failureTitle);
            result.detail = QString::fromUtf8(rule.formula) + QStringLiteral(": erwartet ") + amountText(computed)
                + QStringLiteral(", angegeben ") + amountText(stated) + QStringLiteral(".");
        }
        results.append(std::move(result));
    }

    void lineTotal()
    {
        // Lines carrying neither total, quantity nor net price are left out here, so a purely
        // descriptive line does not stop the check.
        const QList<const EInvoiceDocument::Line*> priced = CalculationChecker::pricedLines(m_document);
        const auto& stated = m_document.totals.lineTotal;
        if (priced.isEmpty() || !stated)
            return;
        Decimal sum;
        for (const EInvoiceDocument::Line* line : priced) {
            // One priced line without a total ends the check with no result: a partial sum would
            // report a difference that comes from the gap and not from the arithmetic.
            if (!line->lineTotal)
                return;
            sum += *line->lineTotal;
        }
        sumRule({ "BR-CO-10", "Positionssummen ergeben nicht die Zwischensumme",
                    "Positionssummen ergeben die Zwischensumme", "\u03A3 Positionen (BT-131) = Zwischensumme (BT-106)",
                    CheckResult::LineTotal {} },
            sum, *stated);
    }

    // Serves both BR-CO-11 and BR-CO-12; the caller supplies entries, stated total and texts.
    // Without entries there is no result, even if a total is stated.
    void allowanceOrChargeTotal(
        const QList<EInvoiceDocument::AllowanceCharge>& entries, const Amount& stated, const SumRule& rule)
    {
        if (entries.isEmpty())
            return;
        Decimal sum;
        Decimal magnitudes;
        for (const EInvoiceDocument::AllowanceCharge& entry : entries) {
            // An entry without an amount adds nothing but does not end the check, in contrast to a
            // line without a total in lineTotal().
            if (entry.amount) {
                sum += *entry.amount;
                magnitudes += entry.amount->abs();
            }
        }
        // An absent total is compared as zero, so entries summing to 5.00 without a stated total
        // give a warning. The alternatives cover documents that state signs differently: entries
        // of 10 and -4 sum to 6, while 14 and -14 are also accepted for ZUGFeRD 1.
        sumRule(rule, sum, orZero(stated), { magnitudes, -magnitudes });
    }

    void netTotal()
    {
        const auto& totals = m_document.totals;
        if (!totals.lineTotal || !totals.netTotal)
            return;
        // The line total and the net total must be present, while absent allowances and charges
        // count as zero: 100 - 10 + 5 = 95.
        const Decimal computed = *totals.lineTotal - orZero(totals.allowanceTotal) + orZero(totals.chargeTotal);
        // Magnitudes are used so that the sign written on the totals does not matter. With lines
        // of 100 and an allowance total of -10 the main formula gives 110, the legacy one 90.
        const Decimal legacy
            = legacyAdjusted(*totals.lineTotal, orZero(totals.allowanceTotal).abs(), orZero(totals.chargeTotal).abs());
        sumRule({ "BR-CO-13", "Nettosumme stimmt rechnerisch nicht", "Nettosumme rechnerisch korrekt",
                    "Zwischensumme \u2212 Nachlässe + Zuschläge = Netto (BT-109)", CheckResult::NetTotal {} },
            computed, *totals.netTotal, { legacy });
    }

    void vatTotal()
    {
        const auto& totals = m_document.totals;
        if (m_document.vatBreakdown.isEmpty())
            return;
        // A VAT total in another currency cannot be compared with the breakdown, so the rule is
        // skipped. A total without a currency of its own is taken to be in the invoice currency.
        if (totals.vatTotalCurrency && totals.vatTotalCurrency != m_document.currencyCode)
            return;
        Decimal sum;
        for (const EInvoiceDocument::VATBreakdownEntry& entry : m_document.vatBreakdown)
            sum += orZero(entry.taxAmount);
        // An absent VAT total counts as zero here, so a breakdown whose tax amounts sum to zero
        // passes without one, and any other sum gives a warning.
        sumRule({ "BR-CO-14", "Umsatzsteuer falsch summiert", "Umsatzsteuer korrekt summiert",
                    "\u03A3 USt je Kategorie (BT-117) = USt gesamt (BT-110)", CheckResult::VATTotal {} },
            sum, orZero(totals.vatTotal));
    }

    void grossTotal()
    {
        const auto& totals = m_document.totals;
        // Net and gross total are both needed. The VAT total is not, and counts as zero when
        // absent, so that net must then equal gross.
        if (!totals.netTotal || !totals.grossTotal)
            return;
        sumRule({ "BR-CO-15", "Bruttosumme stimmt rechnerisch nicht", "Bruttosumme rechnerisch korrekt",
                    "Netto + USt = Brutto (BT-112)", CheckResult::GrossTotal {} },
            *totals.netTotal + orZero(totals.vatTotal), *totals.grossTotal);
    }

    void amountDue()
    {
        const auto& totals = m_document.totals;
        if (!totals.grossTotal || !totals.due)
            return;
        // ZUGFeRD 1.0 credit notes state a negative gross total against a positive amount due.
        if (m_isZUGFeRD1 && totals.grossTotal->isNegative())
            return;
        // Prepaid amounts lower the amount due and the rounding amount is added with its own sign:
        // 119.00 - 19.00 + 0.00 = 100.00.
        Decimal computed = *totals.grossTotal - orZero(totals.prepaid) + orZero(totals.roundingAmount);
        // This flag also selects the formula shown in the detail text, so the text names payments
        // by third parties only when they were really added to the computed amount.
        const bool thirdParties = isXRechnungExtension(m_document) && !totals.thirdPartyPayments.isEmpty();
        if (thirdParties) {
            for (const Decimal& payment : totals.thirdPartyPayments)
                computed += payment;
        }
        sumRule({ "BR-CO-16", "Fälliger Betrag stimmt rechnerisch nicht", "Fälliger Betrag rechnerisch korrekt",
                    thirdParties ? "Brutto \u2212 bereits gezahlt + Rundung + Zahlungen Dritter = fällig (BT-115)"
                                 : "Brutto \u2212 bereits gezahlt + Rundung = fällig (BT-115)",
                    CheckResult::AmountDue {} },
            computed, *totals.due);
    }

    void vatAmounts()
    {
        const QList<EInvoiceDocument::VATBreakdownEntry>& breakdown = m_document.vatBreakdown;
        // With a single entry a number would say nothing, so titles and topics carry one from two
        // entries on.
        const bool numbered = breakdown.size() >= 2;
        for (qsizetype i = 0; i < breakdown.size(); ++i) {
            const EInvoiceDocument::VATBreakdownEntry& entry = breakdown.at(i);
            // An incomplete entry is skipped alone and the others are still checked. It keeps its
            // place in the count: if the first of two is skipped, the second still appears as
            // category 2.
            if (!entry.basisAmount || !entry.taxAmount || !entry.rate)
                continue;
            // As the official rule reckons: the amounts without sign, the product rounded to cents
            // half up, and any stated amount less than one unit away accepted; a zero rate wants a
            // tax amount that rounds to zero.
            const Decimal computed = (entry.basisAmount->abs() * *entry.rate)
                                         .dividedBy(Decimal(100))
                                         .value_or(Decimal(0))
                                         .rounded(2, Decimal::Rounding::halfAwayFromZero);
            // The rate itself is rounded to a whole number to decide whether it is zero: 0.4 takes
            // the zero branch, 0.5 does not. In that branch a tax amount of 0.49 passes and 0.50
            // fails. Otherwise a basis of 200.00 at 19 gives 38.00, and a stated 38.99 still
            // passes.
            const bool agreement = entry.rate->rounded(0, Decimal::Rounding::halfAwayFromZero).isZero()
                ? entry.taxAmount->rounded(0, Decimal::Rounding::halfAwayFromZero).isZero()
                : agreesWithinOneUnit(computed.abs(), entry.taxAmount->abs());
            const QString suffix = numbered ? QStringLiteral(" (Kategorie %1)").arg(i + 1) : QString();
            CheckResult result;
            result.rule = QStringLiteral("BR-CO-17");
            result.topic
                = CheckResult::VATAmount { numbered ? std::optional<int>(static_cast<int>(i + 1)) : std::nullopt,
                      *entry.basisAmount, *entry.rate };
            // The comparison ran without signs, so the sign of the basis is put back for display:
            // a basis of -200.00 at 19 reports -38.00 as expected.
            result.expected = entry.basisAmount->isNegative() ? -computed : computed;
            result.actual = *entry.taxAmount;
            if (agreement) {
                result.severity = Severity::passed;
                result.title = QStringLiteral("USt-Betrag passt zum Steuersatz") + suffix;
            } else {
                result.severity = Severity::warning;
                result.title = QStringLiteral("USt-Betrag passt nicht zum Steuersatz") + suffix;
                result.detail = amountText(*entry.basisAmount) + QStringLiteral(" \u00D7 ")
                    + Formatters::number(*entry.rate, 0, 2) + QStringLiteral(" %: erwartet ") + amountText(*result.expected)
                    + QStringLiteral(", angegeben ") + amountText(*entry.taxAmount) + QStringLiteral(".");
            }
            results.append(std::move(result));
        }
    }

    // Public because check() moves the list out once the last method has run; the object is not
    // used for further checks after that.
    QList<CheckResult> results;

private:
    const EInvoiceDocument& m_document;
    // Must stay declared before m_sumTolerance: members are initialised in order of declaration,
    // and the tolerance is chosen by reading this flag.
    bool m_isZUGFeRD1;
    Decimal m_sumTolerance;
};

// Inside the scope of VAT unless every VAT category the document names is "O" (not subject to VAT);
// a document that names none is taken as inside.
bool isInsideVATScope(const EInvoiceDocument& document)
{
    // Tells a document whose categories are all "O" from one that names no category. Both pass
    // through the loops without an early return, and the final return needs the difference.
    bool named = false;
    // A missing category returns true, so it does not end the search, but leaves the flag alone.
    // The comparison ignores case and surrounding spaces, so " o " counts as "O".
    const auto outside = [&named](const std::optional<QString>& category) {
        if (!category)
            return true;
        named = true;
        return category->trimmed().compare(u"O", Qt::CaseInsensitive) == 0;
    };
    for (const EInvoiceDocument::VATBreakdownEntry& entry : document.vatBreakdown) {
        if (!outside(entry.categoryCode))
            return true;
    }
    for (const EInvoiceDocument::Line& line : document.lines) {
        if (!outside(line.vat.categoryCode))
            return true;
    }
    // Covers the allowances and charges of the document itself; those of single lines are not
    // looked at here.
    for (const QList<EInvoiceDocument::AllowanceCharge>* list : { &document.allowances, &document.charges }) {
        for (const EInvoiceDocument::AllowanceCharge& entry : *list) {
            if (!outside(entry.vatCategory))
                return true;
        }
    }
    // Reached when no other category than "O" was found. If at least one was named the document is
    // outside the scope, otherwise inside.
    return !named;
}

// The entries keep their signs, and one without an amount adds zero. An empty list gives zero, so
// lines without allowances or charges need no special case.
Decimal sumOfAmounts(const QList<EInvoiceDocument::AllowanceCharge>& entries)
{
    Decimal sum;
    for (const EInvoiceDocument::AllowanceCharge& entry : entries)
        sum += orZero(entry.amount);
    return sum;
}

QString totalFieldLabel(CheckResult::TotalField field)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a field is added. The return after it serves values outside the enumeration.
    switch (field) {
    case CheckResult::TotalField::lineTotal:
        return QStringLiteral("Summe der Positionen (BT-106)");
    case CheckResult::TotalField::netTotal:
        return QStringLiteral("Nettosumme (BT-109)");
    case CheckResult::TotalField::grossTotal:
        return QStringLiteral("Bruttosumme (BT-112)");
    case CheckResult::TotalField::amountDue:
        return QStringLiteral("fälliger Betrag (BT-115)");
    case CheckResult::TotalField::vatBreakdown:
        return QStringLiteral("Umsatzsteuer-Aufschlüsselung (BG-23)");
    }
    return {};
}

QString coreFieldLabel(CheckResult::CoreField field)
{
    switch (field) {
    case CheckResult::CoreField::number:
        return QStringLiteral("Rechnungsnummer (BT-1)");
    case CheckResult::CoreField::issueDate:
        return QStringLiteral("Rechnungsdatum (BT-2)");
    case CheckResult::CoreField::currency:
        return QStringLiteral("Währung (BT-5)");
    case CheckResult::CoreField::sellerName:
        return QStringLiteral("Verkäufername (BT-27)");
    case CheckResult::CoreField::buyerName:
        return QStringLiteral("Käufername (BT-44)");
    }
    return {};
}

// Sort key for check(): a lower rank comes first, so warnings lead, then infos, then passed
// checks.
int severityRank(Severity severity)
{
    switch (severity) {
    case Severity::warning:
        return 0;
    case Severity::info:
        return 1;
    case Severity::passed:
        return 2;
    }
    return 2;
}

} // namespace

const Decimal& CalculationChecker::tolerance()
{
    // Parsed once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers. Parsing from text gives the decimal value without passing through a
    // binary floating-point number.
    static const Decimal value = Decimal::parse(QStringLiteral("0.01")).value();
    return value;
}

QList<const EInvoiceDocument::Line*> CalculationChecker::pricedLines(const EInvoiceDocument& document)
{
    QList<const EInvoiceDocument::Line*> lines;
    for (const EInvoiceDocument::Line& line : document.lines) {
        // One of the three values is enough, so a line with a quantity but no total is kept. That
        // matters to callers which give up when a priced line lacks its total.
        if (line.lineTotal || line.quantity || line.price.netPrice)
            lines.append(&line);
    }
    return lines;
}

QList<CheckResult> CalculationChecker::check(const EInvoiceDocument& document)
{
    // The Checks object lives only within this call, and the document reference it holds is valid
    // throughout.
    Checks checks(document);
    checks.lineTotal();
    checks.allowanceOrChargeTotal(document.allowances, document.totals.allowanceTotal,
        { "BR-CO-11", "Nachlässe falsch summiert", "Nachlässe korrekt summiert",
            "\u03A3 Nachlässe (BT-92) = Nachlasssumme (BT-107)", CheckResult::AllowanceTotal {} });
    checks.allowanceOrChargeTotal(document.charges, document.totals.chargeTotal,
        { "BR-CO-12", "Zuschläge falsch summiert", "Zuschläge korrekt summiert",
            "\u03A3 Zuschläge (BT-99) = Zuschlagssumme (BT-108)", CheckResult::ChargeTotal {} });
    checks.netTotal();
    checks.vatTotal();
    checks.grossTotal();
    checks.amountDue();
    checks.vatAmounts();
    QList<CheckResult> results = std::move(checks.results);
    results.append(checkVATCategoryBases(document));
    results.append(checkLineAmounts(document));
    results.append(checkMissingTotals(document));
    results.append(checkCoreData(document));
    // The sort is stable, so results of equal severity keep the order in which the checks ran;
    // within the warnings, for instance, the sum rules still precede the core data.
    std::stable_sort(results.begin(), results.end(),
        [](const CheckResult& a, const CheckResult& b) { return severityRank(a.severity) < severityRank(b.severity); });
    return results;
}

QList<CheckResult> CalculationChecker::checkVATCategoryBases(const EInvoiceDocument& document)
{
    // The pointers refer to elements of the document's own list, so the document must not change
    // while they are in use.
    const QList<const EInvoiceDocument::Line*> priced = pricedLines(document);
    if (document.vatBreakdown.isEmpty() || priced.isEmpty())
        return {};
    for (const EInvoiceDocument::Line* line : priced) {
        // One priced line without total or rate ends the whole check: its amount could belong to
        // any entry, so no computed basis would be reliable.
        if (!line->lineTotal || !line->vat.rate)
            return {};
    }
    // A stated total without its entries cannot be split over the categories.
    const auto& totals = document.totals;
    if (totals.allowanceTotal && !totals.allowanceTotal->isZero() && document.allowances.isEmpty())
        return {};
    if (totals.chargeTotal && !totals.chargeTotal->isZero() && document.charges.isEmpty())
        return {};

    const bool isZUGFeRD1 = document.profile.kind() == EInvoiceProfile::Kind::zugferd1;
    // The sums per rate and category are gathered once, so that a document with many lines and
    // many breakdown entries costs their sum, not their product. An entry counts what has its
    // category and what has none; an entry without category counts everything at its rate.
    struct Sums
    {
        // Both sums are needed: the signed one for the main formula, the one of magnitudes for the
        // legacy alternative. Amounts of 10 and -4 give 6 and 14.
        Decimal amounts;
        Decimal magnitudes;
        void add(const Decimal& value)
        {
            amounts += value;
            magnitudes += value.abs();
        }
    };
    struct ByRate
    {
        Sums all;
        Sums uncategorised;
        QHash<QString, Sums> byCategory;
        void add(const std::optional<QString>& category, const Decimal& value)
        {
            // Each value is counted twice on purpose, once in the total of the rate and once under
            // its category or among those without one. matching() then needs no loop over the
            // categories.
            all.add(value);
            (category ? byCategory[*category] : uncategorised).add(value);
        }
        Sums matching(const std::optional<QString>& category) const
        {
            if (!category)
                return all;
            // Take 100 under "S", 50 under "E" and 20 without category, all at one rate: an entry
            // "S" gets 120, an entry "E" gets 70, and an entry without category gets 170. The
            // amount without category thus counts in both named entries.
            Sums sums = uncategorised;
            const Sums own = byCategory.value(*category);
            sums.amounts += own.amounts;
            sums.magnitudes += own.magnitudes;
            return sums;
        }
    };
    QHash<Decimal, ByRate> lineSums;
    QHash<Decimal, ByRate> allowanceSums;
    QHash<Decimal, ByRate> chargeSums;
    for (const EInvoiceDocument::Line* line : priced)
        lineSums[*line->vat.rate].add(line->vat.categoryCode, *line->lineTotal);
    // An allowance or charge without a rate is filed under rate zero, whereas a priced line
    // without one has already ended the check above.
    for (const EInvoiceDocument::AllowanceCharge& allowance : document.allowances)
        allowanceSums[orZero(allowance.vatRate)].add(allowance.vatCategory, orZero(allowance.amount));
    for (const EInvoiceDocument::AllowanceCharge& charge : document.charges)
        chargeSums[orZero(charge.vatRate)].add(charge.vatCategory, orZero(charge.amount));

    QList<CheckResult> results;
    for (const EInvoiceDocument::VATBreakdownEntry& entry : document.vatBreakdown) {
        if (!entry.basisAmount || !entry.rate)
            continue;
        // value() gives an empty set of sums for an unknown rate and inserts nothing. An entry
        // whose rate occurs on no line, allowance or charge is therefore compared against zero,
        // not skipped.
        const Decimal lines = lineSums.value(*entry.rate).matching(entry.categoryCode).amounts;
        const Sums allowanceSum = allowanceSums.value(*entry.rate).matching(entry.categoryCode);
        const Sums chargeSum = chargeSums.value(*entry.rate).matching(entry.categoryCode);
        // With lines of 200, allowances of 20 and charges of 5 at this rate and category, the
        // expected basis is 185, and stated values above 184 and below 186 pass.
        const Decimal computed = lines - allowanceSum.amounts + chargeSum.amounts;
        bool agreement = agreesWithinOneUnit(computed, *entry.basisAmount);
        if (!agreement && isZUGFeRD1) {
            agreement = agreesWithinOneUnit(
                legacyAdjusted(lines, allowanceSum.magnitudes, chargeSum.magnitudes), *entry.basisAmount);
        }

        // Rate and category tell the results of several entries apart in their titles. The
        // category part is dropped when the entry names none.
        const QString label = QStringLiteral("(")
            + (entry.categoryCode ? CodeLists::vatCategoryName(*entry.categoryCode) + QStringLiteral(", ") : QString())
            + Formatters::percent(entry.rate) + QStringLiteral(")");
        CheckResult result;
        result.topic = CheckResult::CategoryBasis { entry.categoryCode, *entry.rate };
        result.expected = computed;
        result.actual = *entry.basisAmount;
        if (agreement) {
            result.severity = Severity::passed;
            result.title = QStringLiteral("Steuerbasis stimmig ") + label;
        } else {
            result.severity = Severity::warning;
            result.title = QStringLiteral("Steuerbasis nicht stimmig ") + label;
            result.detail = QStringLiteral("Positionen und Nachlässe dieser Kategorie ergeben ")
                + Formatters::amount(computed, document.currencyCode) + QStringLiteral(", angegeben sind ")
                + Formatters::amount(entry.basisAmount, document.currencyCode) + QStringLiteral(".");
        }
        results.append(std::move(result));
    }
    return results;
}

QList<CheckResult> CalculationChecker::checkLineAmounts(const EInvoiceDocument& document)
{
    // Separates "nothing could be compared" from "everything agreed": both leave the list of
    // mismatches empty, but only the second may report a passed check.
    bool anyChecked = false;
    QList<CheckResult::LineMismatch> mismatches;
    QStringList texts;
    for (qsizetype i = 0; i < document.lines.size(); ++i) {
        const EInvoiceDocument::Line& line = document.lines.at(i);
        // The price applies to this many units, one if nothing is stated. A stated zero would make
        // the division impossible, so such a line is skipped.
        const Decimal baseQuantity = line.price.baseQuantity.value_or(Decimal(1));
        if (!line.quantity || !line.price.netPrice || !line.lineTotal || baseQuantity.isZero())
            continue;
        anyChecked = true;
        // The product is rounded before the line's own allowances and charges are applied. For
        // example, 10 units at 25.00 per 100 give 2.50; an allowance of 0.50 brings the expected
        // total to 2.00.
        const Decimal computed = (*line.quantity * *line.price.netPrice)
                                     .dividedBy(baseQuantity)
                                     .value_or(Decimal(0))
                                     .rounded(2, Decimal::Rounding::halfEven)
            - sumOfAmounts(line.allowances) + sumOfAmounts(line.charges);
        if (agreesWithinOneUnit(computed, *line.lineTotal))
            continue;
        // Falls back to the position in the list, counted from one. Skipped lines count too, so
        // the number matches the line's place in the document.
        const QString label = line.lineID ? *line.lineID : QString::number(i + 1);
        mismatches.append({ label, computed, *line.lineTotal });
        texts.append(QStringLiteral("Position ") + label + QStringLiteral(": erwartet ")
            + Formatters::amount(computed, document.currencyCode) + QStringLiteral(", angegeben ")
            + Formatters::amount(line.lineTotal, document.currencyCode));
    }
    if (!anyChecked)
        return {};
    // All lines share one result, however many deviate: the detail holds one text row per
    // mismatch, and the topic carries the same mismatches as values.
    CheckResult result;
    if (mismatches.isEmpty()) {
        result.severity = Severity::passed;
        result.title = QStringLiteral("Positionsbeträge passen zu Menge \u00D7 Preis");
    } else {
        result.severity = Severity::warning;
        result.title = QStringLiteral("Positionsbeträge weichen von Menge \u00D7 Preis ab");
        result.detail = texts.join(u'\n');
    }
    result.topic = CheckResult::LineAmounts { mismatches };
    return { result };
}

QList<CheckResult> CalculationChecker::checkMissingTotals(const EInvoiceDocument& document)
{
    const EInvoiceProfile& profile = document.profile;
    // The MINIMUM profile is excused from the line total and the VAT breakdown, but must still
    // state net total, gross total and amount due.
    const bool isMinimum = profile.kind() == EInvoiceProfile::Kind::facturX && profile.payload() == u"MINIMUM";
    const bool isZUGFeRD1 = profile.kind() == EInvoiceProfile::Kind::zugferd1;
    const auto& totals = document.totals;
    QList<CheckResult::TotalField> missing;
    if (!totals.lineTotal && !isMinimum)
        missing.append(CheckResult::TotalField::lineTotal);
    if (!totals.netTotal)
        missing.append(CheckResult::TotalField::netTotal);
    if (!totals.grossTotal)
        missing.append(CheckResult::TotalField::grossTotal);
    // A ZUGFeRD 1 document may lack the amount due without a warning; the other totals are still
    // expected of it.
    if (!totals.due && !isZUGFeRD1)
        missing.append(CheckResult::TotalField::amountDue);
    // An empty breakdown is reported only if derivedVATBreakdown() yields nothing either.
    if (!isMinimum && document.vatBreakdown.isEmpty() && document.derivedVATBreakdown().isEmpty())
        missing.append(CheckResult::TotalField::vatBreakdown);
    // Complete totals produce no passed result, unlike the core data, so callers cannot expect an
    // entry of this kind in each list.
    if (missing.isEmpty())
        return {};
    QStringList labels;
    // std::as_const keeps the range loop from detaching the Qt list, which a loop over a non-const
    // shared list may do.
    for (CheckResult::TotalField field : std::as_const(missing))
        labels.append(totalFieldLabel(field));
    CheckResult result;
    result.severity = Severity::warning;
    result.title = QStringLiteral("Summenangaben fehlen");
    result.detail = QStringLiteral("Nicht enthalten oder nicht lesbar: ") + labels.join(QStringLiteral(", "))
        + QStringLiteral(". Die Rechenprüfung ist deshalb unvollständig.");
    result.topic = CheckResult::TotalsMissing { missing };
    return { result };
}

QList<CheckResult> CalculationChecker::checkCoreData(const EInvoiceDocument& document)
{
    QList<CheckResult::CoreField> missing;
    if (!document.number)
        missing.append(CheckResult::CoreField::number);
    if (!document.issueDate)
        missing.append(CheckResult::CoreField::issueDate);
    if (!document.currencyCode)
        missing.append(CheckResult::CoreField::currency);
    if (!document.seller.name)
        missing.append(CheckResult::CoreField::sellerName);
    if (!document.buyer.name)
        missing.append(CheckResult::CoreField::buyerName);

    QList<CheckResult> results;
    CheckResult core;
    // This result is produced in either case; its topic holds an empty list when nothing is
    // missing.
    core.topic = CheckResult::CoreData { missing };
    if (missing.isEmpty()) {
        core.severity = Severity::passed;
        core.title = QStringLiteral("Kernangaben vollständig (Nummer, Datum, Währung, Parteien)");
    } else {
        QStringList labels;
        for (CheckResult::CoreField field : std::as_const(missing))
            labels.append(coreFieldLabel(field));
        core.severity = Severity::warning;
        core.title = QStringLiteral("Pflichtangaben fehlen");
        core.detail = labels.join(QStringLiteral(", "));
    }
    results.append(std::move(core));

    // Outside the scope of VAT (category O only) the seller states no tax identifier.
    if (!document.seller.vatID && !document.seller.taxRegistrationID && isInsideVATScope(document)) {
        // A warning in its own right, separate from the core data, so a document can have complete
        // core data and still receive it. Either identifier is enough to avoid it.
        CheckResult seller;
        seller.severity = Severity::warning;
        seller.title = QStringLiteral("Verkäufer ohne Steuerangabe");
        seller.detail
            = QStringLiteral("Weder USt-IdNr. (BT-31) noch Steuernummer (BT-32) vorhanden \u2013 nach § 14 UStG "
                             "ist eine davon Pflicht.");
        seller.topic = CheckResult::SellerTaxIdentifier {};
        results.append(std::move(seller));
    }
    // Either a due date or a terms text is enough. An absent amount due counts as zero, so the
    // notice needs a stated amount above zero; paid invoices and negative amounts get none.
    if (!document.dueDate && !document.paymentTermsText && orZero(document.totals.due) > Decimal(0)) {
        CheckResult terms;
        terms.severity = Severity::info;
        terms.rule = QStringLiteral("BR-CO-25");
        terms.title = QStringLiteral("Kein Zahlungsziel angegeben");
        terms.detail = QStringLiteral(
            "Bei offenem Betrag sollten Fälligkeitsdatum (BT-9) oder Zahlungsbedingungen (BT-20) enthalten sein.");
        terms.topic = CheckResult::PaymentTerms {};
        results.append(std::move(terms));
    }
    // Without a CustomizationID there is nothing to show, so an unknown profile alone gives no
    // notice.
    if (document.profile.kind() == EInvoiceProfile::Kind::unknown && document.customizationID) {
        CheckResult unknown;
        unknown.severity = Severity::info;
        unknown.title = QStringLiteral("Unbekannte Spezifikation");
        unknown.detail = QStringLiteral("CustomizationID: ") + *document.customizationID;
        unknown.topic = CheckResult::UnknownSpecification { *document.customizationID };
        results.append(std::move(unknown));
    }
    return results;
}
