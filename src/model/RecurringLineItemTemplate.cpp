// The JSON form of a recurring template's lines.
#include "model/RecurringLineItemTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Reads one line; false when a required key is missing or any known key holds the wrong type.
class LineReader
{
public:
    explicit LineReader(const QJsonObject& object)
        : m_object(object)
    { }

    // Starts true and is cleared by the first failed read; nothing sets it again. decodeList can
    // therefore read every field of a line and ask once at the end.
    bool ok() const { return m_ok; }

    QString text(const char* key)
    {
        // A missing key yields an undefined value, which is no string, so a missing key, an
        // explicit null and a wrong type all fail through this one test.
        return requiredValue(key).isString() ? m_object.value(key).toString() : fail<QString>();
    }
    double number(const char* key)
    {
        return requiredValue(key).isDouble() ? m_object.value(key).toDouble() : fail<double>();
    }

    // JSON has a single number type, so whole numbers arrive as doubles: 3.0 is accepted as 3,
    // while 2.5 fails.
    int integer(const char* key)
    {
        const double value = number(key);
        // The range is checked before the cast because converting a double outside the range of
        // int is undefined behaviour. If this or an earlier read has already failed, the result is
        // 0 and the reader stays failed.
        if (!m_ok || value != std::floor(value) || value < std::numeric_limits<int>::min()
            || value > std::numeric_limits<int>::max())
            return fail<int>();
        return int(value);
    }

    QUuid uuid(const char* key)
    {
        const QString value = text(key);
        return m_ok ? parsedUuid(value) : QUuid();
    }

    std::optional<QString> optionalText(const char* key)
    {
        const QJsonValue value = m_object.value(key);
        // A missing key and an explicit null both mean "no value" and leave the reader intact;
        // only a value of another type counts as an error.
        if (isAbsent(value))
            return std::nullopt;
        if (!value.isString())
            return fail<std::optional<QString>>();
        return value.toString();
    }

    std::optional<double> optionalNumber(const char* key)
    {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return std::nullopt;
        if (!value.isDouble())
            return fail<std::optional<double>>();
        return value.toDouble();
    }

    std::optional<bool> optionalBool(const char* key)
    {
        const QJsonValue value = m_object.value(key);
        if (isAbsent(value))
            return std::nullopt;
        if (!value.isBool())
            return fail<std::optional<bool>>();
        return value.toBool();
    }

    std::optional<QUuid> optionalUuid(const char* key)
    {
        const std::optional<QString> value = optionalText(key);
        if (!value)
            return std::nullopt;
        const QUuid parsed = parsedUuid(*value);
        // Text that is present but is no UUID fails the whole line instead of passing as an absent
        // id.
        return m_ok ? std::optional<QUuid>(parsed) : std::nullopt;
    }

private:
    static bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

    QJsonValue requiredValue(const char* key) const { return m_object.value(key); }

    // Only the plain 8-4-4-4-12 form, in either case.
    QUuid parsedUuid(const QString& text)
    {
        // The length test keeps out the other spellings QUuid can parse, such as the 38 characters
        // of the form with braces.
        if (text.size() != 36)
            return fail<QUuid>();
        const QUuid parsed = QUuid::fromString(text);
        // QUuid reports a parse failure as the null UUID, so a null result alone is ambiguous. It
        // is accepted only when the text itself spells out the null UUID.
        return parsed.isNull() && text != QUuid().toString(QUuid::WithoutBraces) ? fail<QUuid>() : parsed;
    }

    // Marks the line as unreadable and returns a default value as a placeholder, so that the
    // caller can go on reading. Such values must not be used until ok() has been checked.
    template <typename T> T fail()
    {
        m_ok = false;
        return T();
    }

    QJsonObject m_object;
    bool m_ok = true;
};

QString uuidText(const QUuid& id)
{
    // Qt writes UUIDs in lower case, hence the conversion. Reading accepts either case, so the
    // text still leads back to the same id.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Keeps the lines in array order; `position` is read but not used for sorting. An empty result
// stands both for a stored empty array and for data that could not be read.
QList<RecurringLineItemTemplate> RecurringLineItemTemplate::decodeList(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<RecurringLineItemTemplate> lines;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return {};
        LineReader reader(element.toObject());
        RecurringLineItemTemplate line;
        line.id = reader.uuid("id");
        line.position = reader.integer("position");
        line.name = reader.text("name");
        line.itemDescription = reader.optionalText("itemDescription");
        line.unit = reader.text("unit");
        line.quantity = reader.number("quantity");
        line.unitPrice = reader.number("unitPrice");
        line.vatRate = reader.number("vatRate");
        line.catalogItemID = reader.optionalUuid("catalogItemID");
        line.itemType = reader.optionalText("itemType");
        line.discountValue = reader.optionalNumber("discountValue");
        line.discountIsPercentage = reader.optionalBool("discountIsPercentage");
        line.isLaborCost = reader.optionalBool("isLaborCost");
        line.vatCategoryRaw = reader.optionalText("vatCategoryRaw");
        // Checked before the line is appended, so placeholders from failed reads never reach the
        // result. One bad line discards the good ones before it too: the caller gets the complete
        // list or nothing.
        if (!reader.ok())
            return {};
        lines.append(line);
    }
    return lines;
}

std::optional<QByteArray> RecurringLineItemTemplate::encodeList(const QList<RecurringLineItemTemplate>& lines)
{
    QJsonArray array;
    for (const RecurringLineItemTemplate& line : lines) {
        // An absent discount is tested as 0, which is finite, so it never blocks the encoding.
        const double numbers[] = { line.quantity, line.unitPrice, line.vatRate, line.discountValue.value_or(0) };
        // Qt would write a NaN or infinity as null, and decodeList would then reject the entire
        // array because of a required number. Refusing here, before anything is returned, avoids
        // storing such a text.
        if (!std::all_of(std::begin(numbers), std::end(numbers), [](double value) { return std::isfinite(value); }))
            return std::nullopt;
        QJsonObject object;
        object.insert(QStringLiteral("id"), uuidText(line.id));
        object.insert(QStringLiteral("position"), line.position);
        object.insert(QStringLiteral("name"), line.name);
        // Leaving the key out is what brings the field back as nullopt. An empty but present text
        // is written and stays distinct from an absent one.
        if (line.itemDescription)
            object.insert(QStringLiteral("itemDescription"), *line.itemDescription);
        object.insert(QStringLiteral("unit"), line.unit);
        object.insert(QStringLiteral("quantity"), line.quantity);
        object.insert(QStringLiteral("unitPrice"), line.unitPrice);
        object.insert(QStringLiteral("vatRate"), line.vatRate);
        if (line.catalogItemID)
            object.insert(QStringLiteral("catalogItemID"), uuidText(*line.catalogItemID));
        if (line.itemType)
            object.insert(QStringLiteral("itemType"), *line.itemType);
        if (line.discountValue)
            object.insert(QStringLiteral("discountValue"), *line.discountValue);
        if (line.discountIsPercentage)
            object.insert(QStringLiteral("discountIsPercentage"), *line.discountIsPercentage);
        if (line.isLaborCost)
            object.insert(QStringLiteral("isLaborCost"), *line.isLaborCost);
        if (line.vatCategoryRaw)
            object.insert(QStringLiteral("vatCategoryRaw"), *line.vatCategoryRaw);
        array.append(object);
    }
    // An empty list gives "[]", not empty data, so it is a successful result and differs from
    // nullopt.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
