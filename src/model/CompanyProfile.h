// The entity CompanyProfile: the profile and all settings of the main company.
#pragma once

#include "numbering/vocabulary/DocumentType.h"
#include "store/ManagedObject.h"
#include "pdf/settings/DesignSettings.h"
#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/OperationNature.h"
#include "tax/TaxMode.h"
#include "tax/TaxRegion.h"
#include "tax/VATChoice.h"
#include "tax/VATRate.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

class Client;
class ObjectContext;

#define TALLWICK_COMPANY_PROFILE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Text, companyName, CompanyName) \
    ATTR(Text, ownerFirstName, OwnerFirstName) \
    ATTR(Text, ownerLastName, OwnerLastName) \
    ATTR(OptText, ownerAcademicTitle, OwnerAcademicTitle) \
    ATTR(Text, street, Street) \
    ATTR(Text, postalCode, PostalCode) \
    ATTR(Text, city, City) \
    ATTR(Text, country, Country) \
    ATTR(Text, email, Email) \
    ATTR(OptText, phone, Phone) \
    ATTR(OptText, website, Website) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt) \
    ATTR(OptDate, archivedAt, ArchivedAt) \
    ATTR(OptText, taxNumber, TaxNumber) \
    ATTR(OptText, vatID, VatID) \
    ATTR(Text, taxModeRaw, TaxModeRaw) \
    ATTR(OptText, flatRateSchemeRaw, FlatRateSchemeRaw) \
    ATTR(OptText, defaultOperationNatureRaw, DefaultOperationNatureRaw) \
    ATTR(Bool, vatOnDebits, VatOnDebits) \
    ATTR(Bool, cashAccounting, CashAccounting) \
    ATTR(Text, taxRegionRaw, TaxRegionRaw) \
    ATTR(Data, customVATRatesData, CustomVATRatesData) \
    ATTR(Double, defaultVATRate, DefaultVATRate) \
    ATTR(OptText, defaultVATCategoryRaw, DefaultVATCategoryRaw) \
    ATTR(OptText, vatExemptionRaw, VatExemptionRaw) \
    ATTR(Bool, defaultPricesIncludeVat, DefaultPricesIncludeVat) \
    ATTR(OptText, bankName, BankName) \
    ATTR(OptText, iban, Iban) \
    ATTR(OptText, bic, Bic) \
    ATTR(OptText, accountHolder, AccountHolder) \
    ATTR(OptText, secondBankName, SecondBankName) \
    ATTR(OptText, secondIBAN, SecondIBAN) \
    ATTR(OptText, glaeubigerID, GlaeubigerID) \
    ATTR(OptText, qrIban, QrIban) \
    ATTR(Bool, paymentQRCodeEnabled, PaymentQRCodeEnabled) \
    ATTR(OptText, paymentMethodRaw, PaymentMethodRaw) \
    ATTR(Int32, defaultPaymentTermDays, DefaultPaymentTermDays) \
    ATTR(Int32, quoteValidityDays, QuoteValidityDays) \
    ATTR(Text, invoiceNumberPrefix, InvoiceNumberPrefix) \
    ATTR(Text, invoiceNumberPattern, InvoiceNumberPattern) \
    ATTR(Bool, invoiceNumberDailyReset, InvoiceNumberDailyReset) \
    ATTR(Bool, customInvoiceNumbers, CustomInvoiceNumbers) \
    ATTR(Text, quoteNumberPrefix, QuoteNumberPrefix) \
    ATTR(Text, quoteNumberPattern, QuoteNumberPattern) \
    ATTR(Text, cancellationNumberPrefix, CancellationNumberPrefix) \
    ATTR(Text, cancellationNumberPattern, CancellationNumberPattern) \
    ATTR(Text, correctionNumberPrefix, CorrectionNumberPrefix) \
    ATTR(Text, correctionNumberPattern, CorrectionNumberPattern) \
    ATTR(Text, creditNoteNumberPrefix, CreditNoteNumberPrefix) \
    ATTR(Text, creditNoteNumberPattern, CreditNoteNumberPattern) \
    ATTR(Text, depositNumberPrefix, DepositNumberPrefix) \
    ATTR(Text, depositNumberPattern, DepositNumberPattern) \
    ATTR(Text, orderConfirmationNumberPrefix, OrderConfirmationNumberPrefix) \
    ATTR(Text, orderConfirmationNumberPattern, OrderConfirmationNumberPattern) \
    ATTR(Text, deliveryNoteNumberPrefix, DeliveryNoteNumberPrefix) \
    ATTR(Text, deliveryNoteNumberPattern, DeliveryNoteNumberPattern) \
    ATTR(Text, customerNumberPrefix, CustomerNumberPrefix) \
    ATTR(Text, articleNumberPrefix, ArticleNumberPrefix) \
    ATTR(OptText, reminderPrefix, ReminderPrefix) \
    ATTR(OptText, defaultHeaderNote, DefaultHeaderNote) \
    ATTR(OptText, defaultInvoiceNotes, DefaultInvoiceNotes) \
    ATTR(OptText, defaultQuoteHeaderNote, DefaultQuoteHeaderNote) \
    ATTR(OptText, defaultQuoteFooterNote, DefaultQuoteFooterNote) \
    ATTR(OptText, defaultDepositHeaderNote, DefaultDepositHeaderNote) \
    ATTR(OptText, defaultDepositFooterNote, DefaultDepositFooterNote) \
    ATTR(OptText, defaultFinalInvoiceHeaderNote, DefaultFinalInvoiceHeaderNote) \
    ATTR(OptText, defaultFinalInvoiceFooterNote, DefaultFinalInvoiceFooterNote) \
    ATTR(OptText, defaultOrderConfirmationHeaderNote, DefaultOrderConfirmationHeaderNote) \
    ATTR(OptText, defaultOrderConfirmationFooterNote, DefaultOrderConfirmationFooterNote) \
    ATTR(OptText, defaultDeliveryNoteHeaderNote, DefaultDeliveryNoteHeaderNote) \
    ATTR(OptText, defaultDeliveryNoteFooterNote, DefaultDeliveryNoteFooterNote) \
    ATTR(OptText, emailSubjectTemplate, EmailSubjectTemplate) \
    ATTR(OptText, emailBodyTemplate, EmailBodyTemplate) \
    ATTR(Bool, datevEnabled, DatevEnabled) \
    ATTR(OptText, datevBeraterNumber, DatevBeraterNumber) \
    ATTR(OptText, datevMandantNumber, DatevMandantNumber) \
    ATTR(Int32, datevFiscalYearStartMonth, DatevFiscalYearStartMonth) \
    ATTR(OptText, datevKontenrahmenRaw, DatevKontenrahmenRaw) \
    ATTR(Int32, datevSachkontenLength, DatevSachkontenLength) \
    ATTR(OptText, datevSammeldebitorAccount, DatevSammeldebitorAccount) \
    ATTR(OptText, datevKleinunternehmerAccount, DatevKleinunternehmerAccount) \
    ATTR(OptText, datevReverseChargeAccount, DatevReverseChargeAccount) \
    ATTR(OptText, datevReverseChargeEUAccount, DatevReverseChargeEUAccount) \
    ATTR(OptText, datevNotTaxableAccount, DatevNotTaxableAccount) \
    ATTR(OptText, datevIntraCommunityAccount, DatevIntraCommunityAccount) \
    ATTR(OptText, datevExportAccount, DatevExportAccount) \
    ATTR(OptText, datevMarginTaxedAccount, DatevMarginTaxedAccount) \
    ATTR(OptText, datevMarginUntaxedAccount, DatevMarginUntaxedAccount) \
    ATTR(OptText, datevFlatRateAccount, DatevFlatRateAccount) \
    ATTR(OptText, datevFlatRateBeverageAccount, DatevFlatRateBeverageAccount) \
    ATTR(Bool, datevFestschreibung, DatevFestschreibung) \
    ATTR(Data, datevAccountMappingData, DatevAccountMappingData) \
    ATTR(Data, datevDepositMappingData, DatevDepositMappingData) \
    ATTR(LargeData, logoData, LogoData) \
    ATTR(OptText, accentColorHex, AccentColorHex) \
    ATTR(Data, designSettingsData, DesignSettingsData) \
    ATTR(LargeData, letterheadPDFData, LetterheadPDFData) \
    ATTR(Bool, showSenderLine, ShowSenderLine) \
    ATTR(OptText, headerMode, HeaderMode) \
    ATTR(OptText, legalFormID, LegalFormID) \
    ATTR(OptText, legalFormCustom, LegalFormCustom) \
    ATTR(OptText, registerCourt, RegisterCourt) \
    ATTR(OptText, registerNumber, RegisterNumber) \
    ATTR(OptText, rcs, Rcs) \
    ATTR(OptText, siret, Siret) \
    ATTR(OptText, shareCapital, ShareCapital) \
    ATTR(OptText, businessPermitNumber, BusinessPermitNumber) \
    ATTR(OptText, furtherManagers, FurtherManagers) \
    ATTR(OptText, supervisoryBoardChair, SupervisoryBoardChair) \
    ATTR(Bool, ownerChairsBoard, OwnerChairsBoard) \
    ATTR(OptText, registeredSeat, RegisteredSeat) \
    ATTR(OptText, generalPartnerName, GeneralPartnerName) \
    ATTR(OptText, generalPartnerSeat, GeneralPartnerSeat) \
    ATTR(OptText, generalPartnerRegisterCourt, GeneralPartnerRegisterCourt) \
    ATTR(OptText, generalPartnerRegisterNumber, GeneralPartnerRegisterNumber) \
    ATTR(Data, customUnitsData, CustomUnitsData)

