// Payment receipts of a paid invoice: the rules, the payment summary, its fingerprint and the
// receipt versions in the invoice's archive.
#include "quotes/ReceiptService.h"

#include "quotes/DeliveryNoteService.h"
#include "quotes/FollowUpArchiveSave.h"
#include "quotes/ReceiptDocument.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/PaymentAllocation.h"
#include "pdf/render/PDFGenerator.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QDate>
#include <QStringList>

#include <cmath>

namespace {

// Issues payment receipts for paid invoices and keeps them as versions in the invoice's archive.
// Creation first checks the rules, then sums up the payments and reduces that summary to a
// fingerprint. If the latest active entry has the same fingerprint, it is returned and nothing is
// written; otherwise a new PDF is rendered, appended and saved. The summary is computed afresh
// from the ledger each time, so a changed payment leads to a new version.
const QString receiptName = QStringLiteral("Quittung");

// Uses the local calendar day without padding, so the 5th of March 2025 gives "2025-3-5". The text
// enters stored fingerprints: another format would make existing receipts look outdated.
QString dayText(const Date& date)
{
    const QDate day = date.localDay();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// Matches by raw text. Direct debit is not among the candidates, so a ledger method with that text
// gives none here; payments() sets direct debit by its own rule.
std::optional<ReceiptService::Method> methodOf(const PaymentMethod& method)
{
    const QString raw = method.rawValue();
    for (ReceiptService::Method candidate : { ReceiptService::Method::bankTransfer, ReceiptService::Method::cash,
             ReceiptService::Method::paypal, ReceiptService::Method::creditCard, ReceiptService::Method::other }) {
        if (ReceiptService::methodRawValue(candidate) == raw)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

QString ReceiptService::Failure::description() const
{
    return LocalizedStrings::text(kind == Kind::notAllowed ? QStringLiteral("receipt.error.notAllowed")
                                                           : QStringLiteral("receipt.error.unreadableArchive"));
}

ReceiptService::ReceiptService(ObjectContext& viewContext, bool reportsSaveFailures, std::function<Date()> now)
    : m_context(&viewContext), m_reportsSaveFailures(reportsSaveFailures), m_now(std::move(now))
{
}

// These texts are compared with the ledger's method values and are part of stored fingerprints, so
// renaming one breaks the match and causes new receipt versions.
QString ReceiptService::methodRawValue(Method method)
{
    switch (method) {
    case Method::bankTransfer:
        return QStringLiteral("bankTransfer");
    case Method::cash:
        return QStringLiteral("cash");
    case Method::paypal:
        return QStringLiteral("paypal");
    case Method::creditCard:
        return QStringLiteral("creditCard");
    case Method::other:
        return QStringLiteral("other");
    case Method::directDebit:
        return QStringLiteral("directDebit");
    }
    return {};
}

// The cheap checks on the invoice come first; the ledger is evaluated only for a paid, numbered,
// ordinary invoice outside the trash.
bool ReceiptService::isAllowed(const Invoice& invoice)
{
    if (invoice.isTrashed())
        return false;
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    if (!status || *status != DocumentStatus::paid)
        return false;
    if (!invoice.documentType().isOrdinaryInvoice())
        return false;
    if (invoice.invoiceNumber().isEmpty())
        return false;
    // The amount is already rounded to cents, so this asks for at least 0.01 without comparing a
    // double with zero. Negative sums are refused too.
    return payments(invoice).amount > 0.005;
}

ReceiptService::Payment ReceiptService::payments(const Invoice& invoice)
{
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    const InvoicePaymentLedger ledger(invoice, amounts);

    double amount = ledger.paidAmount();
    // For a ledger with this mark the receipts are added up as well and the larger figure counts:
    // 0 paid against receipts of 119 gives 119.
    if (ledger.legacyMark) {
        double received = 0;
        for (const PaymentAllocation::Receipt& receipt : PaymentAllocation::receipts(invoice, &ledger))
            received += receipt.amount;
        amount = std::max(amount, received);
    }

    QList<InvoicePaymentLedger::Entry> paymentEntries;
    // Remembers whether any payment names a method, which tells payments without a method from
    // payments whose methods have nothing in common.
    bool anyMethod = false;
    for (const InvoicePaymentLedger::Entry& entry : ledger.entries) {
        if (entry.isPayment()) {
            paymentEntries.append(entry);
            anyMethod = anyMethod || entry.method.has_value();
        }
    }

    Payment payment;
    if (const std::optional<PaymentMethod> common = ledger.commonPaymentMethod())
        payment.method = methodOf(*common);
    // Direct debit is assumed only when no payment entry names a method. If some do but no common
    // one results, the receipt leaves the method empty rather than claim a wrong one.
    if (!payment.method && invoice.usesDirectDebit() && !anyMethod)
        payment.method = Method::directDebit;

    // Several payments on one local day count once, and the first entry of that day supplies the
    // date. Ledger order is kept.
    QList<Date> kept;
    QList<QDate> keptDays;
    for (const InvoicePaymentLedger::Entry& entry : paymentEntries) {
        const QDate day = entry.date.localDay();
        if (!keptDays.contains(day)) {
            keptDays.append(day);
            kept.append(entry.date);
        }
    }
    // The day the ledger counts as settled goes first, then the last payment day kept, then the
    // invoice's paid date and finally the invoice date, so the receipt has a date even without
    // payment entries.
    if (const std::optional<Date> settled = ledger.settledDate())
        payment.date = *settled;
    else if (!kept.isEmpty())
        payment.date = kept.last();
    else
        payment.date = invoice.paidDate().value_or(invoice.invoiceDate());
    // The list is filled only from two days on. Three payments on two days give two dates; two
    // payments on one day leave it empty and the single date applies.
    if (kept.size() >= 2)
        payment.dates = kept;
    // Rounding removes the residue of adding doubles, such as 0.1 + 0.2, before the limit check
    // and the fingerprint use the amount.
    payment.amount = Money::roundedToCents(amount);
    return payment;
}

// Amount, days and method decide whether a receipt is still current. 119.00 in cash on the 5th of
// March 2025 gives "receipt-11900|2025-3-5|cash"; an unknown method leaves the last part empty.
QString ReceiptService::contentFingerprint(const Payment& payment)
{
    // Rounded and not cut off: 19.99 * 100 is slightly below 1999 as a double and a plain cast
    // would give 1998.
    const qint64 cents = static_cast<qint64>(std::round(payment.amount * 100));
    QString days;
    if (payment.dates.size() < 2) {
        days = dayText(payment.date);
    } else {
        QStringList texts;
        for (const Date& date : payment.dates)
            texts.append(dayText(date));
        days = texts.join(QLatin1Char(','));
    }
    return QStringLiteral("receipt-%1|%2|%3")
        .arg(QString::number(cents), days, payment.method ? methodRawValue(*payment.method) : QString());
}

// Has three outcomes: a Failure when the rules or the archive forbid a receipt, an empty optional
// when rendering, encoding or saving failed, and otherwise the entry. Callers must tell the last
// two apart.
std::variant<std::optional<DocumentArchiveList::Entry>, ReceiptService::Failure> ReceiptService::create(
    Invoice& invoice, const CompanyProfile& company) const
{
    if (!isAllowed(invoice))
        return Failure { Failure::Kind::notAllowed };
    std::optional<DocumentArchiveList> archive = DocumentArchiveList::receipts(invoice);
    if (!archive)
        return Failure { Failure::Kind::unreadableArchive };
    const Payment payment = payments(invoice);
    const QString fingerprint = contentFingerprint(payment);
    const std::optional<DocumentArchiveList::Entry> current = archive->latestActiveEntry();
    // The receipt date is not part of the fingerprint, so asking again on a later day returns the
    // existing receipt with its old date.
    if (current && current->contentFingerprint == fingerprint)
        return current;

    // Taken before the invoice is changed, since the failure paths below hand it on together with
    // the error.
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    const Date date = m_now();
    const Result<QByteArray> pdf = ReceiptDocument::pdf(PDFGenerator::forCompany(company), invoice, payment, date);
    if (!pdf) {
        FollowUpArchiveSave::fail(*m_context, snapshot, pdf.error(), m_reportsSaveFailures, receiptName);
        return std::optional<DocumentArchiveList::Entry> {};
    }
    DocumentArchiveList::Entry entry = DocumentArchiveList::Entry::make(invoice.invoiceNumber(), date, *pdf, fingerprint);
    entry.createdAt = m_now();
    // The list is a local copy until it is encoded and set on the invoice, so a failure up to that
    // point leaves the stored archive as it was.
    archive->append(entry, current.has_value());
    const std::optional<QByteArray> encoded = archive->encoded();
    if (!encoded) {
        FollowUpArchiveSave::fail(*m_context, snapshot, FollowUpArchiveSave::unwritableArchive(receiptName),
            m_reportsSaveFailures, receiptName);
        return std::optional<DocumentArchiveList::Entry> {};
    }
    invoice.setReceiptArchiveData(*encoded);
    if (!FollowUpArchiveSave::save(*m_context, snapshot, m_reportsSaveFailures, receiptName))
        return std::optional<DocumentArchiveList::Entry> {};
    return std::optional(entry);
}

QString ReceiptService::fileName(const Invoice& invoice)
{
    // The name uses the invoice's document language, not that of the user interface.
    const QString name = DocumentLanguage::localizedFormat(
        QStringLiteral("receipt.fileName"), invoice.documentLanguage(), { invoice.invoiceNumber() });
    // The invoice number may hold "/" or "..": the name is cleaned like a delivery note's.
    return DeliveryNoteService::fileName(name);
}
