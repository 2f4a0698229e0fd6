// The verdict on a proposed name for a company's own unit, and the message the editor shows for it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct CustomUnitNameCheck
{
    enum class Kind { empty, tooLong, conflictsWithFixedUnit, duplicate, available };

    // The longest name, in user-perceived characters.
    static constexpr int maximumLength = 20;

    Kind kind = Kind::empty;
    // The built-in unit's display text, for conflictsWithFixedUnit.
    QString fixedUnit;

    bool operator==(const CustomUnitNameCheck&) const = default;
    bool isAvailable() const { return kind == Kind::available; }

    // The text under the name field: none for an empty or an available name. `trimmedName` is the
    // name as checked.
    std::optional<QString> message(const QString& trimmedName) const;
    // The messages the editor may show, a conflict with each built-in unit of the menus among them:
    // the line under the name keeps the room of the tallest.
    static QStringList possibleMessages();
};
