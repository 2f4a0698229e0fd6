// Fuzzes the payment QR code payloads: any bytes as the text of a code, split into lines as the reading
// splits them, through both parsers and the billing-information reader. A code whose fields break their
// promises (an IBAN with blanks, a currency in small letters, an impossible day) aborts.
#include "Murello/Murello.h"
#include "Murello/ReceiptPaymentCode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const std::optional<Murello::ReceiptPaymentCode> &code)
{
    if (!code)
        return;
    if (code->iban && (code->iban->contains(u' ') || *code->iban != code->iban->toUpper()))
        std::abort();
    if (code->currencyCode && *code->currencyCode != code->currencyCode->toUpper())
        std::abort();
    if (code->invoiceDate && !code->invoiceDate->isValid())
        std::abort();
    if (code->vatID && (code->vatID->size() != 12 || !code->vatID->startsWith(u"CHE")))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString payload = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text = payload;
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    check(Murello::ReceiptPaymentCode::parseEPC(lines));
    check(Murello::ReceiptPaymentCode::parseSwissQRBill(lines));
    Murello::ReceiptPaymentCode code(Murello::ReceiptPaymentCodeKind::swissQRBill);
    Murello::ReceiptPaymentCode::applySwicoBilling(payload, code);
    check(code);
    // The reading's own entry with the standard parsers.
    Murello::paymentCodes({ Murello::DetectedCode { payload, 0, {} } }, Murello::AnalysisSteps::standard());
    return 0;
}
