// The JSON form of backup values.
#include "backup/BackupValue.h"

#include <QJsonObject>

#include <cmath>

// Switches on the kind and reads only the field that goes with it, so leftovers in the other
// fields never reach the JSON.
QJsonValue BackupValue::toJson() const
{
    switch (kind) {
    case Kind::string:
        return text;
    case Kind::integer:
        return QJsonValue(integer);
    case Kind::real:
        // JSON numbers cannot be NaN or infinite, and a plain conversion would lose the value.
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
