// EPC QR payment payloads.
#include "einvoice/qr/EPCQRPayload.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "payments/DocumentPaymentState.h"
#include "tax/TextTrimming.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <qrencode.h>

#include <algorithm>
#include <cmath>

namespace {

// The first `count` user-perceived characters of the text.
QString leftGraphemes(const QString& text, int count)
{
    // Counting grapheme boundaries instead of QChars keeps surrogate pairs and combining marks
    // together, so a cut cannot leave half a character behind for the later UTF-8 conversion.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // The finder returns -1 once it has passed the end, so a text with fewer than `count`
        // graphemes comes back whole.
        if (next < 0)
            return text;
        position = next;
        ++seen;
    }
    return text.left(position);
}

// Turns an empty string into "no value", so a BIC left blank compares equal to one that was not
// entered.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<EPCQRPayload::Beneficiary> EPCQRPayload::beneficiary(const CompanyProfile& company)
{
    if (!company.paymentQRCodeEnabled())
        return std::nullopt;
    // A country text that is not recognised gives no value here and passes; a recognised one other
    // than Germany or Austria is refused.
    const std::optional<CompanyCountry> country = CompanyCountry::fromRawValue(company.country().toUpper());
    if (country && *country != CompanyCountry::germany && *country != CompanyCountry::austria)
        return std::nullopt;
    const QString iban = TextTrimming::trimmedBlanks(company.iban().value_or(QString()));
    if (iban.isEmpty())
        return std::nullopt;
    // Trimming comes before the test, so an account holder made of blanks falls back to the
    // company's display name.
    QString name = TextTrimming::trimmed(company.accountHolder().value_or(QString()));
    if (name.isEmpty())
        name = TextTrimming::trimmed(company.displayNameWithoutTitle());
    if (name.isEmpty())
        return std::nullopt;
    return Beneficiary { name, iban, nonEmpty(TextTrimming::trimmedBlanks(company.bic().value_or(QString()))) };
}

std::optional<EPCQRPayload> EPCQRPayload::forInvoice(const Invoice& invoice, const CompanyProfile& company, bool isDirectDebit)
{
    const std::optional<Beneficiary> payee = beneficiary(company);
    if (!payee || isDirectDebit)
        return std::nullopt;
    // Settlement is judged first on the invoice's own amounts; the open sum below is then worked
    // out from amounts that include the recorded payments.
    if (DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled)
        return std::nullopt;
    const EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);
    const double open = amounts.grandTotal() - amounts.prepaidAmount();
    // Written as a negated comparison so that NaN is refused too. An open 0.01 passes, while
    // 0.005, zero and an overpayment give no code.
    if (!(open > 0.005))
        return std::nullopt;
    const QString remittance = DocumentLanguage::localizedFormat(
        QStringLiteral("pdf.qr.remittance"), invoice.documentLanguage(), { invoice.invoiceNumber() });
    return EPCQRPayload { payee->name, payee->iban, payee->bic, open, remittance };
}

std::optional<EPCQRPayload> EPCQRPayload::forReminder(
    const Reminder& reminder, const CompanyProfile& company, std::optional<DocumentLanguage> language)
{
    const std::optional<Beneficiary> payee = beneficiary(company);
    if (!payee || !(reminder.totalAmount() > 0.005))
        return std::nullopt;
    return EPCQRPayload { payee->name, payee->iban, payee->bic, reminder.totalAmount(),
        reminder.title(language) + u' ' + reminder.invoiceNumber() };
}

QString EPCQRPayload::singleLine(const QString& text)
{
    // The pair "\r\n" stands first in the pattern so that it matches as one break: "A\r\nB"
    // becomes "A B" with one blank, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(lineBreak).join(u' ').trimmed();
}

QString EPCQRPayload::text() const
{
    // Readers tell the fields apart by their line position, so a missing BIC and the two unused
    // fields stay as empty lines. Free text passes through singleLine, because a line break inside
    // a name would shift the fields after it.
    const QStringList lines = {
        QStringLiteral("BCD"),
        QStringLiteral("002"),
        QStringLiteral("1"),
        QStringLiteral("SCT"),
        bic ? singleLine(*bic) : QString(),
        leftGraphemes(singleLine(name), 70),
        QString(iban).remove(u' ').toUpper(),
        QStringLiteral("EUR") + QString::number(amount, 'f', 2),
        QString(),
        QString(),
        leftGraphemes(singleLine(remittanceText), 140),
    };
    return lines.join(u'\n');
}

std::optional<QImage> EPCQRPayload::image(const QString& payloadText)
{
    const QByteArray bytes = payloadText.toUtf8();
    // The length is passed in bytes, not characters, as umlauts take two bytes in UTF-8. Version 0
    // lets the library pick the smallest symbol that fits.
    QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return std::nullopt;
    const int modules = code->width;
    const int side = int(std::lround(330.70866141732284));
    QImage image(side, side, QImage::Format_Grayscale8);
    // Each pixel takes the module it falls into; the code keeps its full width without gaps.
    for (int y = 0; y < side; ++y) {
        uchar* row = image.scanLine(y);
        // With 45 modules on 331 pixels, pixel 7 gives 0.95 and falls into module 0, pixel 8 gives
        // 1.09 and falls into module 1. The minimum keeps the index inside the module array.
        const int moduleY = std::min(modules - 1, int(double(y) * modules / side));
        for (int x = 0; x < side; ++x) {
            const int moduleX = std::min(modules - 1, int(double(x) * modules / side));
            // The lowest bit of a module byte holds its colour, 1 for dark; the higher bits carry
            // other flags and must be masked out.
            row[x] = (code->data[moduleY * modules + moduleX] & 1) ? 0 : 255;
        }
    }
    // The library allocated the code and the caller has to free it; the image holds its own pixels
    // by now.
    QRcode_free(code);
    return image;
}
