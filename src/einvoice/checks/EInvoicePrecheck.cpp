// The XRechnung pre-check.
#include "einvoice/checks/EInvoicePrecheck.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/checks/EInvoiceValidator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/IBANChecks.h"
#include "model/Invoice.h"
#include "model/VATIDPrefix.h"
#include "payments/DocumentPaymentState.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/SkontoTier.h"
#include "store/LocalizedStrings.h"
#include "tax/TextTrimming.h"
#include "tax/VATExemption.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Collects everything that stands against exporting an invoice as XRechnung, as messages tied to
// field names. The entry point, issues, runs the general checks on seller, buyer, dates and tax,
// then those on payment means and cash discount, and appends the findings of xRechnungIssues. No
// check stops the others, so the user sees all findings at once. Each group gathers its findings
// in a list object that is emptied by take at the end.
class IssueList
{
public:
    void add(const char* key, const char* field) { add(LocalizedStrings::text(QString::fromUtf8(key)), field); }
    void add(const QString& message, const char* field)
    {
        // Each finding gets a fresh UUID, so the same problem found in two runs has different ids;
        // compare message or field instead.
        m_issues.append({ QUuid::createUuid(), message, QString::fromUtf8(field) });
    }
    void addFormat(const char* key, const QString& value, const char* field)
    {
        add(LocalizedStrings::format(QString::fromUtf8(key), { value }), field);
    }
    QList<EInvoiceValidationIssue> take() { return std::move(m_issues); }

private:
    QList<EInvoiceValidationIssue> m_issues;
};

// Blanks and tabs, not line breaks: the trimming of every rule but the tax number's.
QString blanksTrimmed(const std::optional<QString>& text)
{
    // An absent value becomes an empty string, so the isEmpty tests of the callers treat absent
    // and blank alike.
    return TextTrimming::trimmedBlanks(text.value_or(QString()));
}

// Checks the bank details that the invoice's payment means calls for: the seller's IBAN for a
// transfer, the mandate, debtor IBAN and creditor ID for a direct debit. Other means add nothing.
void addPaymentMeansIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, IssueList& issues)
{
    switch (InvoicePaymentRules::paymentMeans(invoice)) {
    case EInvoicePaymentMeans::creditTransfer: {
        const QString iban = blanksTrimmed(seller.iban);
        if (iban.isEmpty())
            issues.add("einvoice.precheck.iban.required", "company.iban");
        else if (!isValidIBAN(iban) || !isValidIBANChecksum(iban))
            issues.add("einvoice.precheck.iban.invalid", "company.iban");
        break;
    }
    case EInvoicePaymentMeans::directDebit: {
        if (blanksTrimmed(invoice.mandateReferenceSnapshot()).isEmpty())
            issues.add("einvoice.precheck.mandateReference", "invoice.mandateReference");
        const QString debtorIBAN = blanksTrimmed(invoice.debtorIBANSnapshot());
        if (debtorIBAN.isEmpty())
            issues.add("einvoice.precheck.debtorIBAN.missing", "invoice.debtorIBAN");
        else if (!isValidIBAN(debtorIBAN))
            issues.add("einvoice.precheck.debtorIBAN.invalid", "invoice.debtorIBAN");
        if (blanksTrimmed(invoice.creditorIDSnapshot()).isEmpty())
            issues.add("einvoice.precheck.creditorID", "company.glaeubigerID");
        break;
    }
    default: break;
    }
}

