// The entity Client.
#include "model/Client.h"

#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"

#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QStringList>

#define TW_CLASS Client
TALLWICK_DEFINE_ENTITY(Client, TALLWICK_CLIENT_PROPERTIES,
    .index({QStringLiteral("companyID")}))
#undef TW_CLASS

void Client::awakeFromInsert()
{
    setIsCompany(false);
    setUsesDirectDebit(false);
    setStreet(QString());
    setPostalCode(QString());
    setCity(QString());
    setCountry(QStringLiteral("DE"));
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

QString Client::displayName() const
{
    const std::optional<QString> firm = companyName();
    if (isCompany() && firm && !firm->isEmpty())
        return *firm;
    return personName();
}

QString Client::personName() const
{
    QStringList parts;
    for (const std::optional<QString> &part : {academicTitle(), firstName(), lastName()}) {
        if (!part)
            continue;
        const QString trimmed = TextTrimming::trimmedBlanks(*part);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QLatin1Char(' '));
}

DeliveryAddress Client::deliveryAddress() const
{
    return DeliveryAddress::fromClient(displayName(), street(), additionalLine(), postalCode(), city(), country());
}

FrenchRules::ClientFacts Client::frenchRulesFacts() const
{
    return {isCompany(), country(), siret(), email(), vatID()};
}

namespace {

CompanyCountry countryOf(const CompanyProfile *company)
{
    return company ? company->companyCountry() : CompanyCountry(CompanyCountry::germany);
}

} // namespace

std::optional<TaxModeChoice> Client::defaultTaxModeChoice(const CompanyProfile *company) const
{
    const bool offersFlatRate = company && company->flatRateScheme();
    return TaxSetting::clientDefaultChoice(defaultTaxModeRaw(), countryOf(company), offersFlatRate);
}

TaxSetting Client::taxSettingForNewDocument(const Client *client, const CompanyProfile *company)
{
    std::optional<TaxSetting> companySetting;
    if (company)
        companySetting = TaxSetting{TaxMode::fromStored(company->taxModeRaw()), company->flatRateScheme()};
    return TaxSetting::forNewDocument(client ? client->defaultTaxModeChoice(company) : std::nullopt,
                                      countryOf(company), companySetting);
}
