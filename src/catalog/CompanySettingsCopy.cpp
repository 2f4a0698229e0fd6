// The settings a new company takes over from the active one.
#include "catalog/CompanySettingsCopy.h"

#include "model/CompanyProfile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The stored design with the letterhead part reset; every other key stays as stored. A design that
// does not read as a JSON object is the standard design, which is stored as no data.
std::optional<QByteArray> designWithoutLetterhead(const std::optional<QByteArray>& data)
{
    // No data and empty data both mean the standard design, so neither gets a letterhead object
    // written.
    if (!data || data->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    // Valid JSON with an array at the top is turned away like a parse error, because the reset
    // below needs an object to insert into.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject design = document.object();
    // Inserting under an existing key replaces its whole value, so nothing of the source's
    // letterhead survives, not even keys missing from this list. A design
    // {"a":1,"letterhead":{"enabled":true,"b":2}} keeps "a" with 1, while "enabled" becomes false
    // and "b" is gone. A design that had no letterhead entry gains this one.
    design.insert(QStringLiteral("letterhead"),
        QJsonObject {
            { QStringLiteral("enabled"), false },
            { QStringLiteral("contentTopMM"), 93 },
            { QStringLiteral("contentBottomMM"), 33.5 },
            { QStringLiteral("hideLogo"), false },
            { QStringLiteral("hideSenderLine"), false },
            { QStringLiteral("hideFooter"), false },
            { QStringLiteral("showPageNumbers"), false },
        });
    // QJsonObject keeps its keys sorted, so the bytes can differ from the stored ones in key order
    // and spacing even where the values agree.
    return QJsonDocument(design).toJson(QJsonDocument::Compact);
}

// Copies by attribute name through the generic value access. An empty source value is written too
// and overwrites what the target held, so the target ends up equal to the source for each listed
// name.
void copyAttributes(const CompanyProfile& source, CompanyProfile& target, const QStringList& names)
{
    for (const QString& name : names)
        target.setValue(name, source.value(name));
}

} // namespace

namespace CompanySettingsCopy {

// The names are plain strings that the compiler cannot check against the model: renaming an
// attribute of CompanyProfile means changing it here as well. The list is built on the first call
// and then shared, so the returned reference stays valid between calls. "customUnitsData" travels
// as stored bytes, so the new company's units keep the identifiers of the source's units, and
// units marked as removed come along.
const QStringList& generalAttributes()
{
    static const QStringList names = {
        QStringLiteral("invoiceNumberPrefix"),
        QStringLiteral("invoiceNumberPattern"),
        QStringLiteral("invoiceNumberDailyReset"),
        QStringLiteral("customInvoiceNumbers"),
        QStringLiteral("quoteNumberPrefix"),
        QStringLiteral("quoteNumberPattern"),
        QStringLiteral("cancellationNumberPrefix"),
        QStringLiteral("cancellationNumberPattern"),
        QStringLiteral("correctionNumberPrefix"),
        QStringLiteral("correctionNumberPattern"),
        QStringLiteral("creditNoteNumberPrefix"),
        QStringLiteral("creditNoteNumberPattern"),
        QStringLiteral("depositNumberPrefix"),
        QStringLiteral("depositNumberPattern"),
        QStringLiteral("orderConfirmationNumberPrefix"),
        QStringLiteral("orderConfirmationNumberPattern"),
        QStringLiteral("deliveryNoteNumberPrefix"),
        QStringLiteral("deliveryNoteNumberPattern"),
        QStringLiteral("customerNumberPrefix"),
        QStringLiteral("articleNumberPrefix"),
        QStringLiteral("reminderPrefix"),
        QStringLiteral("defaultHeaderNote"),
        QStringLiteral("defaultInvoiceNotes"),
        QStringLiteral("defaultQuoteHeaderNote"),
        QStringLiteral("defaultQuoteFooterNote"),
        QStringLiteral("defaultDepositHeaderNote"),
        QStringLiteral("defaultDepositFooterNote"),
        QStringLiteral("defaultFinalInvoiceHeaderNote"),
        QStringLiteral("defaultFinalInvoiceFooterNote"),
        QStringLiteral("defaultOrderConfirmationHeaderNote"),
        QStringLiteral("defaultOrderConfirmationFooterNote"),
        QStringLiteral("defaultDeliveryNoteHeaderNote"),
        QStringLiteral("defaultDeliveryNoteFooterNote"),
        QStringLiteral("emailSubjectTemplate"),
        QStringLiteral("emailBodyTemplate"),
        QStringLiteral("defaultPaymentTermDays"),
        QStringLiteral("quoteValidityDays"),
        QStringLiteral("defaultPricesIncludeVat"),
        QStringLiteral("paymentMethodRaw"),
        QStringLiteral("paymentQRCodeEnabled"),
        QStringLiteral("customUnitsData"),
        QStringLiteral("accentColorHex"),
        QStringLiteral("headerMode"),
        QStringLiteral("showSenderLine"),
    };
    return names;
}

// Kept apart from the general list because copyCompanySettings() takes these over on a condition.
// An attribute added here is copied just between companies of one country; one that should always
// be copied belongs in generalAttributes().
const QStringList& datevAttributes()
{
    static const QStringList names = {
        QStringLiteral("datevEnabled"),
        QStringLiteral("datevFiscalYearStartMonth"),
        QStringLiteral("datevKontenrahmenRaw"),
        QStringLiteral("datevSachkontenLength"),
        QStringLiteral("datevSammeldebitorAccount"),
        QStringLiteral("datevKleinunternehmerAccount"),
        QStringLiteral("datevReverseChargeAccount"),
        QStringLiteral("datevReverseChargeEUAccount"),
        QStringLiteral("datevNotTaxableAccount"),
        QStringLiteral("datevIntraCommunityAccount"),
        QStringLiteral("datevExportAccount"),
        QStringLiteral("datevMarginTaxedAccount"),
        QStringLiteral("datevMarginUntaxedAccount"),
        QStringLiteral("datevFlatRateAccount"),
        QStringLiteral("datevFlatRateBeverageAccount"),
        QStringLiteral("datevFestschreibung"),
        QStringLiteral("datevAccountMappingData"),
        QStringLiteral("datevDepositMappingData"),
    };
    return names;
}

// The target's country comes from the parameter and is not read from `target`, so it need not be
// set there yet. Nothing is saved here.
void copyCompanySettings(const CompanyProfile& source, CompanyProfile& target, CompanyCountry country)
{
    copyAttributes(source, target, generalAttributes());
    // When the countries differ, the target's own bookkeeping values stay untouched; they are not
    // cleared.
    if (CompanyCountry::fromStored(source.country()) == country)
        copyAttributes(source, target, datevAttributes());
    // Runs even when the source has no usable design; the target's design data is then set to
    // none, which replaces any design it had.
    target.setDesignSettingsData(designWithoutLetterhead(source.designSettingsData()));
    // Has to follow the general copy, which carries "customInvoiceNumbers" over. With true in the
    // source and France as the country, the copy writes true and this line turns it to false; in
    // the reverse order true would remain.
    if (country == CompanyCountry::france)
        target.setCustomInvoiceNumbers(false);
}

} // namespace CompanySettingsCopy
