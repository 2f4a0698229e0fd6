// The company facts of the client editor.
#include "partners/ClientCompanyFacts.h"

#include "model/CompanyProfile.h"
#include "tax/TextTrimming.h"

// Copies what the client editor needs out of the company profile, so that its rules work on plain
// values afterwards. A null profile leaves the defaults with hasProfile false. The rules check
// that flag first: they then answer as for a German company, but without direct debit and flat
// rate.
ClientCompanyFacts ClientCompanyFacts::of(const CompanyProfile* profile)
{
    ClientCompanyFacts facts;
    if (!profile)
        return facts;
    facts.hasProfile = true;
    facts.country = profile->country();
    facts.customerNumberPrefix = profile->customerNumberPrefix();
    // An identifier made up of blanks counts as not filled in.
    facts.hasCreditorID = !TextTrimming::trimmed(profile->glaeubigerID().value_or(QString())).isEmpty();
    facts.offersFlatRate = profile->flatRateScheme().has_value();
    facts.datevEnabled = profile->datevEnabled();
    facts.datevAccountLength = profile->datevSachkontenLength();
    facts.datevCollectiveDebtorAccount = profile->datevSammeldebitorAccount();
    facts.defaultHeaderNote = profile->defaultHeaderNote();
    facts.defaultFooterNote = profile->defaultInvoiceNotes();
    return facts;
}

CompanyCountry ClientCompanyFacts::companyCountry() const
{
    return hasProfile ? CompanyCountry::fromStored(country) : CompanyCountry(CompanyCountry::germany);
}

QString ClientCompanyFacts::homeCountry() const
{
    return hasProfile ? country : QStringLiteral("DE");
}

bool ClientCompanyFacts::allowsDirectDebit() const
{
    // The country is kept as stored, so it is raised to upper case here and "ch" is excluded just
    // like "CH".
    return hasProfile && country.toUpper() != QLatin1String("CH");
}

QList<TaxModeChoice> ClientCompanyFacts::offeredTaxModeChoices() const
{
    return TaxModeChoice::clientOptions(companyCountry(), hasProfile && offersFlatRate);
}
