// The EXTF debtor file of a company's clients byte for byte, and its failures as German errors.
#include "DatevTestSupport.h"

#include "datev/DatevStammdatenExportService.h"

namespace {

using Failure = DatevStammdatenExportService::Failure;

// Builds clients in a store, exports them as one debtor file and checks the bytes, the file name
// or the failure. The first three tests run on saved data: they insert records through the
// inherited builders, save, and pass the same context to the static service functions. The last
// two need no records and call the VAT ID split and the field rule directly. Profile, clients and
// company scope together decide the outcome, so each test sets up just those it needs.
class DatevStammdatenExportServiceTest : public DatevStoreTest
{
protected:
    // The service takes its time as an argument, so file name and bytes stay the same on every
    // run. Base class members are initialised before this one, so the Berlin zone object exists
    // when datevDay converts 14:07 local time.
    const Date now = datevDay(2025, 3, 5, 14, 7).addingSeconds(9.123);

    // Turns the company client that client() builds into a private one. The company name has to be
    // cleared because client() has just stored the last name there.
    Client* person(const QString& last, const QString& first, const QString& debtor)
    {
        Client* customer = client(last, debtor);
        customer->setIsCompany(false);
        customer->setCompanyName(std::nullopt);
        customer->setLastName(last);
        customer->setFirstName(first);
        return customer;
    }
};

TEST_F(DatevStammdatenExportServiceTest, CompanyPrivateAndDirectDebitClients)
{
    company();
    // The name has 73 characters with umlauts and ampersands, so the fixture pins how a long name
    // is written.
    Client* firm = client(QStringLiteral("Müller & Söhne Garten- und Landschaftsbau GmbH & Co. KG Niederlassung Süd"),
        QStringLiteral("10100"));
    // Lower case and blanks are part of the case: the split test below expects DE and 123456789
    // from this same text.
    firm->setVatID(QStringLiteral("de 123 456 789"));
    // The line break would end the CSV record if it were written as it stands; setField turns a CR
    // LF pair into one blank.
    firm->setStreet(QStringLiteral("Hauptstraße 1\r\nHinterhaus"));
    firm->setPostalCode(QStringLiteral("80331"));
    firm->setCity(QStringLiteral("München"));
    firm->setCountry(QStringLiteral("Deutschland"));
    firm->setPhone(QStringLiteral("+49 89 123456"));
    firm->setEmail(QStringLiteral("info@mueller-soehne.de"));
    firm->setCustomerNumber(QStringLiteral("K-0815"));

    // Ł is missing from Windows-1252 while ë is part of it, so the two names cover both kinds of
    // letter. The blanks around 10003 must not make the number count as invalid.
    Client* privateClient = person(QStringLiteral("Łukasiewicz"), QStringLiteral("Zoë"), QStringLiteral(" 10003 "));
    privateClient->setAcademicTitle(QStringLiteral("Dr."));
    privateClient->setCity(QStringLiteral("Görlitz"));
    privateClient->setEmail(QStringLiteral("zoe\tl@example.org"));

    Client* debit = client(QStringLiteral("Alpenblick AG"), QStringLiteral("10020"), QStringLiteral("CH"));
    debit->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
    // A street of blanks only has to come out like a street that was never set.
    debit->setStreet(QStringLiteral("   "));
    debit->setUsesDirectDebit(true);
    // Typed the way people copy an IBAN, in lower case and in groups of four; the fixture holds
    // the form it is written in.
    debit->setDebtorIBAN(QStringLiteral("de89 3704 0044 0532 0130 00"));
    debit->setMandateReference(QStringLiteral("MANDAT-2025-17"));

    // Left out: a letter in the number, no number at all.
    client(QStringLiteral("Ohne Nummer"), std::nullopt);
    client(QStringLiteral("Mit Buchstabe"), QStringLiteral("10a05"));
    ASSERT_SAVED(view());

    const auto exported = DatevStammdatenExportService::exportFile(CompanyScope::main(), view(), now);
    // Stops here on a failure, since value() below needs a successful result.
    ASSERT_TRUE(exported.ok()) << qPrintable(exported.error().description);
    EXPECT_EQ(exported.value().fileName, QStringLiteral("EXTF_Debitoren_Stammdaten_20250305.csv"));
    expectMatchesFixture(exported.value().data, QStringLiteral("Debitoren_Stammdaten.csv"));
}

// The three blocks share one store, and each step before a block removes the cause of the previous
// failure: first there is no profile, then no client with a number, then the profile's own numbers
// are invalid.
TEST_F(DatevStammdatenExportServiceTest, FailuresAreGermanErrors)
{
    {
        const auto exported = DatevStammdatenExportService::exportFile(CompanyScope::main(), view(), now);
        ASSERT_FALSE(exported.ok());
        EXPECT_EQ(exported.error().kind, Failure::Kind::noProfile);
        EXPECT_EQ(exported.error().description, QStringLiteral("Kein Unternehmensprofil vorhanden."));
    }
    // The profile comes with valid numbers, so the missing debtor number is the one thing left to
    // fail on.
    CompanyProfile* profile = company();
    client(QStringLiteral("Ohne Nummer"), std::nullopt);
    ASSERT_SAVED(view());
    {
        const auto exported = DatevStammdatenExportService::exportFile(CompanyScope::main(), view(), now);
        ASSERT_FALSE(exported.ok());
        EXPECT_EQ(exported.error().kind, Failure::Kind::noClients);
        EXPECT_TRUE(exported.error().description.startsWith(
            QStringLiteral("Kein Kunde hat eine gültige DATEV-Debitorennummer")));
    }
    client(QStringLiteral("Mit Nummer"), QStringLiteral("10001"));
    // A ";" in the adviser number would shift every header field after it.
    profile->setDatevBeraterNumber(QStringLiteral("29;098"));
    // One digit is long enough for a client number, but the value has to be above 0. Both numbers
    // are wrong at once to show that the messages are joined with a line break instead of stopping
    // at the first.
    profile->setDatevMandantNumber(QStringLiteral("0"));
    ASSERT_SAVED(view());
    {
        const auto exported = DatevStammdatenExportService::exportFile(CompanyScope::main(), view(), now);
        ASSERT_FALSE(exported.ok());
        EXPECT_EQ(exported.error().kind, Failure::Kind::invalidNumbers);
        EXPECT_EQ(exported.error().description,
            QStringLiteral("Die Beraternummer fehlt oder ist ungültig (4–7 Ziffern, 1001–9999999).\n"
                           "Die Mandantennummer fehlt oder ist ungültig (1–5 Ziffern, größer 0)."));
    }
}

// The clients are inserted in falling order of number, so a list in insertion order would fail.
TEST_F(DatevStammdatenExportServiceTest, OnlyTheScopesClientsByNumberValue)
{
    company();
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    const QUuid otherID = other->id();
    client(QStringLiteral("C"), QStringLiteral("10100"));
    client(QStringLiteral("B"), QStringLiteral("10020"));
    client(QStringLiteral("A"), QStringLiteral("10003"));
    // These 24 digits would sort last as text, since 12 comes after 10. They sort first only
    // because the order goes by value and this value counts as 0.
    client(QStringLiteral("Zu lang"), QStringLiteral("123456789012345678901234"));
    // Its number 10001 is lower than A's, so it would show up between the first two names if the
    // scope were ignored. Clients without a company ID belong to the main company.
    client(QStringLiteral("Fremd"), QStringLiteral("10001"))->setCompanyID(otherID);
    ASSERT_SAVED(view());
    QStringList names;
    for (const Client* customer : DatevStammdatenExportService::clientsWithDebtorNumber(CompanyScope::main(), view()))
        names.append(customer->displayName());
    // A number too long for 64 bits counts as 0.
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Zu lang"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    const QList<Client*> others
        = DatevStammdatenExportService::clientsWithDebtorNumber(CompanyScope::additional(otherID), view());
    // front() on an empty list is undefined, so the size is asserted first.
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others.front()->displayName(), QStringLiteral("Fremd"));
}

