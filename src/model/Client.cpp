// The entity Client.
#include "model/Client.h"

#include "model/ClientContact.h"
#include "model/CompanyProfile.h"
#include "model/CountryLines.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "model/VATIDPrefix.h"

#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/StringFolding.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

// Derives from a customer's stored attributes the names, address, tax default, search texts, mail
// recipients and warnings that the rest of the program shows or uses. Names and search texts come
// from free helper functions that take plain values, so a loaded object and a bare store row go
// through the same steps. For bulk search, searchValuesRequest asks for the columns, searchTexts
// folds one row, and contain tests it against a query folded once by foldedQuery. The order of
// searchTextKeys ties these steps together. Document and template lists are filtered and sorted
// anew on each call.
#define TW_CLASS Client
TALLWICK_DEFINE_ENTITY(Client, TALLWICK_CLIENT_PROPERTIES,
    .index({QStringLiteral("companyID")})
    .recordName(QStringLiteral("Der Kunde")))
#undef TW_CLASS

void Client::awakeFromInsert()
{
    // The same defaults for every new client, made once and shared: an import creates thousands.
    static const QVariant no(false);
    static const QVariant noText{QString()};
    static const QVariant germany{QStringLiteral("DE")};
    setPrimitiveValue(int(Prop::isCompany), no);
    setPrimitiveValue(int(Prop::usesDirectDebit), no);
    setPrimitiveValue(int(Prop::street), noText);
    setPrimitiveValue(int(Prop::postalCode), noText);
    setPrimitiveValue(int(Prop::city), noText);
    setPrimitiveValue(int(Prop::country), germany);
    // The time is read once, so a new client starts with equal creation and update dates.
    const QVariant now = QVariant::fromValue(Date::now());
    setPrimitiveValue(int(Prop::createdAt), now);
    setPrimitiveValue(int(Prop::updatedAt), now);
}

namespace {

// Takes title, first and last name in that order. For a title "Dr.", no first name and a last name
// " Muster " the result is "Dr. Muster"; with nothing usable it is empty.
QString personNameOf(std::initializer_list<std::optional<QString>> titleFirstLast)
{
    QStringList parts;
    for (const std::optional<QString> &part : titleFirstLast) {
        if (!part)
            continue;
        const QString trimmed = TextTrimming::trimmedBlanks(*part);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QLatin1Char(' '));
}

QString displayNameOf(bool isCompany, const std::optional<QString> &firm, const QString &personName)
{
    // A private person's stored firm is ignored, and a business without a firm falls back to the
    // person name.
    return isCompany && firm && !firm->isEmpty() ? *firm : personName;
}

// Keeps each field as its own entry, so a match cannot run across two fields: with postal code
// "10115" and city "Berlin", the query "berl" matches but "10115 berlin" does not, unless another
// field holds that text.
Client::SearchTexts foldedSearchTexts(const QString &displayName, const std::optional<QString> &customerNumber,
                                      const QString &postalCode, const QString &city, const std::optional<QString> &email,
                                      const std::optional<QByteArray> &contacts)
{
    // Case ignored, marks counting.
    const auto fold = [](const QString &text) { return StringFolding::fold(text, Predicate::CaseInsensitive); };
    Client::SearchTexts texts;
    for (const QString &text : {displayName, customerNumber.value_or(QString()), postalCode, city, email.value_or(QString())})
        texts.folded.append(fold(text));
    if (contacts) {
        for (const ClientContact &contact : ClientContact::decodeList(contacts)) {
            texts.folded.append(fold(contact.name));
            texts.folded.append(fold(contact.email));
        }
    }
    return texts;
}

std::optional<QString> optionalText(const QVariant &value)
{
    // Keeps a null column apart from text, so that rows give the same optionals as the object's
    // getters.
    return value.isNull() ? std::nullopt : std::optional(value.toString());
}

} // namespace

QString Client::displayName() const
{
    return displayNameOf(isCompany(), companyName(), personName());
}

