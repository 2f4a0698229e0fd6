// The verdict on a proposed name for a company's own unit.
#include "catalog/CustomUnitNameCheck.h"

#include "catalog/UnitVocabulary.h"
#include "store/LocalizedStrings.h"

// Maps a name verdict to its localized text, and gathers the texts to expect by running sample
// verdicts through that same mapping, so both share one wording.
std::optional<QString> CustomUnitNameCheck::message(const QString& trimmedName) const
{
    switch (kind) {
    case Kind::empty:
    case Kind::available:
        return std::nullopt;
    case Kind::tooLong:
        return LocalizedStrings::plural(QStringLiteral("Höchstens %lld Zeichen."), maximumLength);
    case Kind::conflictsWithFixedUnit:
        return LocalizedStrings::format(
            QStringLiteral("„%@“ gibt es schon als feste Einheit „%@“."), { trimmedName, fixedUnit });
    case Kind::duplicate:
        return LocalizedStrings::text(QStringLiteral("Diese Einheit gibt es schon."));
    }
    return std::nullopt;
}

QStringList CustomUnitNameCheck::possibleMessages()
{
    QStringList messages;
    // Neither text quotes the name or a fixed unit, so empty values already give the final
    // wording.
    for (const Kind kind : { Kind::tooLong, Kind::duplicate })
        messages.append(CustomUnitNameCheck { kind, {} }.message(QString()).value_or(QString()));
    // The unit also takes the place of the typed name, because this text quotes both: "kg" fills
    // both pairs of quotation marks.
    for (const QString& unit : UnitVocabulary::fixedUnits())
        messages.append(CustomUnitNameCheck { Kind::conflictsWithFixedUnit, unit }.message(unit).value_or(QString()));
    return messages;
}
