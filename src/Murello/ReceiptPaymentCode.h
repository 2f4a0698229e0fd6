// The content of one payment QR code (an EPC transfer code or a Swiss QR bill).
#pragma once

#include "Murello/Decimal.h"
#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>
#include <QStringList>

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

    // The lines of a payload whose first line is "BCD" (a SEPA credit-transfer code); nothing when the payload
    // is too short or is no credit transfer.
    static std::optional<ReceiptPaymentCode> parseEPC(const QStringList &lines);
    // The lines of a payload whose first line is "SPC" (a Swiss QR bill), with its structured billing
    // information when line 32 holds one.
    static std::optional<ReceiptPaymentCode> parseSwissQRBill(const QStringList &lines);
    // Fills number, date, VAT ID, rates and term from a billing-information line "//S1/10/…/11/…".
    static void applySwicoBilling(const QString &line, ReceiptPaymentCode &code);
    // Six characters YYMMDD of the 21st century; nothing for an impossible day.
    static std::optional<ReceiptDay> swicoDay(const QString &text);
};

} // namespace Murello
