// The entity CompanyProfile: the profile and all settings of the main company.
#pragma once

#include "model/ManagedObject.h"

#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/OperationNature.h"

#include <optional>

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
    // The agricultural flat-rate scheme: "de.24" stored on a company in Germany.
    std::optional<FlatRateScheme> flatRateScheme() const;
    // From `defaultOperationNatureRaw`; absent or unknown reads as services.
    OperationNature defaultOperationNature() const;

protected:
    void awakeFromInsert() override;
};
