// The UBL payment means (with the Dutch code restriction) and the payment terms note.
#include "payments/InvoicePaymentRules.h"
#include "einvoice/ubl/PeppolBISGenerator.h"

#include "einvoice/cii/EInvoicePaymentTerms.h"
#include "einvoice/cii/XMLText.h"
#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Invoice.h"
#include "tax/TextTrimming.h"

// Writes how an invoice is to be paid: the PaymentMeans block with its code, accounts and mandate,
// and the PaymentTerms note. The means stored with the invoice chooses a code, which is then
// narrowed to a permitted set when seller and buyer are both Dutch. Accounts and mandate follow
// the means itself and not the final code, so a replaced code does not change which details are
// written. Both blocks rely on the caller's amounts, and the terms also on m_currency, so generate
// calls them on its prepared copy.
const QSet<QString>& PeppolBISGenerator::dutchPaymentMeansCodes()
{
    static const QSet<QString> codes = { u"30"_qs, u"48"_qs, u"49"_qs, u"57"_qs, u"58"_qs, u"59"_qs };
    return codes;
}

QString PeppolBISGenerator::paymentMeansXML(const Invoice& invoice, const EInvoiceSellerValues& seller,
    std::optional<DocumentLanguage> language, bool creditNote, const EInvoiceAmounts& amounts) const
{
    using XMLText::escape;
    const EInvoicePaymentMeans means = InvoicePaymentRules::paymentMeans(invoice);
    const QString iban = seller.iban.value_or(QString());
    // Governs both the payment reference and the payee account below, so a transfer without an
    // IBAN gets neither.
    const bool transferWithIBAN = means == EInvoicePaymentMeans::creditTransfer && !iban.isEmpty();
    QString code;
    QString nameAttribute;
    switch (means) {
    // The transfer code 58 is used only when there is an IBAN to pay to; otherwise the code is 1,
    // as for other means.
    case EInvoicePaymentMeans::creditTransfer: code = iban.isEmpty() ? u"1"_qs : u"58"_qs; break;
    case EInvoicePaymentMeans::directDebit: code = u"59"_qs; break;
    case EInvoicePaymentMeans::cash: code = u"10"_qs; break;
    case EInvoicePaymentMeans::paypal:
        code = u"68"_qs;
        nameAttribute = QStringLiteral(" name=\"PayPal\"");
        break;
    case EInvoicePaymentMeans::card:
        code = u"ZZZ"_qs;
        nameAttribute = QStringLiteral(" name=\"")
            + escape(DocumentLanguage::localizedString(QStringLiteral("Kreditkarte"), language)) + u'"';
        break;
    case EInvoicePaymentMeans::other: code = u"1"_qs; break;
    }
    // A credit note never counts as due, and neither does an invoice whose prepayments reach its
    // total: 119.00 against 119.00 prepaid is not due.
    const bool amountDue = !creditNote && amounts.grandTotal() > amounts.prepaidAmount();
    const bool dutch = seller.companyCountry == CompanyCountry::netherlands
        && EInvoiceClientValues::outputCountryOf(invoice) == QLatin1String("NL");
    // Between Dutch parties 58 and 59 pass unchanged, while cash (10) is not in the set: it
    // becomes 30 if money is still due, and otherwise the whole block is dropped. Card payments
    // get 48 whether or not anything is due.
    if (dutch && !dutchPaymentMeansCodes().contains(code)) {
        if (means == EInvoicePaymentMeans::card)
            code = u"48"_qs;
        else if (amountDue)
            code = u"30"_qs;
        else
            return QString();
    }
    QString xml = QStringLiteral("  <cac:PaymentMeans>\n    <cbc:PaymentMeansCode") + nameAttribute + u'>' + code
        + QStringLiteral("</cbc:PaymentMeansCode>\n");
    // This takes the place of the header's DueDate, which generate writes only for invoices.
    if (creditNote)
        xml += QStringLiteral("    <cbc:PaymentDueDate>") + dateText(invoice.dueDate()) + QStringLiteral("</cbc:PaymentDueDate>\n");
    if (transferWithIBAN || means == EInvoicePaymentMeans::directDebit)
        if (const std::optional<QString> reference = invoice.remittanceText(language))
            xml += QStringLiteral("    <cbc:PaymentID>") + escape(*reference) + QStringLiteral("</cbc:PaymentID>\n");
    if (transferWithIBAN) {
        // remove changes the string it is called on, so it works on a copy of the constant IBAN;
        // only the spaces used for grouping go.
        xml += QStringLiteral("    <cac:PayeeFinancialAccount>\n      <cbc:ID>") + escape(QString(iban).remove(u' '))
            + QStringLiteral("</cbc:ID>\n");
        // Trimming comes before the test, so a holder made of blanks counts as missing and yields
        // no Name element.
        const QString holder = TextTrimming::trimmed(seller.accountHolder.value_or(QString()));
        if (!holder.isEmpty())
            xml += QStringLiteral("      <cbc:Name>") + escape(holder) + QStringLiteral("</cbc:Name>\n");
        const QString bic = seller.bic.value_or(QString());
        if (!bic.isEmpty())
            xml += QStringLiteral("      <cac:FinancialInstitutionBranch>\n        <cbc:ID>") + escape(bic)
                + QStringLiteral("</cbc:ID>\n      </cac:FinancialInstitutionBranch>\n");
        xml += QStringLiteral("    </cac:PayeeFinancialAccount>\n");
    }
    if (means == EInvoicePaymentMeans::directDebit) {
        // The debtor's account sits inside the mandate block, so without a mandate reference it is
        // not written either.
        const QString mandate = TextTrimming::trimmedBlanks(invoice.mandateReferenceSnapshot().value_or(QString()));
        if (!mandate.isEmpty()) {
            xml += QStringLiteral("    <cac:PaymentMandate>\n      <cbc:ID>") + escape(mandate) + QStringLiteral("</cbc:ID>\n");
            const QString debtorIBAN = invoice.debtorIBANSnapshot().value_or(QString());
            if (!debtorIBAN.isEmpty())
                xml += QStringLiteral("      <cac:PayerFinancialAccount>\n        <cbc:ID>")
                    + escape(QString(debtorIBAN).remove(u' ')) + QStringLiteral("</cbc:ID>\n      </cac:PayerFinancialAccount>\n");
            xml += QStringLiteral("    </cac:PaymentMandate>\n");
        }
    }
    xml += QStringLiteral("  </cac:PaymentMeans>\n");
    return xml;
}

// The block is written for every document, whatever the text; it is the text that depends on
// language, amounts and the Swiss case.
QString PeppolBISGenerator::paymentTermsXML(const Invoice& invoice, std::optional<DocumentLanguage> language, bool swiss,
    const EInvoiceAmounts& amounts) const
{
    return QStringLiteral("  <cac:PaymentTerms>\n    <cbc:Note>")
        + XMLText::escape(EInvoicePaymentTerms::text(invoice, language, swiss, amounts, m_currency))
        + QStringLiteral("</cbc:Note>\n  </cac:PaymentTerms>\n");
}
