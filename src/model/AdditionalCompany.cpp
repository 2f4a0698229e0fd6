// The entity AdditionalCompany.
#include "model/AdditionalCompany.h"

// Registers the entity as a subentity of CompanyProfile with its own record name.
TALLWICK_DEFINE_SUBENTITY(AdditionalCompany, CompanyProfile,
    .recordName(QStringLiteral("Die Firma")))
