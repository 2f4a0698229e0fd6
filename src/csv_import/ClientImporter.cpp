// The import of clients.
#include "csv_import/ClientImporter.h"

#include "csv_import/ImportParsing.h"
#include "model/Client.h"
#include "model/ClientContact.h"
#include "model/CompanyProfile.h"
#include "model/ParseIntField.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CountryNameNormalizer.h"

#include <QRegularExpression>

namespace {

// Turns the mapped cells of one row into a new or updated client. Much of the code rests on
// isCompanyRow(), which decides whether a row describes a company or a person; name lookup,
// validation, preview, duplicate keys and apply() follow its answer, so that they agree on one
// row. Rows and stored clients meet through the keys of clientKeys(), built the same way from
// either side. validate() and warnings() change nothing, while apply() leaves out a country,
// language or payment term it cannot read without reporting it. The key strings in fields() are
// the ones looked up everywhere else here.
QString text(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

// The words hold accented letters such as in "société", so they are read as UTF-8.
QStringList aliasList(std::initializer_list<const char*> words)
{
    QStringList result;
    for (const char* word : words)
        result.append(QString::fromUtf8(word));
    return result;
}

// Gives up to three keys, each with a prefix so that different kinds cannot match each other.
// Number "K-7" with name "Muster", postal code "12345" and street "Weg 1" gives "num:k-7" and
// "addr:muster|12345|weg 1". Two clients count as the same when any one key agrees, since each key
// is looked up by itself.
QStringList clientKeys(const QString& number, const QString& mail, const QString& name, const QString& postalCode,
    const QString& street)
{
    // Lower case maps character by character, so each key is put together once and lowered as a whole.
    auto key = [](QLatin1StringView kind, std::initializer_list<QStringView> parts) {
        // The prefix, the parts and one "|" between neighbours: "addr:" with parts of 6, 5 and 5
        // characters needs 5 + 2 + 16 = 23, so the text is allocated once.
        qsizetype size = kind.size() + qsizetype(parts.size()) - 1;
        for (const QStringView part : parts)
            size += part.size();
        QString text;
        text.reserve(size);
        text.append(kind);
        bool first = true;
        for (const QStringView part : parts) {
            if (!first)
                text.append(u'|');
            first = false;
            text.append(part);
        }
        return ImportParsing::lowered(std::move(text));
    };
    QStringList keys;
    keys.reserve(3);
    if (!number.isEmpty())
        keys.append(key(QLatin1StringView("num:"), { number }));
    if (!mail.isEmpty())
        keys.append(key(QLatin1StringView("mail:"), { mail }));
    // One filled part is enough. Empty parts keep their "|", so a postal code cannot slip into the
    // place of a name: "12345" alone gives "addr:|12345|".
    if (!name.isEmpty() || !postalCode.isEmpty() || !street.isEmpty())
        keys.append(key(QLatin1StringView("addr:"), { name, postalCode, street }));
    return keys;
}

// The company's clients.
QList<Client*> companyClients(ObjectContext& context, const CompanyScope& scope)
{
    const FetchRequest request = Client::fetchRequest().where(scope.predicate());
    // A failed fetch gives an empty list, the same as a company without clients.
    const Result<QList<Client*>> clients = context.fetch<Client>(request);
    return clients ? clients.value() : QList<Client*>();
}

// The ISO code of a country cell. A file repeats a handful of spellings, each looked up once per
// thread; the lookup of a name folds it several ways and costs more than the rest of the row.
std::optional<QString> countryCode(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // One table per thread needs no lock. It outlives a single import and is keyed by the exact
    // spelling, so "de" and "DE" are two entries.
    thread_local QHash<QString, std::optional<QString>> known;
    // Unknown spellings are stored too, as an empty optional; a hit is therefore told by the
    // iterator, not by whether the value holds a code.
    if (const auto found = known.constFind(*text); found != known.cend())
        return found.value();
    // Keeps a file full of different spellings from growing the table without limit. Dropping all
    // entries costs no more than new lookups, as callers receive copies.
    if (known.size() >= 256)
        known.clear();
    return known.insert(*text, CountryNameNormalizer::isoCode(text)).value();
}

// True for ASCII digits with at most one leading sign that fit into 64 bits: "+10001" passes,
// while an empty text, "10a" or digits of other scripts do not.
bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok, 10);
    if (!ok)
        return false;
    // toLongLong accepts surrounding blanks; a value is already trimmed, but inner ones must not pass.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'+' || c == u'-')))
            return false;
    }
    return true;
}

} // namespace