void addSkontoIssues(const Invoice& invoice, IssueList& issues)
{
    // Discount terms are checked for ordinary invoices that are not paid by direct debit; the next
    // test also skips those already settled, where no discount is left to claim.
    if (!invoice.documentType().isOrdinaryInvoice() || invoice.usesDirectDebit())
        return;
    if (DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled)
        return;
    const auto checkTier = [&issues](double percent, int days, const char* labelKey) {
        const QString label = LocalizedStrings::text(QString::fromUtf8(labelKey));
        // A tier needs both parts or neither: 2 % with 0 days and 0 % with 14 days are incomplete,
        // 0 % with 0 days is an unused tier and passes. A complete tier of 100 % or more gets the
        // other message.
        if ((percent > 0 && days < 1) || (days >= 1 && percent <= 0))
            issues.addFormat("einvoice.precheck.skonto.incomplete %@", label, "invoice.skonto");
        else if (percent > 0 && days >= 1 && percent >= 100)
            issues.addFormat("einvoice.precheck.skonto.percent %@", label, "invoice.skonto");
    };
    checkTier(invoice.skontoPercent(), invoice.skontoDays(), "einvoice.precheck.skonto.first");
    checkTier(invoice.skonto2Percent(), invoice.skonto2Days(), "einvoice.precheck.skonto.second");
    const QList<SkontoTier> tiers = SkontoTier::tiers(invoice);
    // Two tiers must differ in days, and the second must grant less: 3 % then 2 % passes, 2 %
    // twice does not.
    if (tiers.size() == 2 && (tiers[0].days == tiers[1].days || !(tiers[1].percent < tiers[0].percent)))
        issues.add("einvoice.precheck.skonto.order", "invoice.skonto");
    if (!tiers.isEmpty()) {
        const int longest = std::max_element(tiers.begin(), tiers.end(), [](const SkontoTier& a, const SkontoTier& b) {
            return a.days < b.days;
        })->days;
        // The longest discount period may equal the payment term but not exceed it: 14 days pass
        // with a term of 14 and are reported with a term of 10.
        if (longest > invoice.paymentTermDays())
            issues.add("einvoice.precheck.skonto.afterDue", "invoice.skonto");
    }
}

} // namespace

bool EInvoicePrecheck::isPlausibleEmail(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@([^@.\\s]+\\.)+[^@.\\s]+$"));
    return pattern.match(address).hasMatch();
}

bool EInvoicePrecheck::hasEnoughPhoneDigits(const QString& phone)
{
    // Counts digits and ignores signs, blanks and brackets, so "+49" with two is too short and
    // "030" with three is enough.
    return std::count_if(phone.begin(), phone.end(), [](QChar c) { return c.isNumber(); }) >= 3;
}

QList<EInvoiceValidationIssue> EInvoicePrecheck::issues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    IssueList issues;
    // One of the two identifiers is enough. The tax number matters only when the VAT ID is blank,
    // and it must be one that can be normalized.
    if (TextTrimming::isBlank(seller.vatID) ? !seller.normalizedTaxNumber() : false)
        issues.add("einvoice.precheck.sellerTax", "company.tax");
    if (seller.street.isEmpty() || seller.postalCode.isEmpty() || seller.city.isEmpty())
        issues.add("einvoice.precheck.sellerAddress", "company.address");
    if (invoice.clientNameSnapshot().isEmpty())
        issues.add("einvoice.precheck.buyerName", "client.name");
    if (invoice.clientAddressSnapshot().isEmpty())
        issues.add("einvoice.precheck.buyerAddress", "client.address");
    if (invoice.invoiceNumber().isEmpty())
        issues.add("einvoice.precheck.invoiceNumber", "invoiceNumber");
    // Either a delivery date or a service period satisfies this.
    if (!invoice.deliveryDate() && !invoice.servicePeriod())
        issues.add("einvoice.precheck.serviceDate", "deliveryDate");
    // A stored exemption value that is not recognised counts as missing, just like an absent one.
    if (invoice.hasTaxExemptLines() && !VATExemption::fromStoredValue(invoice.vatExemptionRaw()))
        issues.add("vatExemption.missing", "invoice.vatExemption");
    if (EInvoiceValidator::isBuyerCountryMissing(invoice))
        issues.add("einvoice.missing.buyerCountry", "client.country");
    if (vatIDLacksCountryPrefix(seller.vatID))
        issues.add("einvoice.missing.sellerVATPrefix", "company.vatID");
    if (vatIDLacksCountryPrefix(invoice.clientVATIDSnapshot()))
        issues.add("einvoice.missing.buyerVATPrefix", "client.vatID");
    if (EInvoiceValidator::isReverseChargeBuyerIDMissing(invoice))
        issues.add("einvoice.missing.buyerVATIDReverseCharge", "client.vatID");
    if (EInvoiceValidator::needsSellerVATIDForExport(invoice, seller))
        issues.add("einvoice.missing.sellerVATIDExport", "company.vatID");
    if (invoice.sortedLineItems().isEmpty())
        issues.add("einvoice.precheck.lineItems", "lineItems");
    addPaymentMeansIssues(invoice, seller, issues);
    addSkontoIssues(invoice, issues);
    // The list is taken before the XRechnung findings are appended, which keeps the general ones
    // first.
    QList<EInvoiceValidationIssue> found = issues.take();
    found.append(xRechnungIssues(invoice, seller));
    return found;
}

