// The input of the onboarding wizard: what the user typed and chose, the checks that block a step,
// and how the input becomes a company's profile.
#pragma once

#include "model/IdentifierChecks.h"
#include "tax/CompanyCountry.h"
#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"
#include "tax/TaxModeChoice.h"

#include <QString>

#include <optional>

class CompanyProfile;

struct OnboardingForm
{
    // The fields whose input can be wrong; each names its own problem beside it.
    enum class Field { ownerLastName, street, postalCode, city, email, phone, vatID, taxNumber, iban, bic };

    CompanyCountry country;
    QString companyName;
    QString ownerFirstName;
    QString ownerLastName;
    QString street;
    QString postalCode;
    QString city;
    QString email;
    QString phone;
    TaxMode taxMode = TaxMode::regular;
    std::optional<FlatRateScheme> flatRate;
    QString taxNumber;
    QString vatID;
    QString bankName;
    QString iban;
    QString bic;
    QString accountHolder;

    bool operator==(const OnboardingForm&) const = default;

    // The country of the locale's region when it is one of the six (in any case), else Germany.
    OnboardingForm();
    explicit OnboardingForm(const QString& localeRegion);

    // Writes the input into the profile: names and address as typed; e-mail trimmed; phone, tax
    // number and VAT ID trimmed and none when empty (no tax number in the Netherlands); bank fields
    // as typed and none when empty; the country with its tax region and standard rate; the flat-rate
    // scheme only beside the regular mode in Germany.
    void apply(CompanyProfile& profile) const;

    // Last name, street, postal code and city hold more than blanks.
    bool isCompanyStepComplete() const;
    // Neither identifier outside Switzerland; in the Netherlands only the VAT ID counts.
    bool isMissingTaxID() const;
    // What the missing-identifier warning says for the country.
    QString taxIDWarningMessage() const;

    // The choice the cards mark, derived from mode and scheme.
    TaxModeChoice selectedTaxChoice() const;
    // The choices offered for the country, in order.
    QList<TaxModeChoice> taxChoices() const;
    void selectTaxChoice(TaxModeChoice choice);
    bool showsTaxNumberField() const;

    // The problem of a field's input, named for the user; none when the input is fine. A required
    // field is wrong only when empty; a VAT ID that belongs to another country and an IBAN that cannot
    // be right are wrong as soon as they are typed.
    std::optional<QString> problem(Field field) const;
    // Every problem the field may show, in any country, for the line beneath it that keeps their room.
    static QStringList possibleProblems(Field field);
    // The identifier checks every form shares, for the given fields: postal code (of the form's
    // country), e-mail, phone, VAT ID, the Swiss UID, IBAN and BIC.
    QList<IdentifierChecks::Field> identifierFields(const QList<Field>& fields) const;
    // What a field shows beside it: its problem, else the finding of the shared identifier check.
    std::optional<QString> fieldText(Field field) const;
    // The start a VAT ID of the country has: "DE", "ATU", "CHE", "FR", "LU", "NL".
    static QString vatIDPrefix(CompanyCountry country);
    // Example texts of the tax step's fields.
    static QString taxNumberExample(CompanyCountry country);
    static QString vatIDExample(CompanyCountry country);
};