// The three fields flagged true are the address parts validate() asks of every row. Company name
// and last name are not flagged, because which of them is needed depends on the row. The plain
// header "name" leads to lastName, which is why a company's name can turn up there.
QList<ImportFieldSpec> ClientImporter::fields() const
{
    return {
        { QStringLiteral("type"), text("Kundentyp"), false,
            aliasList({ "kundentyp", "typ", "type", "iscompany", "b2b", "kundenart" }) },
        { QStringLiteral("companyName"), text("Firmenname"), false,
            aliasList({ "firmenname", "firma", "unternehmen", "company", "companyname", "société", "societe", "raisonsociale" }) },
        { QStringLiteral("firstName"), text("Vorname"), false, aliasList({ "vorname", "firstname", "prénom", "prenom" }) },
        { QStringLiteral("lastName"), text("Nachname"), false,
            aliasList({ "nachname", "name", "lastname", "surname", "familyname", "nom" }) },
        { QStringLiteral("additionalLine"), text("Adresszusatz"), false,
            aliasList({ "adresszusatz", "zusatz", "additionalline", "addresssupplement", "complément", "complement", "co" }) },
        { QStringLiteral("street"), text("Straße und Hausnummer"), true,
            aliasList({ "straße", "strasse", "street", "adresse", "address", "rue", "anschrift" }) },
        { QStringLiteral("postalCode"), text("PLZ"), true,
            aliasList({ "plz", "postleitzahl", "postalcode", "zip", "zipcode", "codepostal", "cp" }) },
        { QStringLiteral("city"), text("Ort"), true, aliasList({ "ort", "stadt", "city", "town", "ville" }) },
        { QStringLiteral("country"), text("Land"), false,
            aliasList({ "land", "country", "pays", "ländercode", "laendercode", "countrycode" }) },
        { QStringLiteral("email"), text("E-Mail"), false, aliasList({ "email", "emailadresse", "mail", "courriel" }) },
        { QStringLiteral("phone"), text("Telefon"), false, aliasList({ "telefon", "phone", "tel", "telephone", "téléphone" }) },
        { QStringLiteral("vatID"), text("USt-IdNr."), false,
            aliasList({ "ustidnr", "ustid", "vatid", "umsatzsteuerid", "tvaintracommunautaire", "tva" }) },
        { QStringLiteral("leitwegID"), text("Leitweg-ID"), false, aliasList({ "leitwegid", "leitweg", "routingid" }) },
        { QStringLiteral("customerNumber"), text("Kundennummer"), false,
            aliasList({ "kundennummer", "kundennr", "customernumber", "customerno", "kundenid", "numéroclient", "numeroclient" }) },
        { QStringLiteral("paymentTermDays"), text("Zahlungsziel in Tagen"), false,
            aliasList({ "zahlungsziel", "zahlungszielintagen", "paymentterm", "paymenttermdays", "zahlungsfrist",
                "délaidepaiement", "delaidepaiement" }) },
        { QStringLiteral("siret"), text("SIRET"), false, aliasList({ "siret", "siren" }) },
        { QStringLiteral("languageCode"), text("Dokumentsprache"), false,
            aliasList({ "dokumentsprache", "sprache", "language", "languagecode", "langue", "język", "jezyk" }) },
        { QStringLiteral("datevDebitorNumber"), text("DATEV-Debitorennummer"), false,
            aliasList({ "datevdebitorennummer", "datevdebitornumber", "datevdebitor", "debitorennummer", "debitornummer",
                "debitornr", "debitorno" }) },
    };
}

bool ClientImporter::isCompanyRow(const ImportValues& values)
{
    // A type cell settles the question alone: if its word is not among the company words, the row
    // is a person even when a company name is filled in. The company column and the legal form
    // count only without a type.
    if (const auto type = value(values, QStringLiteral("type")))
        return ImportParsing::companyWords().contains(ImportParsing::lowered(*type));
    if (value(values, QStringLiteral("companyName")))
        return true;
    // A file that keeps one name column ("Name") names companies there too: a lone name with a
    // legal form ("Bäckerei Sonnenschein GmbH") is a company's, not a person's surname.
    const auto name = value(values, QStringLiteral("lastName"));
    // A first name beside it speaks for a person, so the legal form is looked for only in a name
    // that stands alone.
    return name && !value(values, QStringLiteral("firstName")) && ImportParsing::namesLegalForm(*name);
}

