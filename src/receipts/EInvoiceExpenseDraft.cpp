// The expense values of a received e-invoice.
#include "receipts/EInvoiceExpenseDraft.h"

#include "receipts/EInvoicePresentation.h"
#include "receipts/SupplierMatcher.h"

#include "model/CompanyProfile.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>

// The checks run from the most specific to the general, and the first hit decides: an invoice with
// both "AE" and "K" gives reverse charge. A seller charging VAT in "AT" to a company in "DE" gives
// foreign VAT; if either country is unknown, the result is standard.
ExpenseTaxTreatment EInvoiceExpenseDraft::suggestedTaxTreatment(const std::optional<QString>& companyCountry) const
{
    if (taxCategories.contains(QStringLiteral("AE")))
        return ExpenseTaxTreatment::reverseCharge;
    if (taxCategories.contains(QStringLiteral("K")))
        return ExpenseTaxTreatment::intraCommunity;
    // The tax type has to be checked as well as the amount, because vatLinesOf books another tax's
    // amount in vatCents too. Without the check, such a levy would count as VAT charged abroad.
    const bool bearsVAT = std::any_of(vatLines.cbegin(), vatLines.cend(),
        [](const DraftVATLine& line) { return line.isValueAddedTax() && line.vatCents != 0; });
    const QString company = companyCountry.value_or(QString()).toUpper();
    if (bearsVAT && sellerTaxCountryCode && !company.isEmpty() && sellerTaxCountryCode->toUpper() != company)
        return ExpenseTaxTreatment::foreignVAT;
    return ExpenseTaxTreatment::standard;
}

