// The content of one payment QR code (an EPC transfer code or a Swiss QR bill).
#pragma once

#include "Murello/Decimal.h"
#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace Murello {

struct ReceiptPaymentCode
{
    ReceiptPaymentCodeKind kind = ReceiptPaymentCodeKind::epc;
    std::optional<QString> creditorName;
    std::optional<QString> iban;
    std::optional<QString> bic;
    std::optional<Decimal> amount;
    std::optional<QString> currencyCode;
    std::optional<QString> reference;
    std::optional<QString> message;
    std::optional<QString> invoiceNumber;
    std::optional<ReceiptDay> invoiceDate;
    std::optional<QString> vatID;
    // In percent, as the code states them.
    QList<Decimal> vatRates;
    std::optional<int64_t> paymentTermDays;
    QList<ReceiptEvidence> evidence;

    explicit ReceiptPaymentCode(ReceiptPaymentCodeKind codeKind = ReceiptPaymentCodeKind::epc)
        : kind(codeKind)
    { }
    friend bool operator==(const ReceiptPaymentCode &, const ReceiptPaymentCode &) = default;
};

} // namespace Murello