// Gives a value only for company rows. The company column goes first, and the name column steps in
// when neither a company nor a first name is given.
std::optional<QString> ClientImporter::companyNameOf(const ImportValues& values)
{
    if (!isCompanyRow(values))
        return std::nullopt;
    if (const auto company = value(values, QStringLiteral("companyName")))
        return company;
    // A company's row without a company column: its one name column holds the company's name.
    if (!value(values, QStringLiteral("firstName")))
        return value(values, QStringLiteral("lastName"));
    // A company row with a first name but no company name: the last name is then taken for a
    // person's, and validate() reports the company name as missing.
    return std::nullopt;
}

// Tells apply() that the last name cell has been used up as the company name.
bool ClientImporter::namesCompanyInNameColumn(const ImportValues& values)
{
    return isCompanyRow(values) && !value(values, QStringLiteral("companyName")) && companyNameOf(values).has_value();
}

// This name goes into the address key and is compared there with displayName() of stored clients.
// A change in how it is put together changes which rows are recognised as existing.
QString ClientImporter::displayName(const ImportValues& values)
{
    if (isCompanyRow(values))
        return companyNameOf(values).value_or(QString());
    QStringList parts;
    if (const auto first = value(values, QStringLiteral("firstName")))
        parts.append(*first);
    if (const auto last = value(values, QStringLiteral("lastName")))
        parts.append(*last);
    return parts.join(u' ');
}

QStringList ClientImporter::validate(const ImportValues& values) const
{
    QStringList errors;
    // A company needs a name from either column, a person a last name; a first name alone is not
    // enough.
    if (isCompanyRow(values)) {
        if (!companyNameOf(values))
            errors.append(text("Firmenname fehlt"));
    } else if (!value(values, QStringLiteral("lastName"))) {
        errors.append(text("Nachname fehlt"));
    }
    if (!value(values, QStringLiteral("street")))
        errors.append(text("Straße fehlt"));
    if (!value(values, QStringLiteral("postalCode")))
        errors.append(text("PLZ fehlt"));
    if (!value(values, QStringLiteral("city")))
        errors.append(text("Ort fehlt"));
    // A missing country is no error, because apply() gives a new client the default country. A
    // country that is given but not recognised is.
    if (const auto country = value(values, QStringLiteral("country")); country && !countryCode(country))
        errors.append(text("import.country.unknown"));
    static const QRegularExpression mailPattern(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}"));
    const auto mail = values.constFind(QStringLiteral("email"));
    if (mail != values.cend()) {
        // The cell can hold several addresses. One that fails is enough, and the loop stops there
        // so that the row gets the message once.
        for (const QString& address : ClientContact::splitEmailAddresses(mail.value())) {
            if (!mailPattern.match(address).hasMatch()) {
                errors.append(text("E-Mail ungültig"));
                break;
            }
        }
    }
    if (const auto term = value(values, QStringLiteral("paymentTermDays")); term && !parseIntField(*term))
        errors.append(text("Zahlungsziel ungültig (0 bis 365 Tage)"));
    return errors;
}

// apply() deals with these values in two ways: an unknown language is left out, while the VAT ID
// and the debtor number are written as they stand in the row.
QStringList ClientImporter::warnings(const ImportValues& values) const
{
    QStringList warnings;
    // IDs of other countries are not looked at. Blanks are removed before counting, so "de 123 456
    // 789" leaves "123456789" after the prefix and passes, while 8 digits give the warning.
    if (const auto vatID = value(values, QStringLiteral("vatID")); vatID && vatID->toUpper().startsWith(u"DE")) {
        QString digits = vatID->toUpper();
        digits.remove(u' ');
        digits = digits.mid(2);
        bool valid = digits.size() == 9;
        for (const QChar c : digits)
            valid = valid && c.isDigit();
        if (!valid)
            warnings.append(text("USt-IdNr. wirkt ungültig"));
    }
    if (const auto language = value(values, QStringLiteral("languageCode")); language && !documentLanguage(*language))
        warnings.append(text("Dokumentsprache unbekannt (unterstützt: de, en, fr, pl)"));
    if (const auto debitor = value(values, QStringLiteral("datevDebitorNumber")); debitor && !isWholeNumber(*debitor))
        warnings.append(text("DATEV-Debitorennummer ist nicht numerisch"));
    return warnings;
}