std::optional<QString> vatCountryCode(const std::optional<QString>& vatID, const std::optional<QString>& fallback)
{
    if (const std::optional<QString> normalized = SupplierMatcher::normalizedVATID(vatID)) {
        const QString prefix = normalized->left(2);
        const auto isLetter = [](QChar c) { return c.isLetter(); };
        // Something that does not begin with two letters, such as a bare number, names no country
        // and leaves the decision to the fallback.
        if (prefix.size() == 2 && isLetter(prefix.at(0)) && isLetter(prefix.at(1))) {
            // Greek VAT IDs begin with "EL" and Northern Irish ones with "XI", while addresses use
            // the ISO codes. The mapping lets the result be compared with a company's country
            // code.
            if (prefix == QLatin1String("EL"))
                return QStringLiteral("GR");
            if (prefix == QLatin1String("XI"))
                return QStringLiteral("GB");
            return prefix;
        }
    }
    const QString trimmed = fallback.value_or(QString()).trimmed().toUpper();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// ---- Building the draft ---------------------------------------------------------------------------

namespace {

using Doc = EInvoiceDocument;

// Turns blank text into an absent value, so that the value_or chains in make move on to their next
// source instead of stopping at a field of spaces.
std::optional<QString> trimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString value = text->trimmed();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

std::optional<QString> upperTrimmed(const std::optional<QString>& text)
{
    const std::optional<QString> value = trimmed(text);
    return value ? std::optional<QString>(value->toUpper()) : std::nullopt;
}

// For rates and for guessing a rate, where a double is precise enough. Amounts that are booked go
// through centsOf and stay exact.
double toDouble(const std::optional<Decimal>& amount)
{
    return amount ? amount->toString().toDouble() : 0.0;
}

// An amount of the invoice in whole cents, halves away from zero; 0 when absent.
qint64 centsOf(const std::optional<Decimal>& amount)
{
    if (!amount)
        return 0;
    // Goes through text to avoid binary fractions: 12.345 is rounded to "12.35", and without the
    // point reads as 1235. This depends on the rounded value being printed with both decimals.
    QString digits = amount->rounded(2, Decimal::Rounding::halfAwayFromZero).toString();
    digits.remove(QLatin1Char('.'));
    return digits.toLongLong();
}

double roundedHalfAway(double value, int decimals)
{
    return Money::roundedToDecimals(value, decimals);
}

// A missing or blank type counts as VAT, which agrees with DraftVATLine::isValueAddedTax on a line
// whose taxType is unset.
bool isOtherTax(const Doc::VATBreakdownEntry& entry)
{
    const std::optional<QString> type = upperTrimmed(entry.taxTypeCode);
    return type && *type != QLatin1String("VAT");
}

} // namespace

const QStringList& EInvoiceExpenseDraft::creditNoteTypeCodes()
{
    static const QStringList codes { QStringLiteral("81"), QStringLiteral("83"), QStringLiteral("261"),
        QStringLiteral("262"), QStringLiteral("296"), QStringLiteral("308"), QStringLiteral("381"),
        QStringLiteral("396"), QStringLiteral("420"), QStringLiteral("458"), QStringLiteral("532") };
    return codes;
}

// The order matters, since on small amounts several rates can lie within the tolerance of
// inferredRate and the first one wins: net 1.00 with VAT 0.08 gives 0.07, not 0.081.
const QList<double>& EInvoiceExpenseDraft::knownVATRates()
{
    static const QList<double> rates { 0.19, 0.07, 0.20, 0.10, 0.13, 0.081, 0.026, 0.038, 0.055, 0.021, 0.085, 0,
        0.049, 0.16, 0.05 };
    return rates;
}

// Net 100 with VAT 8.10 passes over 0.19 to 0.13 and stops at 0.081. Net 1000 with VAT 123 fits no
// known rate, so the quotient 0.123 is returned.
double EInvoiceExpenseDraft::inferredRate(double net, double vat)
{
    if (net == 0)
        return 0;
    // The floor of 0.02 applies up to a net of 40; above that the tolerance grows with the amount,
    // to 0.50 at a net of 1000. The absolute value keeps it positive for the negative amounts of a
    // credit note.
    const double tolerance = std::max(0.02, 0.0005 * std::abs(net));
    for (const double rate : knownVATRates()) {
        if (std::abs(Money::roundedToCents(net * rate) - vat) <= tolerance)
            return rate;
    }
    return roundedHalfAway(vat / net, 4);
}

// Works in three steps: one line per breakdown entry, then a possible exempt line for net that
// bears only another tax, and the totals as a last resort when there is still no line. With
// neither a breakdown nor a net or gross total the list stays empty.
std::pair<QList<DraftVATLine>, bool> EInvoiceExpenseDraft::vatLinesOf(const EInvoiceDocument& document)
{
    const QList<Doc::VATBreakdownEntry> entries = document.effectiveVATBreakdown();
    bool derived = document.hasDerivedVATBreakdown();
    const std::optional<Decimal>& netTotal = document.totals.netTotal;
    const std::optional<Decimal>& vatTotal = document.totals.vatTotal;
    const std::optional<Decimal>& grossTotal = document.totals.grossTotal;

    QList<DraftVATLine> lines;
    for (const Doc::VATBreakdownEntry& entry : entries) {
        DraftVATLine line;
        // The invoice states percent and the draft a fraction. Rounding after the division removes
        // binary noise, so 8.1 becomes the same double as 0.081 elsewhere.
        line.rate = roundedHalfAway(toDouble(entry.rate) / 100, 4);
        line.category = upperTrimmed(entry.categoryCode);
        line.vatCents = centsOf(entry.taxAmount);
        // Another tax usually lies on goods that a VAT entry already covers, so its basis is not
        // taken as net here; adding it would count that net twice.
        if (isOtherTax(entry))
            line.taxType = trimmed(entry.taxTypeCode);
        else
            line.netCents = centsOf(entry.basisAmount);
        lines.append(line);
    }
    // A single derived line has to agree with the stated totals to the cent, so they replace its
    // computed amounts. With several lines the totals could not be divided among them.
    if (derived && lines.size() == 1 && netTotal && vatTotal) {
        lines[0].netCents = centsOf(netTotal);
        lines[0].vatCents = centsOf(vatTotal);
    }
    // The part of the net total that bears only another tax and no VAT is booked as exempt.
    QList<Doc::VATBreakdownEntry> otherTaxes;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(otherTaxes), isOtherTax);
    if (!otherTaxes.isEmpty() && netTotal) {
        qint64 linesNet = 0;
        for (const DraftVATLine& line : std::as_const(lines))
            linesNet += line.netCents;
        // With a net total of 120.00, a VAT basis of 100.00 and another tax on 20.00, the rest is
        // 2000 cents and becomes the exempt line. If the other tax lies on the same 100.00 and the
        // net total is 100.00, the rest is 0 and nothing is added.
        const qint64 rest = centsOf(netTotal) - linesNet;
        Decimal otherBases(0);
        for (const Doc::VATBreakdownEntry& entry : otherTaxes)
            otherBases += entry.basisAmount.value_or(Decimal(0));
        // One cent of difference is allowed for rounding. A rest that the bases of the other taxes
        // do not explain is left unbooked instead of being declared exempt.
        if (rest != 0 && std::abs(rest - centsOf(otherBases)) <= 1) {
            DraftVATLine exempt;
            exempt.netCents = rest;
            exempt.category = QStringLiteral("E");
            lines.append(exempt);
        }
    }
    if (lines.isEmpty()) {
        DraftVATLine line;
        // The net total is preferred because it allows a rate to be inferred. From a gross total
        // alone no VAT can be told, so the whole amount becomes net with a VAT and rate of 0.
        if (netTotal) {
            line.netCents = centsOf(netTotal);
            line.vatCents = centsOf(vatTotal);
            line.rate = inferredRate(toDouble(netTotal), toDouble(vatTotal));
            lines.append(line);
            derived = true;
        } else if (grossTotal) {
            line.netCents = centsOf(grossTotal);
            lines.append(line);
            derived = true;
        }
    }
    return { lines, derived };
}