TEST_F(DatevStammdatenExportServiceTest, VATIDSplitOnlyForEUPrefixes)
{
    struct Case
    {
        std::optional<QString> vatID;
        std::optional<std::pair<QString, QString>> expected;
    };
    // The prefix is the first two letters after blanks are dropped and the case is raised, so the
    // U of an Austrian number stays in the second part. Greece uses EL here, not its ISO code GR.
    // CHE and GB fail as non-EU prefixes, DE1 for its length and 1DE23456 because it starts with a
    // digit.
    const Case cases[] = {
        { QStringLiteral("de 123 456 789"), std::pair { QStringLiteral("DE"), QStringLiteral("123456789") } },
        { QStringLiteral("ATU12345678"), std::pair { QStringLiteral("AT"), QStringLiteral("U12345678") } },
        { QStringLiteral("EL123456789"), std::pair { QStringLiteral("EL"), QStringLiteral("123456789") } },
        { QStringLiteral("CHE-123.456.789"), std::nullopt },
        { QStringLiteral("GB123456789"), std::nullopt },
        { QStringLiteral("DE1"), std::nullopt },
        { QStringLiteral("1DE23456"), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatevStammdatenExportService::splitVATID(c.vatID), c.expected)
            << c.vatID.value_or(QStringLiteral("none")).toStdString();
}

// Field numbers count from 1, so number 1 fills record[0]. The record is created at its full
// length first because setField writes into an existing place.
TEST_F(DatevStammdatenExportServiceTest, FieldRuleMendsControlCharactersAndCutsBeforeTrimming)
{
    QStringList record(5);
    // CR LF gives one blank, not two, and the bell character and the Unicode line separator give
    // one each. The escape takes exactly four hex digits, so the d of drei is not swallowed.
    DatevStammdatenExportService::setField(record, 1, QStringLiteral("Zeile\r\neins\nzwei\u0007drei\u2028vier"), 60);
    EXPECT_EQ(record[0], QStringLiteral("\"Zeile eins zwei drei vier\""));
    // Cutting to 4 characters leaves three blanks and A, and trimming then leaves A. Trimming
    // first would have given Abc.
    DatevStammdatenExportService::setField(record, 2, QStringLiteral("   Abc"), 4);
    EXPECT_EQ(record[1], QStringLiteral("\"A\""));
    // A text with nothing left after trimming stays an empty field without quotes.
    DatevStammdatenExportService::setField(record, 3, QStringLiteral(" \t "), 10);
    EXPECT_EQ(record[2], QString());
    // The 16 characters are within the limit of 36. Each inner quote is doubled and the whole is
    // then put in quotes, which is where the run of three at the end comes from.
    DatevStammdatenExportService::setField(record, 4, QStringLiteral("Straße \"Am Bach\""), 36);
    EXPECT_EQ(record[3], QStringLiteral("\"Straße \"\"Am Bach\"\"\""));
}

} // namespace
