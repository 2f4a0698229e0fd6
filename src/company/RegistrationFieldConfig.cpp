// The register fields the profile form asks for in each country.
#include "company/RegistrationFieldConfig.h"

// Maps a company's country to the rows of register input, each joining a label, an example and the
// attribute the row edits. The list is built anew on each call, and its order is the display
// order. The same attribute serves several countries under different labels, so the key, not the
// label, tells where a value belongs.
QList<RegistrationFieldConfig> RegistrationFieldConfig::fields(CompanyCountry country)
{
    using F = RegistrationField;
    switch (country) {
    case CompanyCountry::germany:
        return {
            { QStringLiteral("Registergericht"), QStringLiteral("Amtsgericht München"), F::registerCourt },
            { QStringLiteral("Registernummer"), QStringLiteral("HRB 12345"), F::registerNumber },
            { QStringLiteral("registeredSeat.label"), QStringLiteral("Potsdam"), F::registeredSeat },
        };
    case CompanyCountry::austria:
        return { { QStringLiteral("Firmenbuchnummer"), QStringLiteral("FN 123456a"), F::registerNumber } };
    case CompanyCountry::switzerland:
        // The same empty list as the fallback at the end, so a caller cannot tell the two apart.
        return {};
    case CompanyCountry::france:
        return {
            { QStringLiteral("RCS"), QStringLiteral("RCS Paris 123 456 789"), F::rcs },
            { QStringLiteral("SIRET"), QStringLiteral("12345678901234"), F::siret },
            { QStringLiteral("Capital social"), QStringLiteral("10.000 €"), F::shareCapital },
        };
    case CompanyCountry::luxembourg:
        return {
            { QStringLiteral("RCS-Nummer"), QStringLiteral("B123456"), F::rcs },
            { QStringLiteral("Niederlassungsgenehmigung"), QStringLiteral("10012345/0"), F::businessPermit },
        };
    case CompanyCountry::netherlands:
        return {
            { QStringLiteral("KvK-Nummer"), QStringLiteral("12345678"), F::registerNumber },
            { QStringLiteral("registeredSeat.label.NL"), QStringLiteral("Amsterdam"), F::registeredSeat },
        };
    }
    return {};
}
