// A deposit deducted on a final invoice, with its stored JSON form.
#include "model/DepositDeduction.h"


#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// One value in the JSON text form Qt writes, so that numbers keep their shortest exact form.
QString jsonText(const QJsonValue& value)
{
    // The value is wrapped in an array to be serialised, then the two brackets are cut off: 0.19
    // becomes [0.19] and then 0.19 again. Strings come out quoted and escaped.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// An object with its keys in the given order (QJsonObject would sort them).
QString orderedObject(const QList<std::pair<const char*, QString>>& members)
{
    QStringList parts;
    // Only the key is escaped here. The member's text goes in verbatim, so callers pass finished
    // JSON: "rate" with the text 0.19 gives {"rate":0.19}.
    for (const auto& [key, text] : members)
        parts.append(jsonText(QString::fromLatin1(key)) + QLatin1Char(':') + text);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Keeps a stored 0 apart from a missing key: the latter gives an undefined value, which is no
// double. A number written as a string is refused as well.
std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// The 36-character form of a UUID, hexadecimal digits in either case.
std::optional<QUuid> uuid(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // Refuses the 38-character form in braces, which QUuid::fromString would accept.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // fromString answers unreadable text with the null UUID, so a null result counts only if the
    // text spells that UUID out.
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

// Checks every top-level member before a record is filled, then reads the breakdown line by line.
// Keys it does not ask for are ignored.
std::optional<DepositDeduction> decodeRecord(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QUuid> id = uuid(object.value(QLatin1String("id")));
    const QJsonValue numberText = object.value(QLatin1String("number"));
    const QJsonValue breakdown = object.value(QLatin1String("vatBreakdown"));
    const std::optional<double> date = number(object, "date");
    const std::optional<double> netTotal = number(object, "netTotal");
    const std::optional<double> grossTotal = number(object, "grossTotal");
    if (!id || !numberText.isString() || !breakdown.isArray() || !date || !netTotal || !grossTotal)
        return std::nullopt;
    DepositDeduction record;
    record.id = *id;
    record.number = numberText.toString();
    record.date = Date(*date);
    record.netTotal = *netTotal;
    record.grossTotal = *grossTotal;
    // An empty array is valid and leaves the record without VAT lines; one bad line discards the
    // record.
    for (const QJsonValue& lineValue : breakdown.toArray()) {
        if (!lineValue.isObject())
            return std::nullopt;
        const QJsonObject line = lineValue.toObject();
        const std::optional<double> rate = number(line, "rate");
        const std::optional<double> net = number(line, "net");
        const std::optional<double> vat = number(line, "vat");
        if (!rate || !net || !vat)
            return std::nullopt;
        record.vatBreakdown.append({ *rate, *net, *vat });
    }
    return record;
}

} // namespace

// Builds the text from the inside out: VAT lines, then records, then the outer array. An empty
// list gives [], which decodeList() reads back as an empty list.
QByteArray DepositDeduction::encodeList(const QList<DepositDeduction>& deductions)
{
    QStringList records;
    for (const DepositDeduction& deduction : deductions) {
        QStringList lines;
        for (const VatLine& line : deduction.vatBreakdown) {
            lines.append(orderedObject(
                { { "rate", jsonText(line.rate) }, { "net", jsonText(line.net) }, { "vat", jsonText(line.vat) } }));
        }
        // The order of this list is the order of the keys in the stored text. "vatBreakdown" is
        // joined by hand because its lines are JSON already; jsonText() would turn them into one
        // quoted string.
        records.append(orderedObject({
            { "id", jsonText(deduction.id.toString(QUuid::WithoutBraces).toUpper()) },
            { "number", jsonText(deduction.number) },
            { "date", jsonText(deduction.date.secondsSinceReference()) },
            { "netTotal", jsonText(deduction.netTotal) },
            { "vatBreakdown", QLatin1Char('[') + lines.join(QLatin1Char(',')) + QLatin1Char(']') },
            { "grossTotal", jsonText(deduction.grossTotal) },
        }));
    }
    return (QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

// An empty list and no value mean different things: [] holds no deductions, while empty bytes or a
// root that is not an array are unreadable.
std::optional<QList<DepositDeduction>> DepositDeduction::decodeList(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<DepositDeduction> result;
    for (const QJsonValue& value : document.array()) {
        const std::optional<DepositDeduction> record = decodeRecord(value);
        if (!record)
            return std::nullopt;
        result.append(*record);
    }
    return result;
}
