// The register attributes a company profile can hold.
#include "company/RegistrationField.h"

// Ties each register attribute to the profile attribute it edits and to the symbol of its input
// field, through switches over the wrapped enum value. The list of values is built once and shared
// by reference; it is written by hand, so a new enumerator needs an entry there and in both
// switches.
const QList<RegistrationField>& RegistrationField::allCases()
{
    static const QList<RegistrationField> cases
        = { registerCourt, registerNumber, rcs, siret, shareCapital, businessPermit, registeredSeat };
    return cases;
}

QString RegistrationField::profileAttribute() const
{
    switch (m_value) {
    case registerCourt:
        return QStringLiteral("registerCourt");
    case registerNumber:
        return QStringLiteral("registerNumber");
    case rcs:
        return QStringLiteral("rcs");
    case siret:
        return QStringLiteral("siret");
    case shareCapital:
        return QStringLiteral("shareCapital");
    case businessPermit:
        return QStringLiteral("businessPermitNumber");
    case registeredSeat:
        return QStringLiteral("registeredSeat");
    }
    // Reached only when the stored value matches no enumerator. Without a default label, compilers
    // can warn about an enumerator the switch leaves out.
    return {};
}

QString RegistrationField::symbolName() const
{
    switch (m_value) {
    case registerCourt:
        return QStringLiteral("building.columns");
    case registerNumber:
        return QStringLiteral("number");
    case rcs:
        return QStringLiteral("doc.text");
    case siret:
        return QStringLiteral("number.circle");
    case shareCapital:
        return QStringLiteral("eurosign.circle");
    case businessPermit:
        return QStringLiteral("checkmark.seal");
    case registeredSeat:
        return QStringLiteral("mappin.and.ellipse");
    }
    return {};
}
