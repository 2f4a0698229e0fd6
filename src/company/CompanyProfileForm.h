// The input of the company profile form: every value the user edits, loaded once from the profile,
// compared with what was loaded, and written back to the profile of one company in a single save.
#pragma once

#include "company/ManagementKind.h"
#include "company/scope/CompanyScope.h"
#include "model/IdentifierChecks.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/OperationNature.h"
#include "tax/TaxMode.h"
#include "tax/TaxModeChoice.h"
#include "tax/TaxRegion.h"
#include "tax/VATRate.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class ActiveCompany;
class CompanyProfile;
class ObjectContext;

class CompanyProfileForm : public QObject
{
    Q_OBJECT

public:
    // The values that decide whether the form holds unsaved input: two forms hold the same input
    // exactly when their values are equal.
    struct Values
    {
        QString companyName;
        QString legalFormID = QStringLiteral("einzelunternehmen");
        QString legalFormCustom;
        QString ownerAcademicTitle;
        QString ownerFirstName;
        QString ownerLastName;
        QString furtherManagers;
        QString supervisoryBoardChair;
        bool ownerChairsBoard = false;
        QString registeredSeat;
        QString generalPartnerName;
        QString generalPartnerSeat;
        QString generalPartnerRegisterCourt;
        QString generalPartnerRegisterNumber;
        QString street;
        QString postalCode;
        QString city;
        QString country = QStringLiteral("DE");
        QString email;
        QString phone;
        QString website;
        QString taxNumber;
        QString vatID;
        TaxMode taxMode = TaxMode::regular;
        std::optional<FlatRateScheme> flatRate;
        TaxRegion taxRegion = TaxRegion::germany;
        OperationNature defaultOperationNature = OperationNature::services;
        bool vatOnDebits = false;
        bool cashAccounting = false;
        QList<VATRate> customVATRates;
        QString registerCourt;
        QString registerNumber;
        QString rcs;
        QString siret;
        QString shareCapital;
        QString businessPermitNumber;
        QString bankName;
        QString iban;
        QString bic;
        QString accountHolder;
        QString secondIBAN;
        QString secondBankName;
        QString qrIban;
        QString glaeubigerID;
        bool paymentQRCodeEnabled = true;
        std::optional<QByteArray> logoData;

        bool operator==(const Values&) const = default;
    };

    // Whether a chosen country was taken over at once or waits for the user's confirmation.
    enum class CountryRequest { unchanged, applied, needsConfirmation };

    explicit CompanyProfileForm(QObject* parent = nullptr);
    ~CompanyProfileForm() override;

    // ---- Company ---------------------------------------------------------------------------------
    // The company whose profile the form edits; a different company empties and reloads the form.
    const CompanyScope& scope() const { return m_scope; }
    // Loads the profile once per company: after the first load (or a change of company) the input
    // stays as the user left it. The profile may be none (a main company before its first save).
    void loadIfNeeded(const CompanyScope& scope, CompanyProfile* profile);
    bool isLoaded() const { return m_loadedSnapshot.has_value(); }
    // Whether the stored profile still reads as the form loaded it (another window or process may
    // have saved it since); counters and lists the form does not show leave it so.
    bool storedReadsAsLoaded(const CompanyProfile& profile) const;
    // Throws the input away and loads the profile again.
    void reload(CompanyProfile* profile);

    // ---- Values ----------------------------------------------------------------------------------
    const Values& values() const { return m_values; }
    // Changes values and tells the views; unsaved input follows from the comparison with the load.
    void edit(const std::function<void(Values&)>& change);
    bool hasUnsavedChanges() const;

    // Only in the form: whether the optional blocks are shown, and the own rate being typed.
    bool showsFurtherManagers() const { return m_showsFurtherManagers; }
    bool showsSupervisoryBoard() const { return m_showsSupervisoryBoard; }
    bool showsSecondAccount() const { return m_showsSecondAccount; }
    void setShowsFurtherManagers(bool shown);
    void setShowsSupervisoryBoard(bool shown);
    void setShowsSecondAccount(bool shown);
    const QString& newCustomRate() const { return m_newCustomRate; }
    void setNewCustomRate(const QString& text);
    // Removing an optional block empties the values it holds.
    void removeFurtherManagers();
    void removeSupervisoryBoard();
    void removeSecondAccount();

    // ---- Derived values --------------------------------------------------------------------------
    // The form's country; a code that is none of the six (after upper-casing) counts as Germany.
    CompanyCountry companyCountry() const;
    // The country when the code is one of the six; none otherwise.
    std::optional<CompanyCountry> knownCountry() const;
    // The owner's role for the legal form: "Inhaber" when the form is unknown.
    QString representativeLabel() const;
    std::optional<ManagementKind> managementKind() const;
    bool showsRegistrationCard() const;
    QString registrationCardTitle() const;
    bool showsGeneralPartnerCard() const;
    // Netherlands only: no valid KvK number in the register number.
    bool showsKvKWarning() const;

