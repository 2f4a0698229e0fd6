// The JSON form of backup values.
#include "backup/BackupValue.h"

#include <QJsonObject>

#include <cmath>

QJsonValue BackupValue::toJson() const
{
    switch (kind) {
    case Kind::string:
        return text;
    case Kind::integer:
        return QJsonValue(integer);
    case Kind::real:
        if (std::isnan(real))
            return QStringLiteral("nan");
        if (std::isinf(real))
            return real > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        return real;
    case Kind::boolean:
        return boolean;
    case Kind::base64:
        return QJsonObject { { QStringLiteral("base64"), QString::fromLatin1(bytes.toBase64()) } };
    case Kind::file:
        return QJsonObject { { QStringLiteral("file"), text } };
    }
    return {};
}

std::optional<BackupValue> BackupValue::fromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return ofBoolean(json.toBool());
    case QJsonValue::Double: {
        const double number = json.toDouble();
        // An integral number within 64 bits reads as an integer; the decoding accepts it for numbers and dates.
        if (json.toVariant().typeId() == QMetaType::LongLong)
            return ofInteger(json.toInteger());
        if (std::trunc(number) == number && std::abs(number) < 9.2e18)
            return ofInteger(qint64(number));
        return ofReal(number);
    }
    case QJsonValue::String:
        return ofString(json.toString());
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (const QJsonValue file = object.value(QStringLiteral("file")); file.isString())
            return ofFile(file.toString());
        const QJsonValue base64 = object.value(QStringLiteral("base64"));
        if (!base64.isString())
            return std::nullopt;
        const auto decoded = QByteArray::fromBase64Encoding(base64.toString().toLatin1(),
            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return ofBytes(*decoded);
    }
    default:
        return std::nullopt;
    }
}
