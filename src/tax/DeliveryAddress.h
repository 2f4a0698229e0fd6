// The delivery address of a document when goods go elsewhere than to the client, stored as JSON.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QString>

#include <optional>

struct DeliveryAddress
{
    QString name;
    QString street;
    QString additionalLine;
    QString postalCode;
    QString city;
    // An ISO code after normalisation, or the text typed when it names no country.
    QString country;

    bool operator==(const DeliveryAddress&) const = default;

    // Fields trimmed; the country as its ISO code when it resolves, else trimmed and upper-cased.
    DeliveryAddress normalized() const;
    bool isEmpty() const;
    // Street, postal code and city given and a country that resolves; the name is not required.
    bool isUsable() const;

    // The text to store in `deliveryAddressJSON`: the normalised address; nothing when empty.
    std::optional<QString> jsonString() const;
    // A stored attribute, as stored; nothing when absent, undecodable (every key must be a text) or empty.
    static std::optional<DeliveryAddress> fromJson(const std::optional<QString>& json);
    // The delivery-address fields prefilled from a client's name and address: the country as its ISO
    // code when it resolves, else as given; no additional line is the empty text.
    static DeliveryAddress fromClient(const QString& name, const QString& street,
        const std::optional<QString>& additionalLine, const QString& postalCode, const QString& city,
        const QString& country);

    // The address on one line; the country is left out when it is the home country, else named in
    // the language (the current locale without one).
    QString printedLine(const std::optional<QString>& homeCountry, std::optional<DocumentLanguage> language) const;
};
