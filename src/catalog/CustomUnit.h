// One of a company's own units of measure with its e-invoice code, and the stored JSON form of the list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct CustomUnit
{
    QUuid id = QUuid::createUuid();
    // Trimmed; the unit text that lines and catalog items carry.
    QString name;
    QString unitCode = QStringLiteral("C62");
    // Deleted by the user, or the record of a name the unit had before a rename: never offered, kept
    // so that documents that still carry the name keep their e-invoice code.
    bool isRemoved = false;

    bool operator==(const CustomUnit&) const = default;

    // What the stored data holds: the units, or the fact that the data is there but cannot be read.
    struct Stored
    {
        QList<CustomUnit> units;
        bool unreadable = false;
    };

    // The JSON array of units: keys "id", "name", "unitCode", "isRemoved"; a missing id becomes a new
    // one, a missing code "C62", a missing flag false. An element without "name", a value of the wrong
    // type or data that is no such array makes the whole stored list unreadable. No data and empty data
    // are an empty, readable list.
    static Stored decodeStored(const std::optional<QByteArray>& data);
    // The units of the data; unreadable data reads as no units.
    static QList<CustomUnit> decodeList(const std::optional<QByteArray>& data);
    // The compact JSON array with every key written, identifiers upper-case; none for an empty list.
    static std::optional<QByteArray> encodeList(const QList<CustomUnit>& units);
};
