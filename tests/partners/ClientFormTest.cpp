// The client form without a screen: the missing-field list, the write rules, the snapshot, the
// e-mail merge, the tax-mode offers and warnings.
#include "partners/ClientForm.h"

#include "StoreTestSupport.h"
#include "model/Client.h"
#include "store/LocalizedStrings.h"

#include <functional>

namespace {

// Checks the client form as a plain value, with the company reduced to a few facts instead of a
// profile record. Tests start mostly from complete(), change single fields, and then ask the form
// for its refusals, snapshot or warnings, or write it into a client and read that back. The facts
// decide which rules apply: the country governs direct debit and tax modes, the creditor ID is
// needed for direct debit, and the flat rate adds a mode. company() builds them with a creditor ID
// and without the flat rate unless told otherwise. Larger tests run tables whose first entry names
// the row that failed.
ClientCompanyFacts company(const QString& country, bool creditorID = true, bool flatRate = false)
{
    ClientCompanyFacts facts;
    facts.hasProfile = true;
    facts.country = country;
    facts.hasCreditorID = creditorID;
    facts.offersFlatRate = flatRate;
    return facts;
}

// A private person that may be saved: every required field filled.
ClientForm complete()
{
    // isCompany keeps its default, so the last name is required and a company name is not.
    ClientForm form;
    form.lastName = QStringLiteral("Krüger");
    form.street = QStringLiteral("Lindenstraße 4");
    form.postalCode = QStringLiteral("10115");
    form.city = QStringLiteral("Berlin");
    return form;
}

class ClientFormTest : public StoreTest
{
protected:
    // Writes the form into a fresh client of the view context without saving it; tests read the
    // pending record. The form is not asked for missing fields first.
    Client* written(const ClientForm& form, const ClientCompanyFacts& facts = company(QStringLiteral("DE")),
        const ClientForm::WriteOptions& options = {})
    {
        auto* client = view().insert<Client>();
        form.writeTo(*client, facts, options);
        return client;
    }
};

// Compares whole lists, so the order of the names counts as well as their presence.
TEST_F(ClientFormTest, MissingFieldsInTheirOrder)
{
    struct Case
    {
        const char* what;
        // Applied to a fresh complete() form, so a row states only what differs from a person that
        // may be saved.
        std::function<void(ClientForm&)> change;
        ClientCompanyFacts facts;
        QStringList expected;
    };
    const ClientCompanyFacts de = company(QStringLiteral("DE"));
    // Lower case on purpose: the German direct debit rules must apply to "de" as they do to "DE".
    const ClientCompanyFacts deWithoutCreditor = company(QStringLiteral("de"), false);
    const ClientCompanyFacts ch = company(QStringLiteral("ch"), false);
    const auto directDebit = [](const QString& mandate, const QString& iban) {
        // Captures by value, because the inner function runs in the loop below, long after the
        // arguments given here are gone.
        return [=](ClientForm& form) {
            form.usesDirectDebit = true;
            form.mandateReference = mandate;
            form.debtorIBAN = iban;
        };
    };
    const auto term = [](const QString& days) { return [=](ClientForm& form) { form.defaultPaymentTermDays = days; }; };
    const QString termEntry = QStringLiteral("Zahlungsziel in Tagen");
    // The term rows sit on both sides of the limits: 0 and 365 pass, -1 and 366 do not, and a
    // blank means no term at all. The IBAN ending in 00 leaves the remainder 1 modulo 97 that the
    // standard asks for. Ending in 01 it is larger by 1000000 once the country and check digits
    // are moved to the end, which makes the remainder 28.
    const Case cases[] = {
        { "nothing typed, person", [](ClientForm& form) { form = ClientForm(); }, de,
            { QStringLiteral("Nachname"), QStringLiteral("Straße und Hausnummer"), QStringLiteral("PLZ"),
                QStringLiteral("Ort") } },
        { "nothing typed, company",
            [](ClientForm& form) {
                // The reset comes first, since it would also wipe the company flag.
                form = ClientForm();
                form.isCompany = true;
            },
            de,
            { QStringLiteral("Firmenname"), QStringLiteral("Straße und Hausnummer"), QStringLiteral("PLZ"),
                QStringLiteral("Ort") } },
        { "a company needs no last name",
            [](ClientForm& form) {
                form.isCompany = true;
                // Clears the name that complete() filled in, so the row proves that a company is
                // not asked for it.
                form.lastName.clear();
                form.companyName = QStringLiteral("Nord AG");
            },
            de, {} },
        { "a single space is a last name", [](ClientForm& form) { form.lastName = QStringLiteral(" "); }, de, {} },
        { "365 days", term(QStringLiteral("365")), de, {} },
        { "0 with blanks", term(QStringLiteral("  0 ")), de, {} },
        { "blank term", term(QStringLiteral("   ")), de, {} },
        { "366 days", term(QStringLiteral("366")), de, { termEntry } },
        { "minus one", term(QStringLiteral("-1")), de, { termEntry } },
        { "fraction", term(QStringLiteral("14.5")), de, { termEntry } },
        { "number and word", term(QStringLiteral("14 Tage")), de, { termEntry } },
        { "direct debit off needs nothing",
            [](ClientForm& form) {
                // With direct debit off neither the unusable IBAN nor the missing creditor ID may
                // be reported.
                form.usesDirectDebit = false;
                form.debtorIBAN = QStringLiteral("x");
            },
            deWithoutCreditor, {} },
        { "DE without creditor id, empty mandate, bad check digits",
            directDebit(QStringLiteral("  "), QStringLiteral("DE89 3704 0044 0532 0130 01")), deWithoutCreditor,
            { QStringLiteral("Gläubiger-ID im Unternehmensprofil"), QStringLiteral("Mandatsreferenz"),
                QStringLiteral("Schuldner-IBAN") } },
        { "CH company: no direct debit rules", directDebit(QString(), QStringLiteral("DE89 3704 0044 0532 0130 01")),
            ch, {} },
        { "no profile: no direct debit rules", directDebit(QString(), QString()), ClientCompanyFacts(), {} },
        { "IBAN only blanks", directDebit(QStringLiteral("MND-1"), QStringLiteral(" \t ")), de,
            { QStringLiteral("Schuldner-IBAN") } },
        { "IBAN lower case with inner spaces",
            directDebit(QStringLiteral("MND-1"), QStringLiteral(" de89 3704 0044 0532 0130 00 ")), de, {} },
        { "IBAN of 14 characters", directDebit(QStringLiteral("MND-1"), QStringLiteral("DE893704004405")), de,
            { QStringLiteral("Schuldner-IBAN") } },
        { "IBAN starting with a digit", directDebit(QStringLiteral("MND-1"), QStringLiteral("1E89370400440532013000")),
            de, { QStringLiteral("Schuldner-IBAN") } },
        { "Swiss IBAN with right check digits",
            directDebit(QStringLiteral("MND-1"), QStringLiteral("CH93 0076 2011 6238 5295 7")), de, {} },
    };
    for (const Case& c : cases) {
        // Built anew for each row, so that no change carries over to the next.
        ClientForm form = complete();
        c.change(form);
        EXPECT_EQ(form.missingFields(c.facts), c.expected) << c.what;
    }
}

// A field still empty is missing; one that holds a value that is wrong is to be checked, with why.
TEST_F(ClientFormTest, AWrongValueIsNamedApartFromAnEmptyField)
{
    const ClientCompanyFacts de = company(QStringLiteral("DE"));
    ClientForm form = complete();
    // The term holds text that is no number, so it is wrong, while the IBAN of blanks counts as
    // not filled in. missingFields() names both kinds in one list; refusals() keeps them apart.
    form.defaultPaymentTermDays = QStringLiteral("abc");
    form.usesDirectDebit = true;
    form.mandateReference = QStringLiteral("MND-1");
    form.debtorIBAN = QStringLiteral(" \t ");
    FieldRefusals refusals = form.refusals(de);
    EXPECT_EQ(refusals.missing, QStringList { QStringLiteral("Schuldner-IBAN") }) << "only blanks: empty";
    ASSERT_EQ(refusals.wrong.size(), 1);
    EXPECT_EQ(refusals.wrong.first().field, QStringLiteral("Zahlungsziel in Tagen"));
    EXPECT_EQ(refusals.wrong.first().reason, QStringLiteral("Bitte eine ganze Zahl von 0 bis 365 eingeben"));

    // Now the roles change: the term is repaired, and the IBAN holds 14 characters, too short to
    // be valid. It therefore moves from the missing fields to the wrong ones.
    form.defaultPaymentTermDays = QStringLiteral("30");
    form.debtorIBAN = QStringLiteral("DE893704004405");
    refusals = form.refusals(de);
    EXPECT_TRUE(refusals.missing.isEmpty());
    ASSERT_EQ(refusals.wrong.size(), 1);
    EXPECT_EQ(refusals.wrong.first().field, QStringLiteral("Schuldner-IBAN"));
    EXPECT_EQ(refusals.wrong.first().reason, LocalizedStrings::text(QStringLiteral("identifier.iban.invalid")));
}

TEST_F(ClientFormTest, WritesWithTheThreeTrimmingRules)
{
    // Blanks are put around nearly every value to show which rule a field follows. Some are stored
    // as typed, such as the last name and customer number; some are trimmed, such as the title and
    // mandate reference; and template texts are kept as typed unless they hold nothing but blanks,
    // in which case no value is stored.
    ClientForm form = complete();
    form.lastName = QStringLiteral(" Krüger ");
    form.academicTitle = QStringLiteral(" Dr.\t");
    form.firstName = QString();
    // Left over as if the user had typed a firm and then switched to a person; the save has to
    // drop it.
    form.companyName = QStringLiteral("Vergessen GmbH");
    form.additionalLine = QStringLiteral("Abt. 3");
    form.vatID = QStringLiteral("  de 123 456 789\n");
    // A known country name is stored as its code, here FR, after the blanks around it are removed.
    form.country = QStringLiteral(" Frankreich ");
    form.siret = QStringLiteral(" 12345678901234 ");
    form.datevDebitorNumber = QStringLiteral("\t10004 ");
    form.customerNumber = QStringLiteral(" K-7 ");
    // The term is text in the form and a number in the record, so " 14 " has to arrive as 14.
    form.defaultPaymentTermDays = QStringLiteral(" 14 ");
    form.usesDirectDebit = true;
    form.mandateReference = QStringLiteral(" MND-1 ");
    // Only the outer blanks go. Unlike the VAT ID, the IBAN keeps its lower-case letters.
    form.debtorIBAN = QStringLiteral(" de89 3704 0044 0532 0130 00 ");
    form.directDebitText = QStringLiteral("  Wir buchen ab. ");
    form.showEmailTemplate = true;
    form.emailSubjectTemplate = QStringLiteral("   ");
    form.emailBodyTemplate = QStringLiteral(" Hallo {Name} ");
    form.showDocumentTexts = true;
    form.headerNoteTemplate = QStringLiteral(" \n ");
    form.footerNoteTemplate = QStringLiteral(" Danke ");
    Client* client = written(form);

    EXPECT_FALSE(client->companyName()) << "a person keeps no firm";
    EXPECT_EQ(client->lastName(), QStringLiteral(" Krüger ")) << "as typed";
    EXPECT_EQ(client->academicTitle(), QStringLiteral("Dr.")) << "trimmed of blanks";
    EXPECT_FALSE(client->firstName());
    EXPECT_EQ(client->additionalLine(), QStringLiteral("Abt. 3")) << "kept although the person form hides it";
    EXPECT_EQ(client->vatID(), QStringLiteral("DE 123 456 789")) << "trimmed, upper-cased, inner blanks kept";
    EXPECT_EQ(client->country(), QStringLiteral("FR"));
    EXPECT_EQ(client->siret(), QStringLiteral("12345678901234"));
    EXPECT_EQ(client->datevDebitorNumber(), QStringLiteral("10004"));
    EXPECT_EQ(client->customerNumber(), QStringLiteral(" K-7 "));
    EXPECT_EQ(client->defaultPaymentTermDaysValue(), 14);
    EXPECT_TRUE(client->usesDirectDebit());
    EXPECT_EQ(client->mandateReference(), QStringLiteral("MND-1"));
    EXPECT_EQ(client->debtorIBAN(), QStringLiteral("de89 3704 0044 0532 0130 00"));
    EXPECT_EQ(client->directDebitText(), QStringLiteral("  Wir buchen ab. "));
    EXPECT_FALSE(client->emailSubjectTemplate()) << "a subject of blanks is none";
    EXPECT_EQ(client->emailBodyTemplate(), QStringLiteral(" Hallo {Name} "));
    EXPECT_FALSE(client->headerNoteTemplate());
    EXPECT_EQ(client->footerNoteTemplate(), QStringLiteral(" Danke "));

    // An unknown country text is stored trimmed; closed sections clear their texts.
    form.country = QStringLiteral("  Atlantis ");
    form.showEmailTemplate = false;
    form.showDocumentTexts = false;
    // A blank term must remove the 14 written before, not leave it in place.
    form.defaultPaymentTermDays = QStringLiteral("  ");
    // Written into the same client again, which shows that closed sections remove stored texts.
    // The form itself still holds the body and footer, so the flags alone decide.
    form.writeTo(*client, company(QStringLiteral("DE")), {});
    EXPECT_EQ(client->country(), QStringLiteral("Atlantis"));
    EXPECT_FALSE(client->emailBodyTemplate());
    EXPECT_FALSE(client->footerNoteTemplate());
    EXPECT_FALSE(client->defaultPaymentTermDaysValue());

    // A Swiss company stores no direct debit.
    form.writeTo(*client, company(QStringLiteral("CH")), {});
    // The form still has direct debit switched on with mandate, IBAN and text. The company's
    // country alone makes the write clear them.
    EXPECT_FALSE(client->usesDirectDebit());
    EXPECT_FALSE(client->mandateReference());
    EXPECT_FALSE(client->debtorIBAN());
    EXPECT_FALSE(client->directDebitText());
}

// Several addresses typed into the one e-mail field are split on writing: the first stays the
// client's address and the others become contacts that receive documents.
TEST_F(ClientFormTest, MergesTypedAddressesIntoContacts)
{
    struct Case
    {
        const char* what;
        QString email;
        QList<ClientContact> contacts;
        // No value means that the client must end up without an e-mail address, not with an empty
        // one.
        std::optional<QString> storedEmail;
        QStringList addedAddresses;
    };
    ClientContact known;
    known.name = QStringLiteral("Buchhaltung");
    // Written with capitals, so that the lower-case address in its row matches only if case is
    // ignored.
    known.email = QStringLiteral("Rechnung@Nord.de");
    ClientContact blank;
    // A name of blanks, and nothing else filled in, makes a contact that does not count.
    blank.name = QStringLiteral("  ");
    const Case cases[] = {
        {"two addresses by semicolon", QStringLiteral("a@nord.de; b@nord.de"), {}, QStringLiteral("a@nord.de"),
            {QStringLiteral("b@nord.de")}},
        {"three, third as the first in capitals", QStringLiteral("a@nord.de;b@nord.de,A@NORD.DE"), {},
            QStringLiteral("a@nord.de"), {QStringLiteral("b@nord.de")}},
        {"the same address twice", QStringLiteral("a@nord.de, A@nord.de"), {}, QStringLiteral("a@nord.de"), {}},
        {"separated by a space only", QStringLiteral("a@nord.de b@nord.de"), {}, QStringLiteral("a@nord.de b@nord.de"), {}},
        {"an address a contact has", QStringLiteral("a@nord.de\nrechnung@nord.de"), {known}, QStringLiteral("a@nord.de"), {}},
        {"blank contact dropped", QString(), {blank}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        ClientForm form = complete();
        form.email = c.email;
        form.additionalContacts = c.contacts;
        Client* client = written(form);
        EXPECT_EQ(client->email(), c.storedEmail) << c.what;
        const QList<ClientContact> stored = ClientContact::decodeList(client->additionalContactsData());
        QStringList added;
        for (const ClientContact& contact : stored) {
            // Whatever the row did not supply must have been added by the merge. Such contacts
            // have no name and are set to receive documents.
            if (!c.contacts.contains(contact)) {
                added.append(contact.email);
                EXPECT_TRUE(contact.receivesDocuments) << c.what;
                EXPECT_TRUE(contact.name.isEmpty()) << c.what;
            }
        }
        EXPECT_EQ(added, c.addedAddresses) << c.what;
        if (stored.isEmpty()) {
            // An empty list is stored as no value at all instead of as an encoded empty list.
            EXPECT_FALSE(client->additionalContactsData()) << c.what;
        }
    }
}

// The snapshot is the text form of the input, made to be compared with an earlier one. Things that
// only change the display must leave it equal, or the editor would report changes where nothing
// was entered.
TEST_F(ClientFormTest, SnapshotCountsInputNotSectionsOrBlankContacts)
{
    const ClientForm start = complete();
    const QMap<QString, QString> snapshot = start.snapshot();
    // A new form field that counts as input has to raise this number. The flag of an open section
    // is not part of it.
    EXPECT_EQ(snapshot.size(), 30);
    EXPECT_FALSE(snapshot.contains(QStringLiteral("showEmailTemplate")));

    ClientForm form = start;
    form.showDocumentTexts = true;
    form.showEmailTemplate = true;
    EXPECT_EQ(form.snapshot(), snapshot) << "opening empty sections is no change";
    // Text counts only while its section is open, as a save would clear the text of a closed one.
    form.headerNoteTemplate = QStringLiteral("Kopf");
    EXPECT_NE(form.snapshot(), snapshot);
    form.showDocumentTexts = false;
    EXPECT_EQ(form.snapshot(), snapshot) << "a closed section does not count its text";

    // Stands for a client loaded with a stored header text. Closing the section would remove that
    // text on saving, so here the flag does make a difference.
    ClientForm loaded = start;
    loaded.showDocumentTexts = true;
    loaded.headerNoteTemplate = QStringLiteral("Kopf");
    ClientForm closed = loaded;
    closed.showDocumentTexts = false;
    EXPECT_NE(closed.snapshot(), loaded.snapshot()) << "closing a section that holds text is a change";

    form = start;
    form.additionalContacts.append(ClientContact());
    EXPECT_EQ(form.snapshot(), snapshot) << "a blank contact row is no change";
    // One filled field is enough to make the row count, even without a name or address.
    form.additionalContacts.first().phone = QStringLiteral("030 1234");
    EXPECT_NE(form.snapshot(), snapshot);
    form.usesDirectDebit = true;
    // Flags enter the snapshot as words, so that they compare as text like the other values.
    EXPECT_EQ(form.snapshot().value(QStringLiteral("usesDirectDebit")), QStringLiteral("true"));
}

// Stored values may lie outside what the form accepts. Loading pulls them into range, 400 to 365
// and -3 to 0, so the form does not refuse a field the user never touched.
TEST_F(ClientFormTest, LoadsClampedTermsAndOnlyOfferedTaxModes)
{
    auto* client = view().insert<Client>();
    client->setDefaultPaymentTermDaysValue(400);
    client->setDefaultTaxModeRaw(QStringLiteral("intraCommunitySupply"));
    client->setHeaderNoteTemplate(QString());
    EXPECT_EQ(ClientForm::fromClient(*client, company(QStringLiteral("DE"))).defaultPaymentTermDays, QStringLiteral("365"));
    client->setDefaultPaymentTermDaysValue(-3);
    // Both loads use the same client and differ only in the company's country, so a different tax
    // mode can only come from the facts.
    const ClientForm german = ClientForm::fromClient(*client, company(QStringLiteral("DE")));
    EXPECT_EQ(german.defaultPaymentTermDays, QStringLiteral("0"));
    EXPECT_EQ(german.defaultTaxModeRaw, QStringLiteral("intraCommunitySupply"));
    EXPECT_TRUE(german.showDocumentTexts) << "an empty stored header opens the section";
    EXPECT_FALSE(german.showEmailTemplate);

    // A Swiss company does not offer the intra-community supply: the default entry, and the save clears it.
    const ClientForm swiss = ClientForm::fromClient(*client, company(QStringLiteral("CH")));
    EXPECT_TRUE(swiss.defaultTaxModeRaw.isEmpty());
    // Nothing was edited, yet the mode is cleared: the form was loaded with the default entry, and
    // the write stores that as no value.
    swiss.writeTo(*client, company(QStringLiteral("CH")), {});
    EXPECT_FALSE(client->defaultTaxModeRaw());
}

// The lists are compared with their order, which is the order of the offers.
TEST_F(ClientFormTest, TaxModeOffersFollowTheCompany)
{
    using C = TaxModeChoice;
    const QList<TaxModeChoice> germanWithFlatRate{C::regular, C::agriculturalFlatRate, C::reverseCharge,
        C::intraCommunitySupply, C::exportSupply, C::notTaxable};
    const QList<TaxModeChoice> germanWithout{C::regular, C::reverseCharge, C::intraCommunitySupply, C::exportSupply,
        C::notTaxable};
    // Compared with the list for the EU companies only the intra-community supply is absent.
    const QList<TaxModeChoice> swiss{C::regular, C::reverseCharge, C::exportSupply, C::notTaxable};
    EXPECT_EQ(company(QStringLiteral("DE"), true, true).offeredTaxModeChoices(), germanWithFlatRate);
    EXPECT_EQ(company(QStringLiteral("DE")).offeredTaxModeChoices(), germanWithout);
    // The flat-rate flag is set here too, so the country has to be what keeps the mode out.
    EXPECT_EQ(company(QStringLiteral("AT"), true, true).offeredTaxModeChoices(), germanWithout)
        << "the flat rate is German only";
    EXPECT_EQ(company(QStringLiteral("ch")).offeredTaxModeChoices(), swiss);
    // Without a profile the offers are those of a German company without the flat rate.
    EXPECT_EQ(ClientCompanyFacts().offeredTaxModeChoices(), germanWithout);
}

TEST_F(ClientFormTest, TaxModeWarnings)
{
    // Some expected warnings are written out in German, so the language must not depend on the
    // machine.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    struct Case
    {
        const char* what;
        QString mode;
        QString country;
        QString vatID;
        ClientCompanyFacts facts;
        QStringList expected;
    };
    const ClientCompanyFacts de = company(QStringLiteral("DE"));
    const QString reverseMissing = QStringLiteral("USt-IdNr. des Kunden fehlt (Pflicht bei Reverse Charge)");
    const QString ownCountry = QStringLiteral(
        "Die USt-IdNr. des Kunden stammt aus dem eigenen Land. Innergemeinschaftlich geliefert wird nur an Unternehmen in einem anderen EU-Land.");
    const QString notEU = QStringLiteral(
        "Die USt-IdNr. des Kunden ist keine EU-Nummer. Für Lieferungen außerhalb der EU passt die Ausfuhr.");
    const QString exportInEU = QStringLiteral(
        "Der Kunde sitzt in einem anderen EU-Land. Steuerfrei ist dorthin die innergemeinschaftliche Lieferung, nicht die Ausfuhr.");
    // Each mode looks at its own fields. Reverse charge asks for a VAT ID for the French client
    // but not for the Swiss one. The intra-community rows are judged by the prefix of the VAT ID,
    // not by the address: "de" with a French address is the company's own country, and XI passes
    // with GB. Export goes by the country, which may be a name such as Frankreich.
    const Case cases[] = {
        {"default entry", QString(), QStringLiteral("FR"), QString(), de, {}},
        {"reverse charge, France, no VAT ID", QStringLiteral("reverseCharge"), QStringLiteral("FR"), QString(), de,
            {reverseMissing}},
        {"reverse charge, Switzerland", QStringLiteral("reverseCharge"), QStringLiteral("CH"), QString(), de, {}},
        {"intra-community, own-country VAT ID with spaces", QStringLiteral("intraCommunitySupply"), QStringLiteral("FR"),
            QStringLiteral(" de 123 456 789 "), de, {ownCountry}},
        {"intra-community, Swiss VAT ID", QStringLiteral("intraCommunitySupply"), QStringLiteral("FR"),
            QStringLiteral("CHE-123.456.789"), de, {notEU}},
        {"intra-community, Northern Ireland", QStringLiteral("intraCommunitySupply"), QStringLiteral("GB"),
            QStringLiteral("XI123456789"), de, {}},
        {"export to another EU country", QStringLiteral("exportSupply"), QStringLiteral("Frankreich"), QString(), de,
            {exportInEU}},
        {"export with the flat rate", QStringLiteral("exportSupply"), QStringLiteral("US"), QString(),
            company(QStringLiteral("DE"), true, true), {LocalizedStrings::text(QStringLiteral("flatRate.de24.noExemption"))}},
        {"not taxable, domestic", QStringLiteral("notTaxable"), QStringLiteral("DE"), QString(), de,
            {LocalizedStrings::text(QStringLiteral("notTaxable.domesticClient"))}},
        {"not taxable, EU without VAT ID", QStringLiteral("notTaxable"), QStringLiteral("AT"), QString(), de, {}},
        {"not taxable, EU with VAT ID", QStringLiteral("notTaxable"), QStringLiteral("AT"), QStringLiteral("ATU12345678"),
            de, {LocalizedStrings::text(QStringLiteral("notTaxable.euBusinessClient"))}},
        {"a mode not offered shows nothing", QStringLiteral("kleinunternehmer"), QStringLiteral("DE"), QString(), de, {}},
    };
    for (const Case& c : cases) {
        ClientForm form = complete();
        // The rows describe business clients; the company name stays empty, as warnings are asked
        // for without checking the missing fields.
        form.isCompany = true;
        form.defaultTaxModeRaw = c.mode;
        form.country = c.country;
        form.vatID = c.vatID;
        EXPECT_EQ(form.taxModeWarnings(c.facts), c.expected) << c.what;
    }
    // The language is shared by the whole program, so it is given back for later tests. A failing
    // row does not skip this, because EXPECT_EQ lets the loop go on.
    LocalizedStrings::setInterfaceLanguage(QString());
}

} // namespace