QList<EInvoiceValidationIssue> EInvoicePrecheck::xRechnungIssues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    IssueList issues;
    const QString leitwegID = blanksTrimmed(invoice.clientLeitwegIDSnapshot());
    if (leitwegID.isEmpty())
        issues.add("einvoice.precheck.leitwegID", "client.leitwegID");
    else if (!EInvoiceValidator::buyerElectronicAddress(invoice))
        issues.addFormat("einvoice.precheck.buyerEndpoint %@", leitwegID, "client.email");
    if (blanksTrimmed(seller.displayName).isEmpty())
        issues.add("einvoice.precheck.sellerName", "company.name");
    const QString phone = blanksTrimmed(seller.phone);
    if (phone.isEmpty())
        issues.add("einvoice.precheck.phone.missing", "company.phone");
    else if (!hasEnoughPhoneDigits(phone))
        issues.add("einvoice.precheck.phone.short", "company.phone");
    const QString email = blanksTrimmed(seller.email);
    if (email.isEmpty())
        issues.add("einvoice.precheck.email.missing", "company.email");
    else if (!isPlausibleEmail(email))
        issues.add("einvoice.precheck.email.invalid", "company.email");
    const AddressParsing::PostalCodeAndTown town = invoice.clientPostalCodeAndTown();
    // Both parts are needed: an address that yields a town but no postal code is reported too.
    if (town.postalCode.isEmpty() || town.town.isEmpty())
        issues.add("einvoice.precheck.buyerCity", "client.address");
    const bool directDebit = InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::directDebit;
    const QString debtorIBAN = blanksTrimmed(invoice.debtorIBANSnapshot());
    // Picks up where addPaymentMeansIssues ends: a missing or malformed IBAN is reported there, so
    // this speaks up only for a well-formed one with a wrong checksum.
    if (directDebit && !debtorIBAN.isEmpty() && isValidIBAN(debtorIBAN) && !isValidIBANChecksum(debtorIBAN))
        issues.add("einvoice.precheck.debtorIBAN.checksum", "invoice.debtorIBAN");
    const DocumentType type = invoice.documentType();
    // A cancellation or correction has to name the invoice it refers to; a number made of blanks
    // counts as none.
    if ((type == DocumentType::cancellation || type == DocumentType::correction)
        && blanksTrimmed(invoice.originalInvoiceNumberSnapshot()).isEmpty())
        issues.add("einvoice.precheck.correctionReference", "invoice.originalInvoiceNumber");
    if (directDebit && invoice.directDebitTextSnapshot()) {
        for (const QString& line : invoice.directDebitTextSnapshot()->split(QLatin1Char('\n'))) {
            // Leading blanks do not hide the sign: "  #A" is reported, while "A #1" passes because
            // the sign is not at the start of the line. The first hit ends the loop, so several
            // such lines give one finding.
            if (TextTrimming::trimmedBlanks(line).startsWith(QLatin1Char('#'))) {
                issues.add("einvoice.precheck.debitTextHash", "invoice.directDebitText");
                break;
            }
        }
    }
    return issues.take();
}