// A code found in the table decides even if the instruction blocks point elsewhere. An absent or
// unlisted code falls through to the blocks.
std::optional<ExpensePaymentMethod> EInvoiceExpenseDraft::paymentMethodOf(
    const std::optional<EInvoiceDocument::PaymentInstructions>& payment)
{
    if (!payment)
        return std::nullopt;
    const QString code = TextTrimming::trimmedSpacesAndTabs(payment->meansTypeCode.value_or(QString())).toString();
    static const QHash<QString, ExpensePaymentMethod> byCode {
        { QStringLiteral("10"), ExpensePaymentMethod::cash },
        { QStringLiteral("30"), ExpensePaymentMethod::bankTransfer },
        { QStringLiteral("31"), ExpensePaymentMethod::bankTransfer },
        { QStringLiteral("42"), ExpensePaymentMethod::bankTransfer },
        { QStringLiteral("57"), ExpensePaymentMethod::bankTransfer },
        { QStringLiteral("58"), ExpensePaymentMethod::bankTransfer },
        { QStringLiteral("48"), ExpensePaymentMethod::card },
        { QStringLiteral("54"), ExpensePaymentMethod::card },
        { QStringLiteral("55"), ExpensePaymentMethod::card },
        { QStringLiteral("49"), ExpensePaymentMethod::directDebit },
        { QStringLiteral("59"), ExpensePaymentMethod::directDebit },
        { QStringLiteral("20"), ExpensePaymentMethod::other },
        { QStringLiteral("68"), ExpensePaymentMethod::other },
        { QStringLiteral("97"), ExpensePaymentMethod::other },
    };
    if (const auto found = byCode.constFind(code); found != byCode.cend())
        return *found;
    // The blocks are asked in a fixed order, so an invoice with a mandate reference and a credit
    // transfer counts as direct debit. A direct debit block without a mandate reference does not
    // decide.
    if (payment->directDebit && payment->directDebit->mandateReference)
        return ExpensePaymentMethod::directDebit;
    if (!payment->creditTransfers.isEmpty())
        return ExpensePaymentMethod::bankTransfer;
    if (payment->card)
        return ExpensePaymentMethod::card;
    return std::nullopt;
}