class CompanyProfile : public ManagedObject
{
    TALLWICK_ENTITY(CompanyProfile, TALLWICK_COMPANY_PROFILE_PROPERTIES)

public:
    // The `country` upper-cased and read as a company country; any other text counts as Germany.
    CompanyCountry companyCountry() const;
    // The company's country, Germany where there is no profile.
    static CompanyCountry countryOf(const CompanyProfile *company);
    // The agricultural flat-rate scheme: "de.24" stored on a company in Germany.
    std::optional<FlatRateScheme> flatRateScheme() const;
    // From `defaultOperationNatureRaw`; absent or unknown reads as services.
    OperationNature defaultOperationNature() const;

    // ---- Profiles of the main company --------------------------------------------------------
    // Every plain profile (never an additional company), the preferred first; empty when the fetch fails.
    static QList<CompanyProfile *> fetchAll(ObjectContext &context);
    // Keeps the preferred profile, takes over the letterhead and design that it lacks from the others,
    // deletes them and saves; on a failed save rolls back and logs. Returns the kept profile. A
    // duplicate's design that is just the design every new company starts with is not taken over.
    static CompanyProfile *mergeDuplicates(ObjectContext &context);
    // Filled core fields: name, owner's last name, street, postal code, city, IBAN, tax number,
    // VAT ID and logo (0 to 9).
    int filledFieldCount() const;
    // More filled core fields first, then the earlier creation, then the smaller id text.
    bool isPreferred(const CompanyProfile &other) const;

