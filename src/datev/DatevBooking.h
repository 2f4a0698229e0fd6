// One DATEV booking: an amount moved between the client's debtor account and a revenue, deposit or
// special account.
#pragma once

#include <QString>

#include <optional>

// The side of a booking seen from the debtor account.
enum class DatevSollHaben : quint8 {
    // The debtor is debited ("S").
    soll,
    // The debtor is credited ("H").
    haben,
};

inline QString rawValue(DatevSollHaben side)
{
    return side == DatevSollHaben::soll ? QStringLiteral("S") : QStringLiteral("H");
}

struct DatevBooking
{
    // Never negative; the side carries the sign.
    qint64 umsatzCents = 0;
    DatevSollHaben sollHaben = DatevSollHaben::soll;
    // The client's debtor number or the collective debtor.
    QString konto;
    QString gegenkonto;
    std::optional<QString> buKey;
    // Day and month, "0503" for 5 March.
    QString belegdatumTTMM;
    // At most 36 characters.
    QString belegfeld1;
    // At most 60 characters, encodable in Windows-1252.
    QString buchungstext;
    // Only for intra-community supplies and EU reverse charge.
    std::optional<QString> euVATID;

    bool operator==(const DatevBooking&) const = default;

    qint64 signedCents() const { return sollHaben == DatevSollHaben::soll ? umsatzCents : -umsatzCents; }
};