QString ClientImporter::previewTitle(const ImportValues& values) const
{
    const QString name = displayName(values);
    const QString city = value(values, QStringLiteral("city")).value_or(QString());
    // The separator appears only between two filled parts; with both missing the title is empty.
    if (name.isEmpty())
        return city;
    if (city.isEmpty())
        return name;
    return name + QStringLiteral(" · ") + city;
}

QStringList ClientImporter::duplicateKeys(const ImportValues& values) const
{
    // Of several addresses only the first makes a key, as the overload for stored clients has just
    // the one main address to offer.
    const QStringList addresses = ClientContact::splitEmailAddresses(values.value(QStringLiteral("email")));
    return clientKeys(value(values, QStringLiteral("customerNumber")).value_or(QString()),
        addresses.isEmpty() ? QString() : addresses.first(), displayName(values),
        value(values, QStringLiteral("postalCode")).value_or(QString()),
        value(values, QStringLiteral("street")).value_or(QString()));
}

// Each argument has to stand for the same thing as in the overload for rows, in the same order. A
// record of another type has no keys.
QStringList ClientImporter::duplicateKeys(const ManagedObject& record) const
{
    const auto* client = dynamic_cast<const Client*>(&record);
    if (!client)
        return {};
    return clientKeys(client->customerNumber().value_or(QString()), client->email().value_or(QString()),
        client->displayName(), client->postalCode(), client->street());
}

QHash<QString, ManagedObject*> ClientImporter::existingItemsByKey(ObjectContext& context) const
{
    QHash<QString, ManagedObject*> byKey;
    for (Client* client : companyClients(context, scope())) {
        // The first client to bring a key keeps it, since value() returns the entry already there.
        // Later clients with the same address are still found by their own number or mail key.
        for (const QString& key : duplicateKeys(*client))
            byKey.insert(key, byKey.value(key, client));
    }
    return byKey;
}

// Without an existing client a new one is inserted and given the company it belongs to. After that
// the kind is settled first, then the remaining fields are written from the row. The client is
// returned without a save in this method.
ManagedObject* ClientImporter::apply(const ImportValues& values, ManagedObject* existing, ObjectContext& context) const
{
    auto* client = dynamic_cast<Client*>(existing);
    const bool isNew = !client;
    if (isNew) {
        client = context.insert<Client>();
        client->setCompanyID(scope().companyID());
    }
    auto field = [&](const QString& key) { return value(values, key); };
    // Writes the row's value when it gives one. A new client starts without any of these, and an
    // update keeps what the row leaves out.
    auto write = [&](const QString& key, auto setter) {
        if (const auto given = field(key))
            (client->*setter)(given);
    };

    const bool nameColumnNamesCompany = namesCompanyInNameColumn(values);
    // An update touches the kind only when the row says something about it. Otherwise a row with
    // just a surname and a new phone number would make a stored company a person, as
    // isCompanyRow() answers false for it.
    const bool namesKind = field(QStringLiteral("type")) || field(QStringLiteral("companyName")) || nameColumnNamesCompany;
    if (isNew || namesKind) {
        const bool company = isCompanyRow(values);
        client->setIsCompany(company);
        // A row that makes the client a person also clears a company name stored earlier.
        client->setCompanyName(company ? companyNameOf(values) : std::nullopt);
    }
    write(QStringLiteral("firstName"), &Client::setFirstName);
    // The name column that named the company is no person's surname.
    if (!nameColumnNamesCompany)
        write(QStringLiteral("lastName"), &Client::setLastName);
    write(QStringLiteral("additionalLine"), &Client::setAdditionalLine);
    if (const auto street = field(QStringLiteral("street")))
        client->setStreet(*street);
    if (const auto postalCode = field(QStringLiteral("postalCode")))
        client->setPostalCode(*postalCode);
    if (const auto city = field(QStringLiteral("city")))
        client->setCity(*city);
    // An unrecognised country counts as none: an update keeps the stored code, a new client gets
    // the default in upper case.
    if (const auto code = countryCode(field(QStringLiteral("country"))))
        client->setCountry(*code);
    else if (isNew)
        client->setCountry(info().defaultCountry.toUpper());

    // The stored contacts go into the merge together with the cell, so that an update can take
    // them into account. Main address and contact list come out of the same result and have to be
    // stored together, or the two could disagree. Without an email cell both stay as they are.
    if (const auto emails = field(QStringLiteral("email"))) {
        const ClientContact::EmailMerge merge
            = ClientContact::contacts(emails, ClientContact::decodeList(client->additionalContactsData()));
        client->setEmail(merge.email);
        client->setAdditionalContactsData(ClientContact::encodeList(merge.contacts));
    }
    write(QStringLiteral("phone"), &Client::setPhone);
    write(QStringLiteral("vatID"), &Client::setVatID);
    write(QStringLiteral("leitwegID"), &Client::setLeitwegID);
    if (const auto number = field(QStringLiteral("customerNumber")))
        client->setCustomerNumber(*number);
    write(QStringLiteral("siret"), &Client::setSiret);
    // The language's raw value is stored, not the text of the cell, so "Deutsch" and "german" end
    // up the same. An unknown language leaves the client's value alone.
    const auto languageText = field(QStringLiteral("languageCode"));
    const auto language = languageText ? documentLanguage(*languageText) : std::nullopt;
    if (language)
        client->setLanguageCode(language->rawValue());
    write(QStringLiteral("datevDebitorNumber"), &Client::setDatevDebitorNumber);
    // Parsed once as a test and once for the value; a text that does not parse leaves the stored
    // term unchanged.
    if (const auto term = field(QStringLiteral("paymentTermDays")); term && parseIntField(*term))
        client->setDefaultPaymentTermDaysValue(*parseIntField(*term));
    // A new client took the time of its creation a moment ago.
    if (!isNew)
        client->setUpdatedAt(Date::now());
    return client;
}

