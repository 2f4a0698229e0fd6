// The client editor's fields: how they are filled from a client, which are missing or invalid, the
// snapshot that tells input from the starting point, and how they are written back.
#pragma once

#include "model/ClientContact.h"
#include "model/IdentifierChecks.h"
#include "partners/ClientCompanyFacts.h"
#include "store/FieldRefusals.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Client;

struct ClientForm
{
    bool isCompany = false;
    QString companyName;
    QString salutation;
    QString academicTitle;
    QString firstName;
    QString lastName;
    QString additionalLine;
    QString street;
    QString postalCode;
    QString city;
    QString country = QStringLiteral("DE");
    QString vatID;
    QString leitwegID;
    QString customerNumber;
    QString email;
    QString phone;
    QList<ClientContact> additionalContacts;
    QString defaultPaymentTermDays;
    QString defaultTaxModeRaw;
    bool usesDirectDebit = false;
    QString mandateReference;
    QString debtorIBAN;
    QString directDebitText;
    QString siret;
    QString datevDebitorNumber;
    QString languageCode;
    bool showEmailTemplate = false;
    QString emailSubjectTemplate;
    QString emailBodyTemplate;
    bool showDocumentTexts = false;
    QString headerNoteTemplate;
    QString footerNoteTemplate;

    bool operator==(const ClientForm&) const = default;

    // The stored client's values. A stored tax mode the company does not offer loads as the default
    // entry; a payment term is clamped to 0 to 365 days.
    static ClientForm fromClient(const Client& client, const ClientCompanyFacts& company);

    // Field name → value, thirty entries. The contacts count in their normalised form; the template
    // and document texts only while their section is open.
    QMap<QString, QString> snapshot() const;

    // What keeps the form from being saved: the German names of the empty required fields, then those
    // whose value is there but wrong with why, in the banner's order; empty when the form may be saved.
    FieldRefusals refusals(const ClientCompanyFacts& company) const;
    // The names of both, the empty ones first.
    QStringList missingFields(const ClientCompanyFacts& company) const { return refusals(company).fields(); }

    // The tax mode chosen as the client's default when the company offers it; none for the default
    // entry and for a value it does not offer.
    std::optional<TaxModeChoice> selectedTaxModeChoice(const ClientCompanyFacts& company) const;
    // The warnings of the chosen tax mode about the client's VAT identifier and the mode itself.
    QStringList taxModeWarnings(const ClientCompanyFacts& company) const;
    // Every list of warnings the tax-mode choices may bring for the company, whatever the client's
    // country and VAT identifier: the room the editor keeps for them.
    static QList<QStringList> possibleTaxModeWarnings(const ClientCompanyFacts& company);
    // The hint under the VAT identifier: no country prefix, one of another country, or a number that
    // fails its country's pattern or check digit.
    std::optional<QString> vatIDHint() const;
    // The checks of the typed e-mail addresses, telephone number and postal code (for the country).
    std::optional<QString> emailHint() const;
    std::optional<QString> phoneHint() const;
    std::optional<QString> postalCodeHint() const;
    std::optional<QString> leitwegIDHint() const;
    // The identifiers for the checks every form shares: postal code (of the client's country), each
    // e-mail address, phone, VAT ID, Leitweg-ID and, while the client pays by direct debit, the
    // debtor's IBAN.
    QList<IdentifierChecks::Field> identifierFields() const;
    // The e-mail field holds two or more addresses.
    bool hasSeveralEmailAddresses() const;
    // The ISO code of the country field (a code or a known name); none for other texts.
    std::optional<QString> countryCode() const;

    // How the stored record is treated beyond the form's own fields.
    struct WriteOptions
    {
        // The stored contact data could not be read: it stays as it is, and the e-mail field is
        // stored as typed instead of being split into contacts.
        bool keepStoredContacts = false;
        // The stored tax mode and direct-debit data stay (no company profile is known to judge them).
        bool keepStoredTaxMode = false;
        bool keepStoredDirectDebit = false;
        // Written in place of the typed customer number (a claimed automatic number).
        std::optional<QString> customerNumber;
    };
    // Writes every attribute the form owns and `updatedAt`.
    void writeTo(Client& client, const ClientCompanyFacts& company, const WriteOptions& options) const;

    // The typed payment term when it is a whole number of days from 0 to 365.
    std::optional<int> paymentTermValue() const;
    // The typed IBAN passes the form and the check digits.
    bool hasValidDebtorIBAN() const;
};
