// What the receipt text analysis read from one PDF or photo.
#include "receipts/ReceiptRecognitionDraft.h"

#include "receipts/EInvoiceExpenseDraft.h"

#include <QSet>

#include <algorithm>
#include <cmath>

const QSet<QString>& ReceiptRecognitionDraft::commonMailboxDomains()
{
    static const QSet<QString> domains {
        QStringLiteral("gmail.com"),
        QStringLiteral("googlemail.com"),
        QStringLiteral("outlook.com"),
        QStringLiteral("hotmail.com"),
        QStringLiteral("live.com"),
        QStringLiteral("msn.com"),
        QStringLiteral("yahoo.com"),
        QStringLiteral("yahoo.de"),
        QStringLiteral("yahoo.fr"),
        QStringLiteral("icloud.com"),
        QStringLiteral("me.com"),
        QStringLiteral("mac.com"),
        QStringLiteral("aol.com"),
        QStringLiteral("gmx.de"),
        QStringLiteral("gmx.net"),
        QStringLiteral("gmx.at"),
        QStringLiteral("gmx.ch"),
        QStringLiteral("web.de"),
        QStringLiteral("t-online.de"),
        QStringLiteral("freenet.de"),
        QStringLiteral("posteo.de"),
        QStringLiteral("mailbox.org"),
        QStringLiteral("bluewin.ch"),
        QStringLiteral("orange.fr"),
        QStringLiteral("free.fr"),
        QStringLiteral("laposte.net"),
        QStringLiteral("sfr.fr"),
        QStringLiteral("wp.pl"),
        QStringLiteral("onet.pl"),
        QStringLiteral("o2.pl"),
        QStringLiteral("interia.pl"),
        QStringLiteral("proton.me"),
    };
    return domains;
}

std::optional<QString> ReceiptRecognitionDraft::emailDomain(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || at + 1 >= address.size())
        return std::nullopt;
    return address.mid(at + 1).toLower();
}

std::optional<SupplierDraft> ReceiptRecognitionDraft::supplierDraft() const
{
    if (!sellerName || sellerName->isEmpty())
        return std::nullopt;
    SupplierDraft draft;
    draft.name = *sellerName;
    for (const QString& address : emails) {
        const std::optional<QString> domain = emailDomain(address);
        if (domain && !commonMailboxDomains().contains(*domain)) {
            draft.email = address;
            break;
        }
    }
    if (sellerCountryCode)
        draft.countryCode = sellerCountryCode;
    else if (sellerVATID)
        draft.countryCode = vatCountryCode(sellerVATID, std::nullopt);
    draft.vatID = sellerVATID;
    draft.taxNumber = sellerTaxNumber;
    draft.iban = iban;
    draft.bic = bic;
    return draft;
}

bool ReceiptRecognitionDraft::offersNewSupplier() const
{
    const bool isReceipt = documentKind && *documentKind == ExpenseDocumentKind::receipt;
    return !isReceipt && (sellerVATID || iban);
}

namespace {

qint64 thousandths(double rate)
{
    return qint64(std::round(rate * 1000));
}

} // namespace

ExpenseTaxTreatment ReceiptRecognitionDraft::suggestedTaxTreatment(
    const ReceiptRecognition::OwnIdentity& identity) const
{
    if (taxHint == ReceiptTaxHint::reverseCharge)
        return ExpenseTaxTreatment::reverseCharge;
    if (taxHint == ReceiptTaxHint::intraCommunity)
        return ExpenseTaxTreatment::intraCommunity;
    QList<double> lineRates;
    for (const ExpenseVATLine& line : vatLines) {
        if (line.isValueAddedTax() && line.vat != 0)
            lineRates.append(line.rate);
    }
    if (lineRates.isEmpty() || !identity.countryCode || identity.rates.isEmpty())
        return ExpenseTaxTreatment::standard;
    std::optional<QString> sellerCountry;
    if (sellerVATID && !sellerVATID->startsWith(QLatin1String("EU")))
        sellerCountry = vatCountryCode(sellerVATID, std::nullopt);
    if (!sellerCountry)
        sellerCountry = sellerCountryCode;
    QSet<qint64> own;
    for (const double rate : identity.rates)
        own.insert(thousandths(rate));
    const auto anyOwn
        = std::any_of(lineRates.cbegin(), lineRates.cend(), [&](double r) { return own.contains(thousandths(r)); });
    const auto anyForeign
        = std::any_of(lineRates.cbegin(), lineRates.cend(), [&](double r) { return !own.contains(thousandths(r)); });
    if (!sellerCountry)
        return anyOwn ? ExpenseTaxTreatment::standard : ExpenseTaxTreatment::foreignVAT;
    if (*sellerCountry == *identity.countryCode)
        return ExpenseTaxTreatment::standard;
    return anyForeign ? ExpenseTaxTreatment::foreignVAT : ExpenseTaxTreatment::standard;
}
