// The company's own identity as the receipt recognition sees it: what must never be taken for the
// seller, and the country, currency and rates the tax treatment is judged against. A value: every
// recognition call is handed the identity of the company it reads for (ReceiptRecognition.h).
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ReceiptRecognition {

struct OwnIdentity
{
    // Own names as written: company names, owner names, account holders.
    QStringList names;
    // Keys as `SupplierMatcher` normalises them.
    QStringList vatIDs;
    QStringList taxNumbers;
    QStringList ibans;
    // Upper-cased.
    std::optional<QString> countryCode;
    // "CHF" or "EUR".
    QString baseCurrencyCode = QStringLiteral("EUR");
    // Fractions, in the company's order; repeats possible.
    QList<double> rates;

    bool operator==(const OwnIdentity&) const = default;
};

} // namespace ReceiptRecognition
