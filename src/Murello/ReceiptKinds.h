// The enumerations of a reading, each with its raw text (the case name) and creation from it.
#pragma once

#include "Murello/ReceiptValue.h"

#include <QString>

#include <optional>

namespace Murello {

enum class ReceiptDocumentKind { invoice, creditNote, receipt };
enum class ReceiptPaymentMethod { bankTransfer, directDebit, card, cash, paypal };
enum class ReceiptTaxHint { reverseCharge, intraCommunity, smallBusiness };
enum class ReceiptPaymentCodeKind { epc, swissQRBill };

QString rawValue(ReceiptDocumentKind kind);
QString rawValue(ReceiptPaymentMethod method);
QString rawValue(ReceiptTaxHint hint);
QString rawValue(ReceiptPaymentCodeKind kind);

// Case-sensitive: "Card" gives nothing, "card" gives card.
template <typename Kind> std::optional<Kind> kindFromRaw(const QString &raw);
template <> std::optional<ReceiptTextSource> kindFromRaw(const QString &raw);
template <> std::optional<ReceiptDocumentKind> kindFromRaw(const QString &raw);
template <> std::optional<ReceiptPaymentMethod> kindFromRaw(const QString &raw);
template <> std::optional<ReceiptTaxHint> kindFromRaw(const QString &raw);
template <> std::optional<ReceiptPaymentCodeKind> kindFromRaw(const QString &raw);

} // namespace Murello
