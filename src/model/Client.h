// The entity Client: a customer.
#pragma once

#include "company/scope/CompanyScope.h"
#include "numbering/vocabulary/ClientSalutation.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/ManagedObject.h"
#include "store/Result.h"
#include "tax/DeliveryAddress.h"
#include "tax/FrenchRules.h"
#include "tax/TaxModeChoice.h"
#include "tax/TaxSetting.h"

#include <QList>
#include <QStringList>

#include <optional>

class CompanyProfile;
class Invoice;
class Quote;
class RecurringInvoice;

#define TALLWICK_CLIENT_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Bool, isCompany, IsCompany) \
    ATTR(OptText, companyName, CompanyName) \
    ATTR(OptText, academicTitle, AcademicTitle) \
    ATTR(OptText, firstName, FirstName) \
    ATTR(OptText, lastName, LastName) \
    ATTR(OptText, additionalLine, AdditionalLine) \
    ATTR(Text, street, Street) \
    ATTR(Text, postalCode, PostalCode) \
    ATTR(Text, city, City) \
    ATTR(Text, country, Country) \
    ATTR(OptText, vatID, VatID) \
    ATTR(OptText, leitwegID, LeitwegID) \
    ATTR(Bool, usesDirectDebit, UsesDirectDebit) \
    ATTR(OptText, mandateReference, MandateReference) \
    ATTR(OptText, debtorIBAN, DebtorIBAN) \
    ATTR(OptText, directDebitText, DirectDebitText) \
    ATTR(OptText, siret, Siret) \
    ATTR(OptText, customerNumber, CustomerNumber) \
    ATTR(OptText, datevDebitorNumber, DatevDebitorNumber) \
    ATTR(OptText, email, Email) \
    ATTR(OptText, phone, Phone) \
    ATTR(Data, additionalContactsData, AdditionalContactsData) \
    ATTR(OptText, salutation, Salutation) \
    ATTR(OptText, emailSubjectTemplate, EmailSubjectTemplate) \
    ATTR(OptText, emailBodyTemplate, EmailBodyTemplate) \
    ATTR(OptText, headerNoteTemplate, HeaderNoteTemplate) \
    ATTR(OptText, footerNoteTemplate, FooterNoteTemplate) \
    ATTR(OptText, languageCode, LanguageCode) \
    ATTR(OptInt32, defaultPaymentTermDaysValue, DefaultPaymentTermDaysValue) \
    ATTR(OptText, defaultTaxModeRaw, DefaultTaxModeRaw) \
    TO_MANY(invoices, Invoices, Invoice, client, Nullify) \
    TO_MANY(quotes, Quotes, Quote, client, Nullify) \
    TO_MANY(recurringInvoices, RecurringInvoices, RecurringInvoice, client, Nullify) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt)

class Client : public ManagedObject
{
    TALLWICK_ENTITY(Client, TALLWICK_CLIENT_PROPERTIES)

public:
    // Why a client may not be deleted.
    enum class DeletionBlocker { documents, recurringInvoices };

    // The name shown everywhere: the firm of a business when it has one, else the person name.
    QString displayName() const;
    // Title, first and last name, each trimmed of blanks, the empty ones left out, joined with a space.
    QString personName() const;
    // The stored `salutation` as a salutation; none for no text or an unknown one ("Herr").
    std::optional<ClientSalutation> clientSalutation() const { return ClientSalutation::fromStored(salutation()); }
    // The delivery-address fields prefilled from the client.
    DeliveryAddress deliveryAddress() const;
    // The stored values the French invoice checks read.
    FrenchRules::ClientFacts frenchRulesFacts() const;

    // The stored default choice while the company still offers it to clients; without a company the
    // choices of a German company without the flat-rate scheme apply.
    std::optional<TaxModeChoice> defaultTaxModeChoice(const CompanyProfile *company) const;
    // The setting a new invoice, quote or recurring template starts with; client and company may be
    // absent.
    static TaxSetting taxSettingForNewDocument(const Client *client, const CompanyProfile *company);
    // Stores the choice's raw value in `defaultTaxModeRaw`; none removes it.
    void setDefaultTaxModeChoice(std::optional<TaxModeChoice> choice);