QString Client::personName() const
{
    return personNameOf({academicTitle(), firstName(), lastName()});
}

DeliveryAddress Client::deliveryAddress() const
{
    return DeliveryAddress::fromClient(displayName(), street(), additionalLine(), postalCode(), city(), country());
}

FrenchRules::ClientFacts Client::frenchRulesFacts() const
{
    return {isCompany(), country(), siret(), email(), vatID()};
}

std::optional<TaxModeChoice> Client::defaultTaxModeChoice(const CompanyProfile *company) const
{
    // Without a company the flat-rate choice is not offered, and the null pointer is handed on to
    // countryOf.
    const bool offersFlatRate = company && company->flatRateScheme();
    return TaxSetting::clientDefaultChoice(defaultTaxModeRaw(), CompanyProfile::countryOf(company), offersFlatRate);
}

TaxSetting Client::taxSettingForNewDocument(const Client *client, const CompanyProfile *company)
{
    // Stays empty without a company, which leaves the choice of a setting to forNewDocument.
    std::optional<TaxSetting> companySetting;
    if (company)
        companySetting = TaxSetting{TaxMode::fromStored(company->taxModeRaw()), company->flatRateScheme()};
    // The client's choice passes through defaultTaxModeChoice first, so a stored choice the
    // company no longer offers does not reach a new document.
    return TaxSetting::forNewDocument(client ? client->defaultTaxModeChoice(company) : std::nullopt,
                                      CompanyProfile::countryOf(company), companySetting);
}

void Client::setDefaultTaxModeChoice(std::optional<TaxModeChoice> choice)
{
    setDefaultTaxModeRaw(choice ? std::optional<QString>(choice->rawValue()) : std::nullopt);
}

// ---- Address ------------------------------------------------------------------------------------

