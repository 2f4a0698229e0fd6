// The entity CompanyProfile.
#include "model/CompanyProfile.h"


#include <QDateTime>

#define TW_CLASS CompanyProfile
TALLWICK_DEFINE_ENTITY(CompanyProfile, TALLWICK_COMPANY_PROFILE_PROPERTIES)
#undef TW_CLASS

void CompanyProfile::awakeFromInsert()
{
    setCompanyName(QString());
    setOwnerFirstName(QString());
    setOwnerLastName(QString());
    setStreet(QString());
    setPostalCode(QString());
    setCity(QString());
    setCountry(QStringLiteral("DE"));
    setTaxModeRaw(QStringLiteral("regular"));
    setEmail(QString());
    setDefaultPaymentTermDays(14);
    setQuoteValidityDays(30);
    setDefaultVATRate(0.19);
    const QString pattern = QStringLiteral("{YYYY}-{NNN}");
    setInvoiceNumberPrefix(QStringLiteral("RE-"));
    setInvoiceNumberPattern(pattern);
    setInvoiceNumberDailyReset(false);
    setCustomInvoiceNumbers(false);
    setQuoteNumberPrefix(QStringLiteral("AN-"));
    setQuoteNumberPattern(pattern);
    setCancellationNumberPrefix(QStringLiteral("ST-"));
    setCancellationNumberPattern(pattern);
    setCorrectionNumberPrefix(QStringLiteral("RB-"));
    setCorrectionNumberPattern(pattern);
    setCreditNoteNumberPrefix(QStringLiteral("GS-"));
    setCreditNoteNumberPattern(pattern);
    setDepositNumberPrefix(QStringLiteral("AZ-"));
    setDepositNumberPattern(pattern);
    setOrderConfirmationNumberPrefix(QStringLiteral("AB-"));
    setOrderConfirmationNumberPattern(pattern);
    setDeliveryNoteNumberPrefix(QStringLiteral("LS-"));
    setDeliveryNoteNumberPattern(pattern);
    setCustomerNumberPrefix(QStringLiteral("K-"));
    setArticleNumberPrefix(QStringLiteral("ART-"));
    setTaxRegionRaw(QStringLiteral("DE"));
    setShowSenderLine(false);
    setDefaultPricesIncludeVat(false);
    setPaymentQRCodeEnabled(true);
    setDatevEnabled(false);
    setDatevFiscalYearStartMonth(1);
    setDatevSachkontenLength(4);
    setDatevFestschreibung(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

CompanyCountry CompanyProfile::companyCountry() const
{
    return CompanyCountry::fromStored(country());
}

std::optional<FlatRateScheme> CompanyProfile::flatRateScheme() const
{
    // A country text that is none of the six counts as Germany, as everywhere else.
    return FlatRateScheme::ofCompany(flatRateSchemeRaw(), companyCountry());
}

OperationNature CompanyProfile::defaultOperationNature() const
{
    return OperationNature::fromStored(defaultOperationNatureRaw()).value_or(OperationNature::services);
}
