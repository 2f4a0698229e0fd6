// Tests of the client's derived values: names, address blocks with country lines, search, mail
// recipients, live documents, deletion blockers, hints and customer numbers.
#include "PartnersTestSupport.h"

#include "model/ClientContact.h"
#include "model/CountryLines.h"
#include "model/ParseIntField.h"

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Inserts clients into the fixture's context, sets their fields and compares what the model
// derives from them: names, address text, search matches, recipients, deletion blockers and hints.
// Larger sets of inputs sit in tables that feed parameterised suites, while sequences of edits on
// one client are plain tests. Table texts are C strings converted from UTF-8, and where they pass
// through this helper a null pointer stands for an absent value, which the model tells apart from
// an empty one. Many checks run on unsaved objects; a test saves first where stored rows or a
// pending deletion matter.
std::optional<QString> opt(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// Writes raw JSON without going through ClientContact::encodeList, so a test can store missing
// keys, wrong kinds and untrimmed values that the encoder would have cleaned.
QByteArray contactsJSON(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

class ClientTest : public PartnersTest
{
protected:
    // Takes C strings so that a null pointer leaves a name absent instead of empty. isCompany
    // keeps its default of false, which makes the person's name the display name.
    Client* privatePerson(const char* first, const char* last)
    {
        auto* client = view().insert<Client>();
        client->setFirstName(opt(first));
        client->setLastName(opt(last));
        return client;
    }
};

// ---- Insertion and names ----------------------------------------------------------------------------

TEST_F(ClientTest, NewClientTakesItsDefaultsAndOneCreationInstant)
{
    auto* client = view().insert<Client>();
    EXPECT_FALSE(client->id().isNull());
    EXPECT_FALSE(client->isCompany());
    EXPECT_FALSE(client->usesDirectDebit());
    // The address texts start as empty strings, whereas an optional value such as the VAT ID
    // starts absent.
    EXPECT_EQ(client->street(), QString());
    EXPECT_EQ(client->postalCode(), QString());
    EXPECT_EQ(client->city(), QString());
    EXPECT_EQ(client->country(), QStringLiteral("DE"));
    // Both fields must come from one reading of the clock; two separate readings could differ and
    // fail this comparison.
    EXPECT_EQ(client->createdAt(), client->updatedAt());
    EXPECT_FALSE(client->vatID().has_value());
    ASSERT_SAVED(view());
}

TEST_F(ClientTest, ClientInsertedWithItsIdentityKeepsCountryAbsent)
{
    const QUuid id = QUuid::createUuid();
    // An insertion with explicit values takes just what is passed, here the id, and skips the DE
    // default that insert<Client>() gives. The raw value is then invalid while the getter still
    // answers with an empty string.
    auto* client = static_cast<Client*>(
        view().insertObject(Client::entityDescription(), { { QStringLiteral("id"), QVariant::fromValue(id) } }));
    EXPECT_EQ(client->id(), id);
    EXPECT_FALSE(client->value(u"country").isValid());
    EXPECT_EQ(client->country(), QString());
}

TEST_F(ClientTest, PersonNameTrimsBlanksButNotLineBreaksAndSkipsEmptyParts)
{
    auto* client = privatePerson("  Anna\t", " Berg ");
    // The title leads, and the parts are joined by one blank after spaces and tabs are trimmed
    // from each of them.
    client->setAcademicTitle(QStringLiteral("Dr."));
    EXPECT_EQ(client->personName(), QStringLiteral("Dr. Anna Berg"));
    // A title of blanks is trimmed to nothing and must not leave a leading blank behind.
    client->setAcademicTitle(QStringLiteral("   "));
    EXPECT_EQ(client->personName(), QStringLiteral("Anna Berg"));
    // The line break is not among the trimmed characters, so it stays in the first name and the
    // joining blank follows it: "Anna\n", then " ", then "Berg".
    client->setFirstName(QStringLiteral("Anna\n"));
    EXPECT_EQ(client->personName(), QStringLiteral("Anna\n Berg"));
    client->setFirstName(std::nullopt);
    client->setLastName(std::nullopt);
    client->setAcademicTitle(std::nullopt);
    EXPECT_EQ(client->personName(), QString());
}

TEST_F(ClientTest, DisplayNameIsTheFirmOfABusinessWithAFirmName)
{
    auto* client = privatePerson("Anna", "Berg");
    client->setCompanyName(QStringLiteral("Berg GmbH"));
    // The firm name is set but isCompany is still false, so it has no effect yet.
    EXPECT_EQ(client->displayName(), QStringLiteral("Anna Berg"));
    client->setIsCompany(true);
    EXPECT_EQ(client->displayName(), QStringLiteral("Berg GmbH"));
    // The firm name is not trimmed for this test: blanks still count as a name.
    client->setCompanyName(QStringLiteral("  "));
    EXPECT_EQ(client->displayName(), QStringLiteral("  "));
    // Only a firm name that is really empty sends a business back to the person's name.
    client->setCompanyName(QString());
    EXPECT_EQ(client->displayName(), QStringLiteral("Anna Berg"));
}

// ---- Address blocks ---------------------------------------------------------------------------------

struct AddressCase
{
    // Becomes part of the test name, so it must be unique in the table and consist of letters,
    // digits or underscores.
    const char* name;
    bool isCompany;
    // Null in this field and the next three leaves the client's value absent.
    const char* companyName;
    const char* additionalLine;
    const char* firstName;
    const char* lastName;
    const char* street;
    const char* postalCode;
    const char* city;
    const char* country;
    // The country passed to addressLines as home; a client of the same country gets no country
    // line.
    const char* home;
    // Without a value, the current locale decides in which language the country is named.
    std::optional<DocumentLanguage> language;
    const char* expected;
};

class ClientAddressTest : public PartnersTest, public ::testing::WithParamInterface<AddressCase>
{
};

TEST_P(ClientAddressTest, AddressBlock)
{
    const AddressCase& c = GetParam();
    auto* client = view().insert<Client>();
    client->setIsCompany(c.isCompany);
    client->setCompanyName(opt(c.companyName));
    client->setAdditionalLine(opt(c.additionalLine));
    client->setFirstName(opt(c.firstName));
    client->setLastName(opt(c.lastName));
    client->setStreet(QString::fromUtf8(c.street));
    client->setPostalCode(QString::fromUtf8(c.postalCode));
    client->setCity(QString::fromUtf8(c.city));
    // Set in every case, so the DE default of a new client cannot stand in for a country that a
    // row meant to test.
    client->setCountry(QString::fromUtf8(c.country));
    EXPECT_EQ(client->addressLines(QString::fromUtf8(c.home), c.language), QString::fromUtf8(c.expected));
}

// The expected blocks fix the line rules. An additional line goes above a person's name but below
// a firm's name. Home and client country are both resolved before they are compared: " de\t" and
// "Deutschland" both mean DE, so no country line follows. An unknown country is trimmed and
// upper-cased, " Atlantis " giving ATLANTIS, and one of blanks adds nothing. The street line and
// the city line are kept even when empty: with no street, postal code or city the block is "Anna
// Berg", an empty line, and the single blank that joins postal code and city.
const AddressCase addressCases[] = {
    { "HomeCountryHasNoCountryLine", true, "Berg GmbH", nullptr, "Anna", "Berg", "Hauptstr. 1", "10115", "Berlin", "DE",
        "DE", DocumentLanguage::german, "Berg GmbH\nHauptstr. 1\n10115 Berlin" },
    { "HomeCodeIsTrimmedAndUpperCased", false, nullptr, nullptr, "Anna", "Berg", "Hauptstr. 1", "10115", "Berlin",
        "Deutschland", " de\t", DocumentLanguage::english, "Anna Berg\nHauptstr. 1\n10115 Berlin" },
    { "SwissClientInGerman", false, nullptr, nullptr, "Anna", "Berg", "Bahnhofstr. 2", "8001", "Zürich", "CH", "DE",
        DocumentLanguage::german, "Anna Berg\nBahnhofstr. 2\n8001 Zürich\nSCHWEIZ" },
    { "SwissClientInEnglish", false, nullptr, nullptr, "Anna", "Berg", "Bahnhofstr. 2", "8001", "Zürich", "CH", "DE",
        DocumentLanguage::english, "Anna Berg\nBahnhofstr. 2\n8001 Zürich\nSWITZERLAND" },
    { "SwissClientInFrench", false, nullptr, nullptr, "Anna", "Berg", "Bahnhofstr. 2", "8001", "Zürich", "CH", "DE",
        DocumentLanguage::french, "Anna Berg\nBahnhofstr. 2\n8001 Zürich\nSUISSE" },
    { "SwissClientInPolish", false, nullptr, nullptr, "Anna", "Berg", "Bahnhofstr. 2", "8001", "Zürich", "CH", "DE",
        DocumentLanguage::polish, "Anna Berg\nBahnhofstr. 2\n8001 Zürich\nSZWAJCARIA" },
    { "SwissClientInDutch", false, nullptr, nullptr, "Anna", "Berg", "Bahnhofstr. 2", "8001", "Zürich", "CH", "DE",
        DocumentLanguage::dutch, "Anna Berg\nBahnhofstr. 2\n8001 Zürich\nZWITSERLAND" },
    { "AustrianClientInFrench", false, nullptr, nullptr, "Anna", "Berg", "Ring 3", "1010", "Wien", "AT", "DE",
        DocumentLanguage::french, "Anna Berg\nRing 3\n1010 Wien\nAUTRICHE" },
    { "CountryNameIsRecognised", false, nullptr, nullptr, "Anna", "Berg", "Ring 3", "1010", "Wien", " Österreich ",
        "DE", DocumentLanguage::dutch, "Anna Berg\nRing 3\n1010 Wien\nOOSTENRIJK" },
    { "WithoutLanguageTheCurrentLocaleNames", false, nullptr, nullptr, "Anna", "Berg", "Ring 3", "1010", "Wien", "AT",
        "DE", std::nullopt, "Anna Berg\nRing 3\n1010 Wien\nÖSTERREICH" },
    { "UnknownCountryUpperCasedAsTyped", false, nullptr, nullptr, "Anna", "Berg", "Weg 1", "99999", "Poseidonis",
        " Atlantis ", "DE", DocumentLanguage::german, "Anna Berg\nWeg 1\n99999 Poseidonis\nATLANTIS" },
    { "EmptyCountryHasNoLine", false, nullptr, nullptr, "Anna", "Berg", "Weg 1", "1", "X", " \t", "DE",
        DocumentLanguage::german, "Anna Berg\nWeg 1\n1 X" },
    { "BusinessWithoutFirmNameHasNoNameLine", true, "", nullptr, "Anna", "Berg", "Hauptstr. 1", "10115", "Berlin", "DE",
        "DE", DocumentLanguage::german, "Hauptstr. 1\n10115 Berlin" },
    { "PrivatePersonWithAdditionalLine", false, nullptr, "c/o Meier", "Anna", "Berg", "Hauptstr. 1", "10115", "Berlin",
        "DE", "DE", DocumentLanguage::german, "c/o Meier\nAnna Berg\nHauptstr. 1\n10115 Berlin" },
    { "BusinessWithAdditionalLine", true, "Berg GmbH", "Einkauf", "Anna", "Berg", "Hauptstr. 1", "10115", "Berlin",
        "DE", "DE", DocumentLanguage::german, "Berg GmbH\nEinkauf\nHauptstr. 1\n10115 Berlin" },
    { "EmptyStreetAndCityKeepTheirLines", false, nullptr, nullptr, "Anna", "Berg", "", "", "", "DE", "DE",
        DocumentLanguage::german, "Anna Berg\n\n " },
};

// Names each test after its row instead of an index, so a failure points straight at the case.
INSTANTIATE_TEST_SUITE_P(Cases, ClientAddressTest, ::testing::ValuesIn(addressCases),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(ClientTest, AddressWithoutLanguageFollowsTheCurrentLocale)
{
    auto* client = privatePerson("Anna", "Berg");
    client->setCountry(QStringLiteral("CH"));
    // The same client is asked twice with the locale changed in between, so a country name
    // remembered from the first call would fail the second check.
    setCurrentLocale("fr_FR");
    EXPECT_TRUE(client->addressLines(QStringLiteral("DE"), std::nullopt).endsWith(QStringLiteral("\nSUISSE")));
    setCurrentLocale("de_DE");
    EXPECT_TRUE(client->addressLines(QStringLiteral("DE"), std::nullopt).endsWith(QStringLiteral("\nSCHWEIZ")));
}

TEST_F(ClientTest, EInvoiceCountryValuesPassAnUnknownCountryThrough)
{
    auto* client = view().insert<Client>();
    // A country stored by name is resolved to its code, so both accessors give AT although the
    // field holds the full word.
    client->setCountry(QStringLiteral("Österreich"));
    EXPECT_EQ(client->countryCode(), QStringLiteral("AT"));
    EXPECT_EQ(client->outputCountry(), QStringLiteral("AT"));
    client->setCountry(QStringLiteral("Atlantis"));
    // An unrecognised country has no code, yet the output keeps the typed text, so the value is
    // neither dropped nor replaced by a default.
    EXPECT_FALSE(client->countryCode().has_value());
    EXPECT_EQ(client->outputCountry(), QStringLiteral("Atlantis"));
}

// ---- Country lines ----------------------------------------------------------------------------------

struct CountryLineCase
{
    const char* line;
    // Null passes no hint at all. A hint of blanks counts the same, as the last row shows.
    const char* hint;
    bool expected;
};

class CountryLineTest : public PartnersTest, public ::testing::WithParamInterface<CountryLineCase>
{
};

TEST_P(CountryLineTest, IsCountryLine)
{
    const CountryLineCase& c = GetParam();
    // Streaming a null char pointer is undefined, hence the placeholder for rows without a hint.
    EXPECT_EQ(CountryLines::isCountryLine(QString::fromUtf8(c.line), opt(c.hint)), c.expected)
        << c.line << " / " << (c.hint ? c.hint : "(no hint)");
}

// A code counts only as two capital letters: "  AT\t" is trimmed and accepted, "De" and "D1" are
// refused. Names are recognised in several languages and in lower, upper or mixed case. Wonderland
// is no known country and passes only through a hint, which is itself trimmed and compared without
// regard to case.
INSTANTIATE_TEST_SUITE_P(Cases, CountryLineTest,
    ::testing::Values(CountryLineCase { "DE", nullptr, true }, CountryLineCase { "  AT\t", nullptr, true },
        CountryLineCase { "De", nullptr, false }, CountryLineCase { "D1", nullptr, false },
        CountryLineCase { "schweiz", nullptr, true }, CountryLineCase { "SWITZERLAND", nullptr, true },
        CountryLineCase { "Suisse", nullptr, true }, CountryLineCase { "Österreich", nullptr, true },
        CountryLineCase { "10115 Berlin", nullptr, false }, CountryLineCase { "", nullptr, false },
        CountryLineCase { " \t ", nullptr, false }, CountryLineCase { "Wonderland", nullptr, false },
        CountryLineCase { "wonderland", " Wonderland ", true }, CountryLineCase { "Wonderland", "  ", false }));

TEST_F(ClientTest, CountryNamesOfARegionComeFromTheFiveLanguagesAndTheCurrentLocale)
{
    // The set holds upper-case names, the same form that the country line of an address block
    // uses.
    const QSet<QString> names = CountryLines::countryNames(QStringLiteral("CH"));
    for (const char* name : { "SCHWEIZ", "SWITZERLAND", "SUISSE", "SZWAJCARIA", "ZWITSERLAND" })
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // The bare code is not a name, so a lookup in this set alone would miss a line that consists
    // of a code.
    EXPECT_FALSE(names.contains(QStringLiteral("CH")));
    EXPECT_TRUE(CountryLines::allCountryNames().contains(QStringLiteral("FRANKREICH")));
}

// ---- Search and mail --------------------------------------------------------------------------------

struct SearchCase
{
    const char* query;
    bool expected;
};

class ClientSearchTest : public PartnersTest, public ::testing::WithParamInterface<SearchCase>
{
protected:
    // The contact is the only source for "kowalski" and "extern.example", and the main email the
    // only one for "mueller-bau", so those queries show that each of these fields is searched.
    Client* searchedClient()
    {
        auto* client = view().insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("MÜLLER BAU GmbH"));
        client->setCustomerNumber(QStringLiteral("K-1042"));
        client->setPostalCode(QStringLiteral("80331"));
        client->setCity(QStringLiteral("München"));
        client->setEmail(QStringLiteral("info@mueller-bau.de"));
        client->setAdditionalContactsData(
            contactsJSON({ QJsonObject { { QStringLiteral("name"), QStringLiteral("Jana Kowalski") },
                { QStringLiteral("email"), QStringLiteral("buchhaltung@extern.example") } } }));
        return client;
    }
};

TEST_P(ClientSearchTest, MatchesSearch)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(searchedClient()->matchesSearch(QString::fromUtf8(c.query)), c.expected) << c.query;
}

// Matching looks for the query anywhere inside a field and ignores case: "k-10" is found in K-1042
// and "8033" in 80331. An empty query matches no client. The leading blank makes " müller" fail
// because the firm name begins with that word and has no blank before it.
INSTANTIATE_TEST_SUITE_P(Cases, ClientSearchTest,
    ::testing::Values(SearchCase { "müller", true }, SearchCase { "bau gmbh", true },
        // Accents count: "u" is not "ü".
        SearchCase { "muller", false }, SearchCase { "k-10", true }, SearchCase { "8033", true },
        SearchCase { "MÜNCHEN", true }, SearchCase { "mueller-bau", true }, SearchCase { "kowalski", true },
        SearchCase { "extern.example", true }, SearchCase { "", false },
        // The query is used untrimmed.
        SearchCase { " müller", false }, SearchCase { "hamburg", false }));

// A list of many clients makes their search texts from the stored values alone: the same texts as
// the saved client's, for a firm, a person with title and blanks, and a client of no name.
TEST_F(ClientTest, SearchTextsFromTheStoredValuesAreTheClientsOwn)
{
    auto* firm = view().insert<Client>();
    firm->setIsCompany(true);
    firm->setCompanyName(QStringLiteral("MÜLLER BAU GmbH"));
    firm->setCustomerNumber(QStringLiteral("K-1042"));
    firm->setPostalCode(QStringLiteral("80331"));
    firm->setCity(QStringLiteral("München"));
    firm->setEmail(QStringLiteral("info@mueller-bau.de"));
    firm->setAdditionalContactsData(contactsJSON({ QJsonObject { { QStringLiteral("name"), QStringLiteral("Jana Kowalski") },
        { QStringLiteral("email"), QStringLiteral("buchhaltung@extern.example") } } }));
    // The blanks around the first name must be trimmed the same way on both paths, or the two
    // folded lists would differ.
    auto* person = privatePerson("  Anna ", "Berg");
    person->setAcademicTitle(QStringLiteral("Dr."));
    // A firm without a firm name is listed by its person's name.
    person->setIsCompany(true);
    auto* nameless = view().insert<Client>();
    // The rows below are read from stored values, so the clients have to be saved before the
    // fetch.
    ASSERT_SAVED(view());
    for (const Client* client : { firm, person, nameless }) {
        // A row is a plain list without keys, so its values are told apart by position. The
        // properties must therefore be requested in the order of searchTextKeys(), which is the
        // order in which searchTexts() reads them.
        FetchRequest request = Client::fetchRequest().where(Predicate::equal(QStringLiteral("id"), client->id()));
        for (const QString& key : Client::searchTextKeys())
            request.propertiesToFetch.append(FetchExpression::property(key));
        // Stays without a value when the fetch delivers no row, so a query that matches nothing
        // fails at the check below instead of reaching the comparison.
        std::optional<QVariantList> stored;
        ASSERT_TRUE(view().fetchStoredValues(request, [&](const ObjectID&, const QVariantList& row) { stored = row; }).ok());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(Client::searchTexts(*stored).folded, client->searchTexts().folded) << qPrintable(client->displayName());
    }
    // A row with no columns, shorter than the key list, must give no texts and must not be read
    // past its end.
    EXPECT_EQ(Client::searchTexts(QVariantList {}).folded, QStringList {});
}

TEST_F(ClientTest, UndecodableContactsCountAsNone)
{
    auto* client = privatePerson("Anna", "Berg");
    // Damaged contact data hides the contacts but nothing else: the name is still searched and the
    // main address still receives mail.
    client->setAdditionalContactsData(QByteArray("{not json"));
    EXPECT_FALSE(client->matchesSearch(QStringLiteral("kowalski")));
    EXPECT_TRUE(client->matchesSearch(QStringLiteral("anna")));
    client->setEmail(QStringLiteral("anna@berg.de"));
    EXPECT_EQ(client->emailRecipients(), QStringList { QStringLiteral("anna@berg.de") });
}

TEST_F(ClientTest, EmailRecipientsAreSplitTrimmedAndEachAddressOnce)
{
    auto* client = privatePerson("Anna", "Berg");
    client->setEmail(QStringLiteral(" a@x.de; B@y.de\nc@z.de,,\t"));
    client->setAdditionalContactsData(contactsJSON({
        QJsonObject { { QStringLiteral("name"), QStringLiteral("Bernd") },
            { QStringLiteral("email"), QStringLiteral("b@Y.de") } },
        QJsonObject { { QStringLiteral("name"), QStringLiteral("Doris") },
            { QStringLiteral("email"), QStringLiteral("d@w.de") }, { QStringLiteral("receivesDocuments"), false } },
        QJsonObject { { QStringLiteral("email"), QStringLiteral("e@v.de\r a@X.de") } },
    }));
    EXPECT_EQ(client->emailRecipients(),
        (QStringList {
            QStringLiteral("a@x.de"), QStringLiteral("B@y.de"), QStringLiteral("c@z.de"), QStringLiteral("e@v.de") }));
}

TEST_F(ClientTest, ContactsReadToleratesMissingKeysButNotWrongKinds)
{
    // An empty object still counts as a contact: it is given an id, empty texts and the default of
    // receiving documents.
    const QList<ClientContact> read = ClientContact::decodeList(contactsJSON({ QJsonObject {} }));
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(read.first().id.isNull());
    EXPECT_TRUE(read.first().name.isEmpty());
    EXPECT_TRUE(read.first().receivesDocuments);
    // One value of the wrong kind makes the whole list unreadable, so the second object is lost
    // too, although it could be read on its own.
    EXPECT_TRUE(
        ClientContact::decodeList(contactsJSON({ QJsonObject { { QStringLiteral("name"), 5 } }, QJsonObject {} }))
            .isEmpty());
    EXPECT_TRUE(ClientContact::decodeList(QByteArray()).isEmpty());
    EXPECT_TRUE(ClientContact::decodeList(std::nullopt).isEmpty());
}

TEST_F(ClientTest, ContactsWrittenNormalisedAndReadBack)
{
    ClientContact first;
    first.name = QStringLiteral("  Bernd ");
    first.email = QStringLiteral(" b@y.de ");
    ClientContact repeated;
    repeated.name = QStringLiteral("Bernd privat");
    repeated.email = QStringLiteral("B@Y.DE");
    repeated.phone = QStringLiteral("0171 1");
    ClientContact empty;
    empty.name = QStringLiteral("  ");
    // Encoding normalises first: names and addresses are trimmed and the contact of blanks is
    // dropped, so three contacts go in and two come back.
    const std::optional<QByteArray> data = ClientContact::encodeList({ first, repeated, empty });
    ASSERT_TRUE(data.has_value());
    const QList<ClientContact> read = ClientContact::decodeList(data);
    ASSERT_EQ(read.size(), 2);
    // The id is part of the stored form, so a contact can still be recognised after it has been
    // written and read.
    EXPECT_EQ(read.at(0).id, first.id);
    EXPECT_EQ(read.at(0).name, QStringLiteral("Bernd"));
    EXPECT_EQ(read.at(0).email, QStringLiteral("b@y.de"));
    EXPECT_EQ(read.at(1).name, QStringLiteral("Bernd privat"));
    // Two contacts may share an address: both are kept as typed.
    EXPECT_EQ(read.at(1).email, QStringLiteral("B@Y.DE"));
    EXPECT_EQ(read.at(1).phone, QStringLiteral("0171 1"));
    EXPECT_FALSE(ClientContact::encodeList({ empty }).has_value());
}

TEST_F(ClientTest, DirectDebitNoteIsTheClientsOwnOrTheStandardText)
{
    auto* client = privatePerson("Anna", "Berg");
    const QString standard = LocalizedStrings::text(QStringLiteral("directDebit.defaultText"));
    // Guards the comparisons below: if the lookup merely echoed its key, they would still pass,
    // because both sides would hold the same key.
    EXPECT_NE(standard, QStringLiteral("directDebit.defaultText"));
    EXPECT_EQ(client->effectiveDirectDebitText(), standard);
    // Blanks and line breaks alone count as no text of the client's own.
    client->setDirectDebitText(QStringLiteral(" \n "));
    EXPECT_EQ(client->effectiveDirectDebitText(), standard);
    // An own text replaces the standard one and is trimmed at both ends, line breaks included.
    client->setDirectDebitText(QStringLiteral("\n Wir buchen ab. \t"));
    EXPECT_EQ(client->effectiveDirectDebitText(), QStringLiteral("Wir buchen ab."));
}

// ---- Documents, templates and deletion ---------------------------------------------------------------

TEST_F(ClientTest, ActiveInvoicesLeaveOutTheTrashAndListNewestFirst)
{
    auto* client = privatePerson("Anna", "Berg");
    // All dates are offsets from one fixed noon, so the expected order does not depend on when the
    // test runs.
    const Date day = Date::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    auto invoice = [&](const Date& date, double createdOffset, bool trashed) {
        auto* document = view().insert<Invoice>();
        document->setInvoiceDate(date);
        document->setCreatedAt(day.addingSeconds(createdOffset));
        if (trashed)
            document->setTrashedAt(day);
        document->setClient(client);
        return document;
    };
    // The invoice date decides first and the creation time second, both newest first. The two
    // invoices of the same day are therefore ordered by their offsets, 20 before 10, and the one
    // dated five days earlier comes last.
    Invoice* older = invoice(day.addingDays(-5), 0, false);
    Invoice* earlierCreated = invoice(day, 10, false);
    Invoice* laterCreated = invoice(day, 20, false);
    // This trashed invoice has the newest date and would head the list if the trash were not left
    // out.
    invoice(day.addingDays(2), 30, true);
    ASSERT_SAVED(view());
    EXPECT_EQ(client->activeInvoices(), (QList<Invoice*> { laterCreated, earlierCreated, older }));
    EXPECT_TRUE(client->hasDocuments());
}

TEST_F(ClientTest, ActiveQuotesListNewestQuoteDateFirst)
{
    auto* client = privatePerson("Anna", "Berg");
    const Date day = Date::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    auto* first = view().insert<Quote>();
    first->setQuoteDate(day);
    first->setClient(client);
    auto* second = view().insert<Quote>();
    second->setQuoteDate(day.addingDays(1));
    second->setClient(client);
    auto* trashed = view().insert<Quote>();
    // The latest date of the three, so the quote would come first if the trash were counted.
    trashed->setQuoteDate(day.addingDays(3));
    trashed->setTrashedAt(day);
    trashed->setClient(client);
    // Nothing has been saved here: the list has to reflect the unsaved quotes of the context.
    EXPECT_EQ(client->activeQuotes(), (QList<Quote*> { second, first }));
}

TEST_F(ClientTest, DeletionBlockers)
{
    auto* withTrashedInvoice = privatePerson("Anna", "Berg");
    auto* invoice = view().insert<Invoice>();
    invoice->setTrashedAt(Date::now());
    invoice->setClient(withTrashedInvoice);
    // An invoice in the trash still blocks the deletion, although activeInvoices() no longer lists
    // it.
    EXPECT_EQ(withTrashedInvoice->deletionBlocker(), Client::DeletionBlocker::documents);

    auto* withQuote = privatePerson("Bert", "Cron");
    // The quote is left at its defaults; its link to the client is enough to block.
    view().insert<Quote>()->setClient(withQuote);
    EXPECT_EQ(withQuote->deletionBlocker(), Client::DeletionBlocker::documents);

    auto* withTemplate = privatePerson("Cleo", "Dorn");
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartung"));
    recurring->setClient(withTemplate);
    ASSERT_SAVED(view());
    EXPECT_FALSE(withTemplate->hasDocuments());
    // A template is not a document, so hasDocuments() stays false and the template is reported
    // through a blocker of its own.
    EXPECT_EQ(withTemplate->deletionBlocker(), Client::DeletionBlocker::recurringInvoices);
    EXPECT_EQ(withTemplate->existingRecurringInvoices(), QList<RecurringInvoice*> { recurring });

    // A template deleted but not yet saved no longer blocks, nor is it listed as existing.
    view().deleteObject(recurring);
    // No fixed count is expected of the relationship while the deletion is pending; the two
    // accessors only have to agree. The blocker and the existing list must leave out the deleted
    // template themselves.
    EXPECT_EQ(withTemplate->recurringInvoiceList().size(), withTemplate->recurringInvoices().size());
    EXPECT_FALSE(withTemplate->deletionBlocker().has_value());
    EXPECT_TRUE(withTemplate->existingRecurringInvoices().isEmpty());

    // A client with neither documents nor templates has no blocker, which is told by an absent
    // value.
    EXPECT_FALSE(privatePerson("Dana", "Eck")->deletionBlocker().has_value());
}

TEST_F(ClientTest, ExistingRecurringInvoicesFollowTheListOrderOfTemplates)
{
    auto* client = privatePerson("Anna", "Berg");
    auto recurring = [&](const char* name) {
        auto* t = view().insert<RecurringInvoice>();
        t->setName(QString::fromUtf8(name));
        // Inactive templates are listed as well, so "existing" depends on deletion and not on
        // whether a template is active.
        t->setIsActive(false);
        t->setClient(client);
        return t;
    };
    RecurringInvoice* maintenance = recurring("Wartung 10");
    RecurringInvoice* hosting = recurring("Hosting");
    RecurringInvoice* maintenanceSmall = recurring("Wartung 9");
    // Digits compare as numbers: Wartung 9 comes before Wartung 10, whereas comparing character by
    // character would put the 1 of 10 ahead of the 9.
    EXPECT_EQ(
        client->existingRecurringInvoices(), (QList<RecurringInvoice*> { hosting, maintenanceSmall, maintenance }));
}

TEST_F(ClientTest, DefaultTaxModeChoiceIsStoredByRawValue)
{
    auto* client = privatePerson("Anna", "Berg");
    client->setDefaultTaxModeChoice(TaxModeChoice::reverseCharge);
    // This text is the stored form of the choice, so changing it would leave choices that are
    // already stored without a match.
    EXPECT_EQ(client->defaultTaxModeRaw(), QStringLiteral("reverseCharge"));
    client->setDefaultTaxModeChoice(std::nullopt);
    // Clearing the choice leaves the raw value absent, not an empty string.
    EXPECT_FALSE(client->defaultTaxModeRaw().has_value());
}

// ---- Hints ------------------------------------------------------------------------------------------

TEST_F(ClientTest, DataHintsNameAnUnknownCountryAndAMissingPrefix)
{
    const QString unknownCountry = LocalizedStrings::text(QStringLiteral("client.country.unknown"));
    const QString prefixMissing = LocalizedStrings::text(QStringLiteral("client.vatID.prefixMissing"));
    auto* client = privatePerson("Anna", "Berg");
    client->setCountry(QStringLiteral("Deutschland"));
    client->setVatID(QStringLiteral("DE123456789"));
    // Deutschland is recognised by its name and the prefix DE fits it, so neither hint appears.
    EXPECT_TRUE(client->dataHints().isEmpty());
    client->setCountry(QString());
    client->setVatID(QStringLiteral("123456789"));
    // An empty country counts as unknown. The lists are compared in order, so the country hint
    // must come before the one for the VAT ID.
    EXPECT_EQ(client->dataHints(), (QStringList { unknownCountry, prefixMissing }));
    client->setCountry(QStringLiteral("Atlantis"));
    client->setVatID(QStringLiteral("  "));
    // A VAT ID of blanks counts as not entered and therefore lacks no prefix; only the country
    // hint remains.
    EXPECT_EQ(client->dataHints(), QStringList { unknownCountry });
}

struct PrefixCase
{
    const char* name;
    const char* vatID;
    const char* country;
    // "none", "missing" or the prefix of the other-country hint.
    const char* expected;
    // The country named in the other-country hint. It is null in rows that expect "none" or
    // "missing", where it is never read.
    const char* countryName;
};

class VATIDPrefixTest : public PartnersTest, public ::testing::WithParamInterface<PrefixCase>
{
};

TEST_P(VATIDPrefixTest, Warning)
{
    const PrefixCase& c = GetParam();
    const std::optional<QString> warning
        = Client::vatIDPrefixWarning(QString::fromUtf8(c.vatID), QString::fromUtf8(c.country));
    const QString expected(QString::fromUtf8(c.expected));
    if (expected == QLatin1String("none")) {
        EXPECT_FALSE(warning.has_value()) << qPrintable(warning.value_or(QString()));
    } else if (expected == QLatin1String("missing")) {
        EXPECT_EQ(warning, LocalizedStrings::text(QStringLiteral("client.vatID.prefixMissing")));
    } else {
        EXPECT_EQ(warning,
            LocalizedStrings::format(
                QStringLiteral("client.vatID.otherCountry %@ %@"), { expected, QString::fromUtf8(c.countryName) }));
        // The text is dereferenced next, so the test must stop here if there is no hint.
        ASSERT_TRUE(warning.has_value());
        // The comparison above builds both sides from the same localised format, so a translation
        // that lost its placeholder would still pass it. This looks for the country name in the
        // finished text itself.
        EXPECT_TRUE(warning->contains(QString::fromUtf8(c.countryName)));
    }
}

// EL and GR are both accepted for Greece, and XI for the United Kingdom. "  at u12345678 " shows
// that blanks around the text and lower case do not matter. A single letter is too short for a
// prefix and ZZ belongs to no country, so both are treated like plain digits. For DE on an
// Austrian client the hint names the prefix found, DE, and the client's own country, Österreich.
// If the client's country is unknown there is nothing to compare with, so DE123456789 gives no
// hint.
const PrefixCase prefixCases[] = {
    { "GreekPrefixEL", "EL123456789", "Griechenland", "none", nullptr },
    { "GreekPrefixGR", "GR123456789", "GR", "none", nullptr },
    { "NorthernIrelandXI", "XI123456789", "Vereinigtes Königreich", "none", nullptr },
    { "LowerCaseAndBlanks", "  at u12345678 ", "AT", "none", nullptr },
    { "GermanIDForAustrianClient", "DE123456789", "AT", "DE", "Österreich" },
    { "DigitsOnly", "123456789", "DE", "missing", nullptr },
    { "SingleLetter", "D", "DE", "missing", nullptr },
    { "UnknownPrefix", "ZZ123", "DE", "missing", nullptr },
    { "EmptyIdentifier", " \n", "DE", "none", nullptr },
    { "UnknownClientCountry", "DE123456789", "Atlantis", "none", nullptr },
};

INSTANTIATE_TEST_SUITE_P(Cases, VATIDPrefixTest, ::testing::ValuesIn(prefixCases),
    [](const ::testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

// ---- Customer numbers -------------------------------------------------------------------------------

TEST_F(ClientTest, CustomerNumberIsTakenOnlyWithinItsCompany)
{
    const QUuid other = QUuid::createUuid();
    // No company is set on this client, which places it in the main scope.
    auto* mainClient = privatePerson("Anna", "Berg");
    mainClient->setCustomerNumber(QStringLiteral("K-1"));
    auto* otherClient = privatePerson("Bert", "Cron");
    otherClient->setCompanyID(other);
    otherClient->setCustomerNumber(QStringLiteral("K-2"));
    ASSERT_SAVED(view());

    // A failed lookup would come back as "not taken", but the check on ok() has already failed the
    // test by then, so an error cannot pass as a free number.
    auto taken = [&](const char* number, const CompanyScope& scope) {
        const Result<bool> result = Client::isCustomerNumberTaken(QString::fromUtf8(number), scope, view());
        EXPECT_TRUE(result.ok());
        return result.ok() && result.value();
    };
    EXPECT_TRUE(taken("K-1", CompanyScope::main()));
    // K-2 exists, but in the other company, so it is still free here.
    EXPECT_FALSE(taken("K-2", CompanyScope::main()));
    // Unlike the client search, this comparison respects case: k-1 and K-1 are different numbers.
    EXPECT_FALSE(taken("k-1", CompanyScope::main()));
    EXPECT_TRUE(taken("K-2", CompanyScope::additional(other)));
    EXPECT_FALSE(taken("K-1", CompanyScope::additional(other)));
    // An unsaved client of the context counts too.
    privatePerson("Cleo", "Dorn")->setCustomerNumber(QStringLiteral("K-3"));
    EXPECT_TRUE(taken("K-3", CompanyScope::main()));
}

TEST_F(ClientTest, FailedCustomerNumberLookupIsAnErrorNotAFreeNumber)
{
    // A context without a store makes the lookup fail. Callers must check ok() before they read
    // the value: treating the failure as "not taken" would let a number be given out twice.
    ObjectContext withoutStore(nullptr, ObjectContext::Concurrency::MainQueue);
    const Result<bool> result
        = Client::isCustomerNumberTaken(QStringLiteral("K-1"), CompanyScope::main(), withoutStore);
    EXPECT_FALSE(result.ok());
}

// ---- Payment-term field -----------------------------------------------------------------------------

struct IntFieldCase
{
    const char* text;
    // No value means that the text is refused, which has to be told apart from a valid 0.
    std::optional<int> expected;
};

// Parsing needs no store, so this suite is built on the plain test class and not on PartnersTest.
class ParseIntFieldTest : public ::testing::TestWithParam<IntFieldCase>
{
};

TEST_P(ParseIntFieldTest, Parses)
{
    EXPECT_EQ(parseIntField(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// After trimming, whole numbers from 0 to 365 are accepted: 365 passes and 366 does not. A sign is
// allowed, so "+14" gives 14 and "-0" gives 0, but a sign alone is no number. Leading zeros do not
// count against the limit, so "0365" is 365. Only the digits 0 to 9 are read, which refuses
// Arabic-Indic digits as well as "1e2" and "14.0". The very long numbers must be refused in both
// directions and must not wrap around into the accepted range.
INSTANTIATE_TEST_SUITE_P(Cases, ParseIntFieldTest,
    ::testing::Values(IntFieldCase { " 30 ", 30 }, IntFieldCase { "\n14\t", 14 }, IntFieldCase { "+14", 14 },
        IntFieldCase { "0", 0 }, IntFieldCase { "-0", 0 }, IntFieldCase { "365", 365 }, IntFieldCase { "0365", 365 },
        IntFieldCase { "366", std::nullopt }, IntFieldCase { "-1", std::nullopt }, IntFieldCase { "+", std::nullopt },
        IntFieldCase { "-", std::nullopt }, IntFieldCase { "1 4", std::nullopt }, IntFieldCase { "1e2", std::nullopt },
        IntFieldCase { "", std::nullopt }, IntFieldCase { "   ", std::nullopt }, IntFieldCase { "١٤", std::nullopt },
        IntFieldCase { "14.0", std::nullopt }, IntFieldCase { "99999999999999999999999", std::nullopt },
        IntFieldCase { "-99999999999999999999999", std::nullopt }));