const EntityDescription& ClientImporter::entity() const { return Client::entityDescription(); }

// Must name the attribute that wantsNumber() reads and setNumber() writes.
QString ClientImporter::numberAttribute() const { return QStringLiteral("customerNumber"); }

QString ClientImporter::numberBase() const { return QStringLiteral("customer"); }

QString ClientImporter::numberPrefix(const CompanyProfile& profile) const { return profile.customerNumberPrefix(); }

bool ClientImporter::wantsNumber(const ManagedObject& record) const
{
    // A number made of blanks counts as missing. A record that is no client wants none.
    const auto* client = ManagedObject::as<Client>(&record);
    return client && client->customerNumber().value_or(QString()).trimmed().isEmpty();
}

bool ClientImporter::numbersEveryNumberless() const { return true; }

void ClientImporter::setNumber(ManagedObject& record, const std::optional<QString>& number) const
{
    // An empty optional takes the number away; a record of another type is left alone.
    if (auto* client = ManagedObject::as<Client>(&record))
        client->setCustomerNumber(number);
}

// Tries the text as a language code first, then as a language name in German, English, French or
// Polish. Letter case and outer blanks do not matter; a text that fits neither gives an empty
// optional, which warnings() reports and apply() passes over.
std::optional<DocumentLanguage> ClientImporter::documentLanguage(const QString& input)
{
    const QString lowered = input.trimmed().toLower();
    QString codeText = lowered;
    // With one kind of separator, "de_DE" and "de-DE" both split into "de" and "de", and the first
    // part is tried as the code. A text of separators alone leaves no parts, hence the check
    // before first().
    codeText.replace(u'_', u'-');
    const QStringList parts = codeText.split(u'-', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) {
        if (const auto language = DocumentLanguage::fromRawValue(parts.first()))
            return language;
    }
    // Built once, on the first call that gets this far. The words must be in lower case, because
    // the lookup uses the lowered input.
    static const QHash<QString, DocumentLanguage> names = [] {
        QHash<QString, DocumentLanguage> table;
        auto add = [&](DocumentLanguage language, std::initializer_list<const char*> words) {
            for (const char* word : words)
                table.insert(QString::fromUtf8(word), language);
        };
        add(DocumentLanguage::german, { "deutsch", "german", "allemand", "niemiecki" });
        add(DocumentLanguage::english, { "englisch", "english", "anglais", "angielski" });
        add(DocumentLanguage::french, { "französisch", "franzoesisch", "french", "français", "francais", "francuski" });
        add(DocumentLanguage::polish, { "polnisch", "polish", "polonais", "polski" });
        add(DocumentLanguage::dutch, { "niederländisch", "niederlaendisch", "holländisch", "dutch", "néerlandais",
            "neerlandais", "niderlandzki", "nederlands" });
        return table;
    }();
    const auto found = names.constFind(lowered);
    if (found == names.cend())
        return std::nullopt;
    return found.value();
}
