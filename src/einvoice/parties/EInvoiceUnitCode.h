// The UN/ECE Recommendation 20 code that an e-invoice line states for its unit text: the built-in
// units in the five document languages first, then the company's own units.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One of a company's own units as its profile stores it (a JSON array in `customUnitsData`).
struct CustomUnit
{
    QUuid id;
    QString name;
    QString unitCode;
    bool isRemoved = false;

    bool operator==(const CustomUnit&) const = default;

    // The list stored as JSON; empty for no data or data that does not read (an element without "name").
    static QList<CustomUnit> decodeList(const std::optional<QByteArray>& data);
    static QByteArray encodeList(const QList<CustomUnit>& units);
    // The unit of that name (trimmed, case-insensitive): an active one first, then a removed one.
    static std::optional<CustomUnit> named(const QList<CustomUnit>& units, const QString& name);
};

namespace EInvoiceUnitCode {

// The code of a built-in unit ("Stück" C62, "Std." HUR, "kg" KGM, …); none for any other text.
std::optional<QString> builtInCode(const QString& unit);
// The built-in code, else the code of the company's unit of that name, else "C62".
QString forUnit(const QString& unit, const QList<CustomUnit>& customUnits);

} // namespace EInvoiceUnitCode
