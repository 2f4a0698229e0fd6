// The register fields the profile form asks for in each country, with label and example value.
#pragma once

#include "company/RegistrationField.h"

#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

struct RegistrationFieldConfig
{
    // A localisation key (German wording or a dotted key).
    QString label;
    // An example value, shown as it stands.
    QString placeholder;
    RegistrationField key;

    bool operator==(const RegistrationFieldConfig&) const = default;

    // In display order; the list depends on the country only (none for Switzerland).
    static QList<RegistrationFieldConfig> fields(CompanyCountry country);
};
