// The ISO codes of the 27 EU member states.
#include "tax/EuMemberStates.h"

// Returns one shared, constant set that is built on the first call, which C++ makes safe across
// threads, and lives until the program ends. Lookups compare exactly, so "de" is not found:
// callers need to pass an upper-case code, not a country name.
const QSet<QString>& euMemberStateCodes()
{
    static const QSet<QString> codes = {
        QStringLiteral("AT"),
        QStringLiteral("BE"),
        QStringLiteral("BG"),
        QStringLiteral("CY"),
        QStringLiteral("CZ"),
        QStringLiteral("DE"),
        QStringLiteral("DK"),
        QStringLiteral("EE"),
        QStringLiteral("ES"),
        QStringLiteral("FI"),
        QStringLiteral("FR"),
        QStringLiteral("GR"),
        QStringLiteral("HR"),
        QStringLiteral("HU"),
        QStringLiteral("IE"),
        QStringLiteral("IT"),
        QStringLiteral("LT"),
        QStringLiteral("LU"),
        QStringLiteral("LV"),
        QStringLiteral("MT"),
        QStringLiteral("NL"),
        QStringLiteral("PL"),
        QStringLiteral("PT"),
        QStringLiteral("RO"),
        QStringLiteral("SE"),
        QStringLiteral("SI"),
        QStringLiteral("SK"),
    };
    return codes;
}
