// A VAT rate offered to documents, with its label, and the percent texts of rates.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class CompanyCountry;

struct VATRate
{
    // The rate as a fraction: 0.19 for 19 %.
    double rate = 0;
    QString label;

    bool operator==(const VATRate&) const = default;

    // Rates matched against a list of rates count as equal within this distance.
    static constexpr double matchTolerance = 0.0001;
    static bool sameRate(double a, double b);

    // The number part of a percentage in hundredths of a percent, without trailing zeros: 19, 4,9,
    // 7,05 (with the separator ","); "0" for a value that is not finite or not below 10^12.
    static QString percentNumber(double rate, const QString& decimalSeparator);
    // The percentage in the language's number style: "19 %" in German, "4.9%" in English.
    static QString percentLabel(double rate, DocumentLanguage language);
    // The percentage as the screens of the active company show it: in the interface language, in
    // the company's number form ("19 %", "8.1 %" for a Swiss company).
    static QString screenLabel(double rate);
    // The same for an expense of a company of the country, whichever company is active.
    static QString screenLabel(double rate, CompanyCountry country);
    // The short word for the tax on the active company's screens: "MwSt.", "USt." in Austria, "MWST"
    // in Switzerland, as its documents write it.
    static QString screenTaxWord();
    // The preset label of the rate from the first region that offers it (within 0.001), else the
    // plain percentage. The company's own region is not preferred: 0.2 finds "20 % USt." of Austria.
    static QString labelFor(double rate, DocumentLanguage language);

    // JSON form {"rate": number, "label": text}; both keys are required when reading.
    QJsonObject toJson() const;
    static std::optional<VATRate> fromJson(const QJsonValue& value);
    // A JSON array of rates, as a company keeps its own rates; nothing when it does not decode.
    static std::optional<QList<VATRate>> decodeList(const QByteArray& data);
    static QByteArray encodeList(const QList<VATRate>& rates);
};
