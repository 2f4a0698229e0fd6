// The facts of the company an import writes into, fixed when the wizard starts.
#pragma once

#include "company/scope/CompanyScope.h"
#include "tax/TaxRegion.h"

#include <QList>
#include <QString>

class CompanyProfile;

struct ImportProfileInfo
{
    QString defaultCountry;
    QString customerNumberPrefix;
    QString articleNumberPrefix;
    TaxRegion taxRegion;
    // Fractions (0.19 for 19 %): the profile's offered rates, then the flat rates of today when
    // the company applies the agricultural scheme.
    QList<double> availableRates;
    double defaultVATRate = 0.19;
    CompanyScope scope;
    bool catalogPricesIncludeVat = false;

    // The facts of the profile, or those of fallback() without one.
    explicit ImportProfileInfo(const CompanyProfile* profile);
    // A German main company with the prefixes "K-" and "ART-" and net prices.
    static const ImportProfileInfo& fallback();

private:
    ImportProfileInfo() = default;
};