// The order of the steps matters in places: the document kind must be known before the signs of
// the VAT lines are settled, and the bank details must be chosen before they are copied to the
// seller.
EInvoiceExpenseDraft EInvoiceExpenseDraft::make(const EInvoiceReading& reading, const QTimeZone& zone)
{
    const EInvoiceDocument& document = reading.document;
    EInvoiceExpenseDraft draft;
    draft.formatSummary = EInvoicePresentation::profileLabel(document);
    draft.isCompleteInvoice = !(document.profile.kind() == EInvoiceProfile::Kind::facturX
        && (document.profile.payload() == QLatin1String("MINIMUM")
            || document.profile.payload() == QLatin1String("BASIC WL")));
    draft.warningCount = reading.warningCount();
    // The credit note syntax decides before the type code is looked at; the code matters only for
    // documents in another syntax.
    if (document.isCreditNoteSyntax)
        draft.documentKind = ExpenseDocumentKind::creditNote;
    else if (document.typeCode && creditNoteTypeCodes().contains(TextTrimming::trimmedSpacesAndTabs(*document.typeCode).toString()))
        draft.documentKind = ExpenseDocumentKind::creditNote;
    else
        draft.documentKind = ExpenseDocumentKind::invoice;
    draft.typeCode = trimmed(document.typeCode);
    draft.number = trimmed(document.number);
    draft.invoiceDate = EInvoiceReading::localDay(document.issueDate, zone);
    // A period needs both ends. With one missing, the delivery date is used if there is one, so a
    // draft carries either a period or a single service date, not both.
    if (document.billingPeriod && document.billingPeriod->start && document.billingPeriod->end) {
        draft.servicePeriodStart = EInvoiceReading::localDay(document.billingPeriod->start, zone);
        draft.servicePeriodEnd = EInvoiceReading::localDay(document.billingPeriod->end, zone);
    } else if (document.delivery) {
        draft.serviceDate = EInvoiceReading::localDay(document.delivery->date, zone);
    }
    draft.dueDate = EInvoiceReading::localDay(document.dueDate, zone);
    draft.currencyCode = upperTrimmed(document.currencyCode);
    std::tie(draft.vatLines, draft.vatLinesAreDerived) = vatLinesOf(document);
    if (draft.documentKind == ExpenseDocumentKind::creditNote && !draft.vatLines.isEmpty()) {
        // The sign is judged on the sum and turned on all lines together, which keeps their
        // relation. Grosses of -119.00 and 11.90 sum to -107.10 and become 119.00 and -11.90, so a
        // single line can still be negative.
        qint64 sum = 0;
        for (const DraftVATLine& line : std::as_const(draft.vatLines))
            sum += line.grossCents();
        // A credit note keeps positive amounts; its kind carries the sign.
        if (sum < 0) {
            for (DraftVATLine& line : draft.vatLines) {
                line.netCents = -line.netCents;
                line.vatCents = -line.vatCents;
            }
        }
    }
    const auto addCategory = [&draft](const std::optional<QString>& code) {
        if (!code)
            return;
        const QString upper = code->toUpper();
        if (!draft.taxCategories.contains(upper))
            draft.taxCategories.append(upper);
    };
    for (const EInvoiceDocument::VATBreakdownEntry& entry : document.effectiveVATBreakdown())
        addCategory(entry.categoryCode);
    // The invoice lines are read as well as the breakdown, so a category stated only on a line is
    // still seen by suggestedTaxTreatment.
    for (const EInvoiceDocument::Line& line : document.lines)
        addCategory(line.vat.categoryCode);
    draft.paymentMethod = paymentMethodOf(document.payment);
    const std::optional<Decimal>& due = document.totals.due;
    // An amount due of zero is not enough: an invoice over nothing has that too. A positive
    // prepaid amount must stand beside it, and an absent amount due counts as not prepaid.
    draft.isPrepaid = due && due->isZero() && document.totals.prepaid.value_or(Decimal(0)) > Decimal(0);

    // Points into the reading's document, which outlives this call. The first transfer with an
    // IBAN is preferred.
    const EInvoiceDocument::PaymentInstructions::CreditTransfer* transfer = nullptr;
    if (document.payment) {
        for (const auto& candidate : document.payment->creditTransfers) {
            if (candidate.iban) {
                transfer = &candidate;
                break;
            }
        }
        // Without an IBAN anywhere, the first transfer is still taken for its BIC.
        if (!transfer && !document.payment->creditTransfers.isEmpty())
            transfer = &document.payment->creditTransfers.first();
        draft.paymentReference = trimmed(document.payment->remittanceInfo);
    }
    if (transfer) {
        draft.iban = SupplierMatcher::normalizedIBAN(transfer->iban);
        draft.bic = upperTrimmed(transfer->bic);
    }
    if (!document.precedingInvoices.isEmpty())
        draft.precedingInvoiceNumber = trimmed(document.precedingInvoices.first().number);

    const EInvoiceDocument::Party& seller = document.seller;
    SupplierDraft& party = draft.seller;
    // The trading name stands in for a missing name. If both are missing the name is empty, which
    // findSupplier turns back into an absent one.
    party.name = trimmed(seller.name).value_or(trimmed(seller.tradingName).value_or(QString()));
    party.street = trimmed(seller.address.line1);
    // Blank lines are dropped before joining, so a missing second or third line leaves no stray
    // comma.
    QStringList further;
    for (const std::optional<QString>& line : { seller.address.line2, seller.address.line3 }) {
        if (const std::optional<QString> value = trimmed(line))
            further.append(*value);
    }
    if (!further.isEmpty())
        party.addressLine2 = further.join(QStringLiteral(", "));
    party.postalCode = trimmed(seller.address.postalCode);
    party.city = trimmed(seller.address.city);
    party.countryCode = upperTrimmed(seller.address.countryCode);
    party.vatID = trimmed(seller.vatID);
    party.taxNumber = trimmed(seller.taxRegistrationID);
    party.iban = draft.iban;
    party.bic = draft.bic;
    // The contact's address comes first. The electronic address is used only under the scheme
    // "EM", the code for e-mail; under other schemes it holds some other kind of identifier.
    if (seller.contact && trimmed(seller.contact->email))
        party.email = trimmed(seller.contact->email);
    else if (seller.electronicAddress && seller.electronicAddress->schemeID == QStringLiteral("EM"))
        party.email = trimmed(seller.electronicAddress->value);
    if (seller.contact)
        party.phone = trimmed(seller.contact->phone);
    // The VAT ID goes before the postal address, since a seller can be registered for VAT in
    // another country than the one it writes from.
    draft.sellerTaxCountryCode = vatCountryCode(seller.vatID, seller.address.countryCode);
    draft.buyerName = trimmed(document.buyer.name);
    draft.buyerVATID = trimmed(document.buyer.vatID);
    return draft;
}