    // ---- Tax -------------------------------------------------------------------------------------
    // The tax-mode cards offered for the country.
    QList<TaxModeChoice> taxModeChoices() const;
    // The card that shows the mode; none for a mode no card stands for.
    std::optional<TaxModeChoice> taxModeChoice() const;
    void setTaxModeChoice(TaxModeChoice choice);
    bool showsFrenchOptions() const;
    bool showsVATOnDebits() const;
    bool showsCashAccounting() const;
    bool showsTaxNumberField() const;
    // Neither VAT ID nor (outside the Netherlands) tax number, outside Switzerland. Blanks count as input.
    bool isTaxIdentifierMissing() const;
    // The warning of the tax card and the alert before saving.
    QString taxIdentifierWarning() const;
    static QString taxWarningTitle();
    QString taxWarningMessage() const;
    // "Verfügbare Sätze: 19 %, 7 %".
    QString availableRatesText() const;
    // Adds the typed own rate ("10,5" or "10.5", above 0 up to 100, not within 0.001 of a listed
    // rate), keeps the list sorted highest first with the rate 0 at its end, and empties the field.
    // Other input is ignored and stays in the field. True when a rate was added.
    bool addCustomRate();
    // Removes every own rate equal to the given one.
    void removeCustomRate(double rate);
    // The text of an own-rates row.
    static QString customRateRowText(const VATRate& rate);
    static VATRate zeroRate();

    // ---- Bank ------------------------------------------------------------------------------------
    bool showsSwissBankFields() const;
    bool showsCreditorID() const;
    bool showsPaymentQRSwitch() const;

    // ---- Identifiers -------------------------------------------------------------------------------
    // The form's identifiers for the checks every form shares: postal code (of the form's country),
    // e-mail, phone, VAT ID, the Swiss UID in the tax number, IBAN, second IBAN, BIC and, for a Swiss
    // company, the QR-IBAN.
    QList<IdentifierChecks::Field> identifierFields() const;
    QList<IdentifierChecks::Finding> identifierFindings() const;
    // The unusual values the user has not yet agreed to keep; agreeing keeps exactly these values.
    QList<IdentifierChecks::Finding> unconfirmedFindings() const;
    void confirmFindings();

    // ---- Country change --------------------------------------------------------------------------
    // The country chosen in the picker: taken over at once, unless the company's stored country is
    // another one and the company has issued a document; then it waits in pendingCountry().
    // `hasIssuedDocuments` is asked only when it matters.
    CountryRequest requestCountry(
        CompanyCountry country, const CompanyProfile* storedProfile, const std::function<bool()>& hasIssuedDocuments);
    const std::optional<CompanyCountry>& pendingCountry() const { return m_pendingCountry; }
    void confirmPendingCountry();
    void cancelPendingCountry();
    // Sets the country and its tax region, a legal form the country offers, and a Swiss VAT ID
    // from a Swiss UID in the tax number.
    void applyCountry(CompanyCountry country);
    static QString countryChangeTitle();
    QString countryChangeMessage(CompanyCountry pending, const CompanyProfile* storedProfile) const;

    // ---- Saving ----------------------------------------------------------------------------------
    // Writes the values into the profile (a new main profile when there is none); an additional
    // company without profile is a rule error. Changes only the profile object.
    Result<CompanyProfile*> writeProfile(CompanyProfile* profile, ObjectContext& context) const;
    // Writes and saves in one step. After a failure the context holds what it held before and the
    // form keeps its input and stays changed; after success the form is unchanged and the active
    // company refreshed.
    Status save(CompanyProfile* profile, ObjectContext& context, ActiveCompany* activeCompany);
    // What the alert of a failed save says.
    static QString saveFailureMessage(const Error& error);

Q_SIGNALS:
    // Any value or shown block changed; views redraw.
    void changed();
    void hasUnsavedChangesChanged(bool hasChanges);
    void pendingCountryChanged();
    // The form was emptied and loaded again (first load or another company).
    void loaded();

private:
    void load(const CompanyScope& scope, CompanyProfile* profile);
    void loadFromProfile(const CompanyProfile* profile);
    void notify(bool wasChanged);

    CompanyScope m_scope;
    Values m_values;
    std::optional<Values> m_loadedSnapshot;
    bool m_showsFurtherManagers = false;
    bool m_showsSupervisoryBoard = false;
    bool m_showsSecondAccount = false;
    QString m_newCustomRate;
    std::optional<CompanyCountry> m_pendingCountry;
    QSet<QString> m_confirmedFindings;
};