QString Client::addressLines(const QString &homeCountryCode, std::optional<DocumentLanguage> language) const
{
    QStringList lines;
    const QString firm = companyName().value_or(QString());
    if (isCompany() && !firm.isEmpty())
        lines.append(firm);
    const QString extra = additionalLine().value_or(QString());
    if (!extra.isEmpty())
        lines.append(extra);
    // A business gets no person line even when its firm is empty; its block then starts with the
    // additional line or the street.
    if (!isCompany()) {
        const QString person = personName();
        if (!person.isEmpty())
            lines.append(person);
    }
    // Street and town are added without a check for empty text, so these two lines are present in
    // every block.
    lines.append(street());
    lines.append(postalCode() + QLatin1Char(' ') + city());
    if (const std::optional<QString> countryLine = CountryLines::addressCountryLine(country(), homeCountryCode, language))
        lines.append(*countryLine);
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> Client::countryCode() const
{
    return CountryNameNormalizer::isoCode(country());
}

QString Client::outputCountry() const
{
    return countryCode().value_or(country());
}

// ---- Search and mail ----------------------------------------------------------------------------

bool Client::matchesSearch(const QString &query) const
{
    // Folds all the client's texts on each call; a list searching many clients should keep the
    // result of searchTexts and fold the query once.
    return searchTexts().contain(foldedQuery(query));
}

QString Client::foldedQuery(const QString &query)
{
    return StringFolding::fold(query, Predicate::CaseInsensitive);
}

Client::SearchTexts Client::searchTexts() const
{
    return foldedSearchTexts(displayName(), customerNumber(), postalCode(), city(), email(), additionalContactsData());
}

QStringList Client::searchTextKeys()
{
    // searchValues reads these by position, from isCompany at 0 to additionalContactsData at 9.
    // Adding, removing or moving a key means changing the indexes there as well.
    static const QStringList keys = {QStringLiteral("isCompany"), QStringLiteral("companyName"),
                                     QStringLiteral("academicTitle"), QStringLiteral("firstName"),
                                     QStringLiteral("lastName"), QStringLiteral("customerNumber"),
                                     QStringLiteral("postalCode"), QStringLiteral("city"), QStringLiteral("email"),
                                     QStringLiteral("additionalContactsData")};
    return keys;
}

FetchRequest Client::searchValuesRequest(const Predicate &predicate)
{
    FetchRequest request = fetchRequest().storeOnly();
    request.predicate = predicate;
    // The keys go in first and in order, so a caller may append further properties and still have
    // searchValues read the start of the row.
    for (const QString &key : searchTextKeys())
        request.propertiesToFetch.append(FetchExpression::property(key));
    return request;
}

std::optional<Client::SearchValues> Client::searchValues(const QVariantList &row)
{
    // Longer rows are accepted, because a request may carry extra columns after the search keys.
    if (row.size() < searchTextKeys().size())
        return std::nullopt;
    const QVariant &contacts = row.at(9);
    return SearchValues{row.at(0).toBool(),
                        optionalText(row.at(1)),
                        optionalText(row.at(2)),
                        optionalText(row.at(3)),
                        optionalText(row.at(4)),
                        optionalText(row.at(5)),
                        row.at(6).toString(),
                        row.at(7).toString(),
                        optionalText(row.at(8)),
                        contacts.isNull() ? std::nullopt : std::optional(contacts.toByteArray())};
}

Client::SearchTexts Client::searchTexts(const QVariantList &values)
{
    // Stricter than searchValues: a row with extra columns gives empty texts, which match no
    // query. The check also guarantees that the optional dereferenced below holds a value.
    if (values.size() != searchTextKeys().size())
        return {};
    const SearchValues stored = *searchValues(values);
    const QString person = personNameOf({stored.academicTitle, stored.firstName, stored.lastName});
    return foldedSearchTexts(displayNameOf(stored.isCompany, stored.companyName, person), stored.customerNumber,
                             stored.postalCode, stored.city, stored.email, stored.additionalContactsData);
}

bool Client::SearchTexts::contain(const QString &foldedQuery) const
{
    // QString::contains is true for an empty argument, so without this check an empty query would
    // match every client.
    if (foldedQuery.isEmpty())
        return false;
    return std::any_of(folded.cbegin(), folded.cend(), [&](const QString &text) { return text.contains(foldedQuery); });
}

QStringList Client::emailRecipients() const
{
    return ClientContact::recipientAddresses(email(), ClientContact::decodeList(additionalContactsData()));
}

QString Client::effectiveDirectDebitText() const
{
    // Text of whitespace alone counts as none and gives the standard wording.
    const QString own = TextTrimming::trimmed(directDebitText().value_or(QString()));
    return own.isEmpty() ? LocalizedStrings::text(QStringLiteral("directDebit.defaultText")) : own;
}

// ---- Documents and templates --------------------------------------------------------------------

namespace {

// Serves invoices and quotes alike; the member pointer names the date getter to sort by.
template <typename Document>
QList<Document *> liveNewestFirst(const QList<Document *> &documents, Date (Document::*documentDate)() const)
{
    QList<Document *> live;
    for (Document *document : documents) {
        if (!document->trashedAt())
            live.append(document);
    }
    std::sort(live.begin(), live.end(), [documentDate](const Document *a, const Document *b) {
        const Date aDate = (a->*documentDate)();
        const Date bDate = (b->*documentDate)();
        // Equal dates are decided by creation time: of two invoices dated 3 May, the one created
        // at 10:00 comes before the one created at 09:00. Both comparisons are strict, as
        // std::sort requires.
        if (aDate != bDate)
            return aDate > bDate;
        return a->createdAt() > b->createdAt();
    });
    return live;
}

bool isLiveTemplate(const RecurringInvoice *t)
{
    return !t->isDeleted() && t->managedObjectContext() && t->isValid();
}

} // namespace

QList<Invoice *> Client::activeInvoices() const
{
    return liveNewestFirst(invoices(), &Invoice::invoiceDate);
}

QList<Quote *> Client::activeQuotes() const
{
    return liveNewestFirst(quotes(), &Quote::quoteDate);
}

bool Client::hasDocuments() const
{
    // Trashed documents count here, unlike in activeInvoices and activeQuotes, so a client whose
    // only invoice is in the trash still cannot be deleted.
    return !invoices().isEmpty() || !quotes().isEmpty();
}

QList<RecurringInvoice *> Client::recurringInvoiceList() const
{
    return recurringInvoices();
}

QList<RecurringInvoice *> Client::existingRecurringInvoices() const
{
    QList<RecurringInvoice *> live;
    for (RecurringInvoice *t : recurringInvoiceList()) {
        // Filtering comes before sorting, so listOrder reads only templates that are still live.
        if (isLiveTemplate(t))
            live.append(t);
    }
    std::sort(live.begin(), live.end(), [](const RecurringInvoice *a, const RecurringInvoice *b) {
        return RecurringTemplateOrder::listOrder(*a, *b);
    });
    return live;
}

std::optional<Client::DeletionBlocker> Client::deletionBlocker() const
{
    if (hasDocuments())
        return DeletionBlocker::documents;
    const QList<RecurringInvoice *> templates = recurringInvoiceList();
    // A template already marked deleted does not block.
    if (std::any_of(templates.cbegin(), templates.cend(), [](const RecurringInvoice *t) { return !t->isDeleted(); }))
        return DeletionBlocker::recurringInvoices;
    return std::nullopt;
}

// ---- Hints and numbers --------------------------------------------------------------------------

QStringList Client::dataHints() const
{
    QStringList hints;
    if (!countryCode())
        hints.append(LocalizedStrings::text(QStringLiteral("client.country.unknown")));
    if (vatIDLacksCountryPrefix(vatID()))
        hints.append(LocalizedStrings::text(QStringLiteral("client.vatID.prefixMissing")));
    return hints;
}

std::optional<QString> Client::vatIDPrefixWarning(const QString &vatID, const QString &country)
{
    const QString trimmed = TextTrimming::trimmed(vatID);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Checked before the country comparison, which takes the first two characters as a country
    // prefix.
    if (vatIDLacksCountryPrefix(trimmed))
        return LocalizedStrings::text(QStringLiteral("client.vatID.prefixMissing"));
    const std::optional<QString> clientCode = CountryNameNormalizer::isoCode(country);
    // With an unknown country there is nothing to compare the prefix with; dataHints reports that
    // case.
    if (!clientCode)
        return std::nullopt;
    // Upper-casing lets "fr" typed in lower case compare equal to the ISO code "FR".
    const QString prefix = trimmed.toUpper().left(2);
    QString prefixCountry = prefix;
    // Greek VAT identifiers start with EL although the ISO code is GR, and Northern Ireland uses
    // XI although its code is GB. "EL123456789" for a client in Greece becomes GR and gives no
    // warning; for a client in France GR differs from FR and the warning appears.
    if (prefix == QLatin1String("EL"))
        prefixCountry = QStringLiteral("GR");
    else if (prefix == QLatin1String("XI"))
        prefixCountry = QStringLiteral("GB");
    if (prefixCountry == *clientCode)
        return std::nullopt;
    const QString countryName = CountryNameNormalizer::regionName(*clientCode, DateFormatting::currentLocaleIdentifier());
    // Names the prefix as it stands in the identifier, EL rather than GR, so the user finds it in
    // the field.
    return LocalizedStrings::format(QStringLiteral("client.vatID.otherCountry %@ %@"), {prefix, countryName});
}

Result<bool> Client::isCustomerNumberTaken(const QString &number, const CompanyScope &scope, ObjectContext &context)
{
    FetchRequest request = fetchRequest();
    // The scope limits the count to one company, so another company may use the same number. No
    // client is excluded, so one that already holds the number is counted too.
    request.where(scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("customerNumber"), number)));
    const Result<int> count = context.count(request);
    if (!count)
        return count.error();
    return count.value() > 0;
}
