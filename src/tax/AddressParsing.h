// The split of an address line into postal code and town by the postal-code format of the country.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

class AddressParsing
{
public:
    struct PostalCodeAndTown
    {
        QString postalCode;
        QString town;
        bool operator==(const PostalCodeAndTown&) const = default;
    };

    // With a country whose postal codes hold a blank ("1234 AB" in the Netherlands), the code is
    // matched by its pattern; every other line is split at its first blank.
    static PostalCodeAndTown postalCodeAndTown(const QString& line, const std::optional<QString>& country);

    // Regular-expression fragments by upper-case country code.
    static const QHash<QString, QString>& postalCodePatterns();
};
