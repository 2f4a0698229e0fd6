// What the client editor reads of the company profile of its window, taken once so the form's rules
// can be checked without a stored profile. An absent profile is a value of its own.
#pragma once

#include "tax/CompanyCountry.h"
#include "tax/TaxModeChoice.h"

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;

struct ClientCompanyFacts
{
    bool hasProfile = false;
    // The profile's country exactly as stored.
    QString country;
    QString customerNumberPrefix;
    // The SEPA creditor identifier is filled in.
    bool hasCreditorID = false;
    bool offersFlatRate = false;
    bool datevEnabled = false;
    int datevAccountLength = 4;
    std::optional<QString> datevCollectiveDebtorAccount;
    std::optional<QString> defaultHeaderNote;
    std::optional<QString> defaultFooterNote;

    static ClientCompanyFacts of(const CompanyProfile* profile);

    // Germany without a profile or for a code outside the six company countries.
    CompanyCountry companyCountry() const;
    // The country a client's address is read against: the profile's, "DE" without one.
    QString homeCountry() const;
    // Direct debit needs a profile of a company outside Switzerland.
    bool allowsDirectDebit() const;
    // The tax modes a client may have as its default, in their order.
    QList<TaxModeChoice> offeredTaxModeChoices() const;
};
