// The result of reading one receipt or invoice file: every value with its confidence and its places.
#pragma once

#include "Murello/ReceiptAmounts.h"
#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptPaymentCode.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace Murello {

// A closed range of days, first and last day included.
using ReceiptDayRange = std::pair<ReceiptDay, ReceiptDay>;

struct ReceiptReading
{
    ReceiptTextSource source = ReceiptTextSource::pdfText;
    int64_t pageCount = 0;
    std::optional<ReceiptValue<QString>> sellerName;
    QList<ReceiptValue<QString>> sellerNameCandidates;
    std::optional<ReceiptValue<QString>> sellerVATID;
    std::optional<ReceiptValue<QString>> sellerTaxNumber;
    QList<QString> vatIDs;
    std::optional<ReceiptValue<QString>> iban;
    QList<QString> ibans;
    std::optional<ReceiptValue<QString>> bic;
    QList<QString> emails;
    std::optional<ReceiptValue<QString>> invoiceNumber;
    std::optional<ReceiptValue<ReceiptDay>> invoiceDate;
    std::optional<ReceiptValue<ReceiptDay>> dueDate;
    std::optional<ReceiptValue<int64_t>> paymentTermDays;
    std::optional<ReceiptValue<ReceiptDay>> serviceDate;
    std::optional<ReceiptValue<ReceiptDayRange>> servicePeriod;
    std::optional<ReceiptValue<QString>> currencyCode;
    std::optional<ReceiptAmounts> amounts;
    std::optional<ReceiptMoney> grossInOtherCurrency;
    std::optional<ReceiptValue<ReceiptDocumentKind>> documentKind;
    std::optional<ReceiptValue<ReceiptPaymentMethod>> paymentMethod;
    std::optional<ReceiptValue<bool>> isPaid;
    std::optional<ReceiptValue<ReceiptDay>> paidDate;
    std::optional<ReceiptValue<ReceiptTaxHint>> taxHint;
    std::optional<ReceiptValue<QString>> paymentReference;
    std::optional<ReceiptPaymentCode> paymentCode;
    std::optional<QString> sellerCountryCode;

    ReceiptReading() = default;
    // A reading of the given source and page count in which nothing was found.
    ReceiptReading(ReceiptTextSource textSource, int64_t pages)
        : source(textSource)
        , pageCount(pages)
    { }

    // True when none of the six key values (seller name, invoice number, invoice date, amounts, seller VAT
    // identifier, IBAN) was found; the host copies nothing of such a reading.
    bool isEmpty() const;
    // How many of the four values that decide a second reading (amounts, invoice date, seller name,
    // invoice number) were found.
    int keyValueCount() const;

    friend bool operator==(const ReceiptReading &, const ReceiptReading &) = default;
};

} // namespace Murello
