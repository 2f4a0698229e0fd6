// What an invoice's warnings, notes and tax checks read from its amounts.
#include "einvoice/amounts/InvoiceAmountRules.h"

#include "einvoice/amounts/EInvoiceAmounts.h"

#include "format/DateFormatting.h"
#include "format/NoteAmounts.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/StaleDocumentChecks.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/TaxModeRules.h"
#include "tax/VATRate.h"

#include <QStringList>

using Money::roundedToCents;

// Derives an invoice's warnings, its deposit note and its retained flat-rate VAT from amounts that
// EInvoiceAmounts::forInvoice computes anew whenever a function needs them. The results therefore
// follow the lines the invoice holds now. The stored gross is read in one place, the stale check,
// which compares it with the recomputed one. The functions share no state and can be called in any
// order.
std::optional<QString> InvoiceAmountRules::staleLineItemsWarning(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    // A status that fromRawValue does not know is still checked; only a known status other than
    // draft ends the check here.
    if (status && *status != DocumentStatus::draft)
        return std::nullopt;
    // The line comparison goes first, so an invoice with changed lines and a stale total reports
    // the changed lines.
    if (documentChangedInStore(
            invoice, invoice.sortedLineItems(), QStringLiteral("InvoiceLineItem"), QStringLiteral("invoice")))
        return LocalizedStrings::text(QStringLiteral("document.staleLineItems"));
    return staleTotalsWarning(invoice.grossTotal(), EInvoiceAmounts::forInvoice(invoice).grandTotal());
}

std::optional<QString> InvoiceAmountRules::depositDeductionsNote(
    const Invoice& invoice, std::optional<DocumentLanguage> language, bool swiss)
{
    const QList<DepositDeduction> deductions = invoice.depositDeductions();
    if (deductions.isEmpty())
        return std::nullopt;
    // Without a document language the amounts are formatted in German, Swiss or not by the flag.
    const QString locale
        = language ? language->localeIdentifier(swiss) : (swiss ? QStringLiteral("de_CH") : QStringLiteral("de_DE"));
    const NoteAmounts amounts(locale, CurrencyStore::current().rawValue());
    const QString separator = amounts.decimalSeparator();
    auto text
        = [language](const char* key) { return DocumentLanguage::localizedString(QString::fromLatin1(key), language); };
    auto format = [language](const char* key, const QVariantList& arguments) {
        return DocumentLanguage::localizedFormat(QString::fromLatin1(key), language, arguments);
    };

    QStringList lines { text("pdf.deductionsTitle") };
    double deductedGross = 0;
    for (const DepositDeduction& deduction : deductions) {
        const std::optional<QString> languageCode
            = language ? std::optional<QString>(language->rawValue()) : std::nullopt;
        QStringList parts { format("pdf.deductionDetail", { amounts.text(deduction.netTotal) }) };
        for (const DepositDeduction::VatLine& line : deduction.vatBreakdown) {
            // A rate of 0 is left out when other rates stand beside it: a deposit with 19 % and 0
            // % lists the 19 % VAT alone. As the only entry it stays, so the deposit still states
            // a VAT amount.
            if (line.rate > 0 || deduction.vatBreakdown.size() == 1) {
                parts.append(format(
                    "pdf.deductionVatPart", { VATRate::percentNumber(line.rate, separator), amounts.text(line.vat) }));
            }
        }
        parts.append(format("pdf.deductionGross", { amounts.text(deduction.grossTotal) }));
        lines.append(
            format("pdf.deductionFrom", { deduction.number, DateFormatting::numericDate(deduction.date, languageCode) })
            + QStringLiteral(": ") + parts.join(QStringLiteral(", ")));
        deductedGross += deduction.grossTotal;
    }
    // grandTotal() is the tax basis plus the tax, before deductions, so taking them off here does
    // not count them twice. They are summed first and rounded once. A grand total of 1190 with
    // deposits of 238 and 119 leaves 833; payments received do not lower it.
    const double remaining = EInvoiceAmounts::forInvoice(invoice).grandTotal() - roundedToCents(deductedGross);
    lines.append(text("pdf.remainingAmount") + QStringLiteral(": ") + amounts.text(remaining));
    return lines.join(QLatin1Char('\n'));
}

QList<ValidationIssue> InvoiceAmountRules::vatIDWarnings(const Invoice& invoice, const CompanyProfile* company)
{
    const Client* client = invoice.client();
    TaxModeRules::Input input;
    input.taxMode = TaxMode::fromStored(invoice.taxModeRaw());
    input.companyCountry = CompanyProfile::countryOf(company);
    input.companyVATID = company ? company->vatID() : std::nullopt;
    input.clientCountry = client ? std::optional<QString>(client->country()) : std::nullopt;
    // The VAT number comes from the snapshot on the invoice, but the country above from the linked
    // client.
    input.clientVATID = invoice.clientVATIDSnapshot();
    input.hasDeliveryInfo = invoice.deliveryDate() || invoice.servicePeriod();
    input.positionsWithoutPurchasePrice = 0;
    input.documentType = invoice.documentType();
    input.grossTotal = EInvoiceAmounts::forInvoice(invoice).grandTotal();
    input.clientIsBusiness = invoice.clientIsBusiness();
    bool hasStandardLine = false;
    bool allExempt = true;
    for (const InvoiceLineItem* line : invoice.sortedLineItems()) {
        if (!DocumentLine::isStandard(line->itemType()))
            continue;
        hasStandardLine = true;
        allExempt = allExempt && line->vatCategoryRaw() == QStringLiteral("E");
    }
    // `allExempt` starts true and stays so when there is no standard line, so it only counts
    // together with `hasStandardLine`. One standard line with a code other than "E" makes it false
    // for good.
    input.onlyExemptLines = hasStandardLine && allExempt;
    input.companyUsesAgriculturalFlatRate = false;
    return TaxModeRules::vatIDWarnings(input);
}

double InvoiceAmountRules::flatRateRetainedVAT(const Invoice& invoice, CompanyCountry companyCountry)
{
    // The scheme is tested first, so other invoices return before any amounts are computed.
    if (!invoice.appliesAgriculturalFlatRate(companyCountry))
        return 0;
    return AgriculturalFlatRates::flatRateRetainedVAT(
        invoice.serviceDate(), EInvoiceAmounts::forInvoice(invoice).categories);
}