    // ---- Document design -----------------------------------------------------------------------
    // The design decoded from `designSettingsData`; the fallback design when the data is absent,
    // empty or no JSON.
    DesignSettings designSettings() const;
    // Stores nothing for the fallback design, the JSON form of any other. Saving is the caller's.
    void setDesignSettings(const DesignSettings &design);

    // ---- Tax ------------------------------------------------------------------------------------
    // From `taxRegionRaw`; absent or unknown reads as Germany.
    TaxRegion taxRegion() const;
    void setTaxRegion(TaxRegion region);
    // From `taxModeRaw`; absent or unknown reads as regular.
    TaxMode taxMode() const;
    void setTaxMode(TaxMode mode);
    // The rates offered to the company's documents, labelled in the interface language.
    QList<VATRate> vatRateOptions() const;
    // Stores the own rates as JSON in `customVATRatesData`.
    void setCustomVATRates(const QList<VATRate> &rates);
    // New documents take gross prices: only in the regular tax mode.
    bool entersGrossPrices() const;
    // The default VAT choice of new lines: exempt for the category "E", else the stored rate.
    VATChoice defaultVAT() const;
    void setDefaultVAT(const VATChoice &choice);
    // Replaces a default rate that is no longer offered: by the country's standard rate when offered,
    // else the first positive offered rate; clears the default category.
    void adjustDefaultVATRate();

    // ---- Names and bank -------------------------------------------------------------------------
    // The company name, or else the owner's name with the academic title.
    QString displayName() const;
    QString displayNameWithoutTitle() const;
    // First and last name trimmed of blanks, optionally behind the title; empty without a name.
    QString ownerName(bool includingTitle) const;
    // The same rule over the stored parts, for readers that see rows rather than objects.
    static QString ownerName(const QString& firstName, const QString& lastName, const std::optional<QString>& title,
        bool includingTitle);
    // The second IBAN as printed: none when absent, empty or the same account as `iban`.
    std::optional<QString> secondIBANForDisplay() const;
    // The second account's bank, only when its IBAN is printed.
    std::optional<QString> secondBankNameForDisplay() const;

    // ---- Texts of new documents -------------------------------------------------------------
    std::optional<QString> invoiceHeaderNote(DocumentType kind, const Client *client) const;
    std::optional<QString> invoiceFooterNote(DocumentType kind, const Client *client) const;
    std::optional<QString> quoteHeaderNote(const Client *client) const;
    std::optional<QString> quoteFooterNote(const Client *client) const;
    std::optional<QString> orderConfirmationHeaderNote(const Client *client) const;
    std::optional<QString> orderConfirmationFooterNote(const Client *client) const;

protected:
    void awakeFromInsert() override;
};
