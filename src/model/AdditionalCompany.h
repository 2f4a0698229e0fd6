// The entity AdditionalCompany: the profile and settings of one further company. It has exactly the
// attributes of CompanyProfile; a fetch of one entity never returns objects of the other.
#pragma once

#include "model/CompanyProfile.h"

class AdditionalCompany : public CompanyProfile
{
    TALLWICK_SUBENTITY(AdditionalCompany, CompanyProfile)
};