    // The postal address block, lines joined by "\n": firm, additional line, person (private persons
    // only), street, postal code and city, and the country line for a country other than the home
    // country, named in the document language (the current locale without one).
    QString addressLines(const QString &homeCountryCode, std::optional<DocumentLanguage> language) const;
    // The ISO code of `country`; none when the country normalisation does not know it.
    std::optional<QString> countryCode() const;
    // The country as e-invoices name it: its ISO code, or the stored text unchanged when unknown.
    QString outputCountry() const;

    // List and picker search: the query, untrimmed, contained ignoring case in the name, customer
    // number, postal code, city or e-mail, or in a contact's name or e-mail. An empty query matches none.
    bool matchesSearch(const QString &query) const;
    // The searched texts folded once, for lists that search many clients per keystroke.
    struct SearchTexts
    {
        QStringList folded;
        // Whether a query folded by `foldedQuery` is contained in one of the texts.
        bool contain(const QString &foldedQuery) const;
    };
    SearchTexts searchTexts() const;
    // The stored values the search texts are made of, in this order: what a reading of many clients
    // asks of the store instead of their objects.
    static QStringList searchTextKeys();
    // A request for the stored values of `searchTextKeys` of the clients `predicate` takes, read
    // from the store's rows alone; more values may be asked for after them.
    static FetchRequest searchValuesRequest(const Predicate &predicate);
    // The search texts of a client whose stored values of `searchTextKeys` are `values`.
    static SearchTexts searchTexts(const QVariantList &values);
    // The stored values of `searchTextKeys` by name, for what else is made of them (a sort key).
    struct SearchValues
    {
        bool isCompany = false;
        std::optional<QString> companyName;
        std::optional<QString> academicTitle;
        std::optional<QString> firstName;
        std::optional<QString> lastName;
        std::optional<QString> customerNumber;
        QString postalCode;
        QString city;
        std::optional<QString> email;
        std::optional<QByteArray> additionalContactsData;
    };
    // Those of a row that starts with the values of `searchTextKeys`; none for a shorter row.
    static std::optional<SearchValues> searchValues(const QVariantList &row);
    // The query as the texts are compared; the empty query stays empty and matches nothing.
    static QString foldedQuery(const QString &query);
    // The addresses documents are mailed to: the client's own, then those of the contacts that receive
    // documents, each address once.
    QStringList emailRecipients() const;
    // The client's own direct-debit note, trimmed, or the standard wording.
    QString effectiveDirectDebitText() const;

    // The invoices and quotes not in the trash, newest document date first, then the later created.
    QList<Invoice *> activeInvoices() const;
    QList<Quote *> activeQuotes() const;
    // Any invoice or quote, trashed ones included.
    bool hasDocuments() const;
    // The templates of `recurringInvoices`, in no particular order.
    QList<RecurringInvoice *> recurringInvoiceList() const;
    // The templates not deleted in their context, in the list order of templates.
    QList<RecurringInvoice *> existingRecurringInvoices() const;
    // Documents first, then templates not deleted in their context; none when the client may go.
    std::optional<DeletionBlocker> deletionBlocker() const;

    // Hints shown beside the client in the document editor: an unknown country, a VAT identifier
    // without country prefix.
    QStringList dataHints() const;
    // The hint under the VAT-ID field while the user types: a missing prefix, or a prefix of another
    // country than the client's.
    static std::optional<QString> vatIDPrefixWarning(const QString &vatID, const QString &country);

    // Whether a client of the company already holds the customer number; the failure of the fetch
    // when it fails (never "not taken").
    static Result<bool> isCustomerNumberTaken(const QString &number, const CompanyScope &scope, ObjectContext &context);

protected:
    void awakeFromInsert() override;
};
