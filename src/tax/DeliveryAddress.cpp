// The delivery address of a document.
#include "tax/DeliveryAddress.h"

#include "tax/CountryNameNormalizer.h"
#include "tax/TextTrimming.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

namespace {

// Cleans, checks, stores and prints an address. The emptiness and usability checks, the JSON text
// and the printed line all work on the normalised copy, so callers need not normalise first.
// Reading JSON back does not normalise; it fills the members by position, so these keys must stay
// in the order of the struct's members and match the names that jsonString writes.
const char* const keys[] = { "name", "street", "additionalLine", "postalCode", "city", "country" };

} // namespace

DeliveryAddress DeliveryAddress::normalized() const
{
    DeliveryAddress result;
    result.name = TextTrimming::trimmed(name);
    result.street = TextTrimming::trimmed(street);
    result.additionalLine = TextTrimming::trimmed(additionalLine);
    result.postalCode = TextTrimming::trimmed(postalCode);
    result.city = TextTrimming::trimmed(city);
    // "Deutschland" becomes "DE", while a text that resolves to no country is kept in upper case
    // rather than dropped, so nothing the user typed is lost.
    result.country = CountryNameNormalizer::isoCode(country).value_or(TextTrimming::trimmed(country).toUpper());
    return result;
}

bool DeliveryAddress::isEmpty() const
{
    const DeliveryAddress n = normalized();
    return n.name.isEmpty() && n.street.isEmpty() && n.additionalLine.isEmpty() && n.postalCode.isEmpty()
        && n.city.isEmpty() && n.country.isEmpty();
}

bool DeliveryAddress::isUsable() const
{
    const DeliveryAddress n = normalized();
    // The country is resolved separately, because the normalised field is also filled when the
    // typed text names no country.
    return !n.street.isEmpty() && !n.postalCode.isEmpty() && !n.city.isEmpty()
        && CountryNameNormalizer::isoCode(country).has_value();
}

std::optional<QString> DeliveryAddress::jsonString() const
{
    if (isEmpty())
        return std::nullopt;
    const DeliveryAddress n = normalized();
    const QJsonObject object { { QStringLiteral("name"), n.name }, { QStringLiteral("street"), n.street },
        { QStringLiteral("additionalLine"), n.additionalLine }, { QStringLiteral("postalCode"), n.postalCode },
        { QStringLiteral("city"), n.city }, { QStringLiteral("country"), n.country } };
    // QJsonObject keeps its keys sorted, so the text starts with "additionalLine" whatever the
    // order above, and addresses that normalise alike give identical texts.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<DeliveryAddress> DeliveryAddress::fromJson(const std::optional<QString>& json)
{
    if (!json)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QString values[6];
    for (int i = 0; i < 6; ++i) {
        const QJsonValue value = object.value(QLatin1String(keys[i]));
        // A missing key yields an undefined value, which is not a string either. One absent, null
        // or numeric field therefore rejects the whole address instead of leaving a gap in it.
        if (!value.isString())
            return std::nullopt;
        values[i] = value.toString();
    }
    const DeliveryAddress address { values[0], values[1], values[2], values[3], values[4], values[5] };
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

DeliveryAddress DeliveryAddress::fromClient(const QString& name, const QString& street,
    const std::optional<QString>& additionalLine, const QString& postalCode, const QString& city,
    const QString& country)
{
    return { name, street, additionalLine.value_or(QString()), postalCode, city,
        CountryNameNormalizer::isoCode(country).value_or(country) };
}

QString DeliveryAddress::printedLine(
    const std::optional<QString>& homeCountry, std::optional<DocumentLanguage> language) const
{
    const DeliveryAddress n = normalized();
    QStringList parts;
    // Empty fields are skipped, so no doubled commas appear in the joined line.
    for (const QString& part : { n.name, n.street, n.additionalLine }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    QStringList town;
    for (const QString& part : { n.postalCode, n.city }) {
        if (!part.isEmpty())
            town.append(part);
    }
    // Postal code and city form one part, "10115 Berlin", with no comma between them; if one is
    // missing, the other stands alone.
    if (!town.isEmpty())
        parts.append(town.join(QLatin1Char(' ')));

    if (const std::optional<QString> code = CountryNameNormalizer::isoCode(country)) {
        // The home country is compared as a code in any case: "de" matches "DE", but a country
        // name does not match. Without a home country the country is printed.
        const bool isHome = homeCountry && homeCountry->toUpper() == *code;
        if (!isHome) {
            const QString locale = language ? language->localeIdentifier() : QLocale().name();
            parts.append(CountryNameNormalizer::regionName(*code, locale));
        }
    } else if (!n.country.isEmpty()) {
        // A country that did not resolve cannot be compared with the home country, so its
        // upper-cased text is printed.
        parts.append(n.country);
    }
    return parts.join(QStringLiteral(", "));
}