// Companies are compared by normalised VAT ID first. The name is tried only if the invoice has no
// usable ID or no company carries it.
CompanyProfile* EInvoiceExpenseDraft::buyerCompany(const QList<CompanyProfile*>& companies) const
{
    if (const std::optional<QString> key = SupplierMatcher::normalizedVATID(buyerVATID)) {
        QList<CompanyProfile*> kept;
        for (CompanyProfile* company : companies) {
            if (company && SupplierMatcher::normalizedVATID(company->vatID()) == key)
                kept.append(company);
        }
        if (kept.size() == 1)
            return kept.first();
        // Several companies share the ID, for example two entries of one business. The search ends
        // here and does not let the name pick one of them.
        if (kept.size() > 1)
            return nullptr;
    }
    const std::optional<QString> nameKey = SupplierMatcher::normalizedName(buyerName);
    // Without this return, an absent key would equal the absent key of a company without a usable
    // name, and that company would match.
    if (!nameKey)
        return nullptr;
    QList<CompanyProfile*> kept;
    for (CompanyProfile* company : companies) {
        if (!company)
            continue;
        // A match on any of the three names is enough. The break adds a company once even if
        // several of its names agree; otherwise it would be counted twice and fail the test for
        // exactly one.
        for (const QString& name : { company->companyName(), company->ownerName(true), company->displayName() }) {
            if (SupplierMatcher::normalizedName(name) == nameKey) {
                kept.append(company);
                break;
            }
        }
    }
    return kept.size() == 1 ? kept.first() : nullptr;
}

Supplier* EInvoiceExpenseDraft::findSupplier(const CompanyScope& scope, ObjectContext& context) const
{
    // The draft holds a missing name as empty text, while the matcher's identity takes an
    // optional; the conversion keeps an empty name from being handed over as a real one.
    const std::optional<QString> name = seller.name.isEmpty() ? std::nullopt : std::optional<QString>(seller.name);
    const SupplierMatcher::Identity identity { name, seller.vatID, seller.taxNumber, iban };
    const std::optional<SupplierMatcher::Match> match = SupplierMatcher::findMatch(identity, scope, context);
    return match ? match->supplier : nullptr;
}
