// Canonical values of the attribute types.
#include "store/AttributeKinds.h"

// Switches on the attribute type to bring a loosely typed value to the one C++ type its rows hold.
// An absent value stays absent whatever the type, and a value already of the right type passes
// through, except that a null UUID becomes absent.
QVariant canonicalAttributeValue(AttributeType type, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (type) {
    case AttributeType::String:
        if (value.typeId() == QMetaType::QString)
            return value;
        // Upper case without braces gives a UUID one spelling as text, where Qt's default is lower
        // case in braces.
        if (value.typeId() == QMetaType::QUuid)
            return value.toUuid().toString(QUuid::WithoutBraces).toUpper();
        return value.canConvert<QString>() ? QVariant(value.toString()) : QVariant();
    case AttributeType::Date:
        if (value.metaType() == QMetaType::fromType<Date>())
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant::fromValue(Date::fromDateTime(value.toDateTime()));
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            return QVariant::fromValue(Date(value.toDouble()));
        return {};
    case AttributeType::UUID: {
        if (value.typeId() == QMetaType::QUuid)
            return value.toUuid().isNull() ? QVariant() : value;
        // Malformed text parses to the null UUID, so it ends up absent too.
        const QUuid uuid = QUuid::fromString(value.toString());
        return uuid.isNull() ? QVariant() : QVariant::fromValue(uuid);
    }
    case AttributeType::Binary:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        return value.canConvert<QByteArray>() ? QVariant(value.toByteArray()) : QVariant();
    // Text counts as true unless it is empty, "0" or "false".
    case AttributeType::Boolean: return value.toBool();
    case AttributeType::Integer32: {
        bool ok = false;
        const int number = value.toInt(&ok);
        // Text such as "12.7" fails as an integer, then goes through double and is cut to 12.
        return ok ? QVariant(number) : QVariant(int(value.toDouble()));
    }
    case AttributeType::Integer64: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // Double is only the fallback: above 2^53 it would lose digits, turning 9007199254740993
        // into 9007199254740992.
        return ok ? QVariant(number) : QVariant(qlonglong(value.toDouble()));
    }
    case AttributeType::Double: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    }
    return {};
}
