// The active company: the remembered choice, its fallbacks, the entries, and the currency and
// country it sets for the process.
#include "CompanyTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "format/CurrencySymbol.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"

using namespace CompanyTestSupport;

namespace {

// ActiveCompany is driven here against the object context and the key-value defaults that
// StoreTest supplies, and the outcome is read from the object, its menu state and the process-wide
// currency settings. Profiles are inserted and saved first. Then refresh works out scope, profile
// and entries from them and from the stored choice. A call to select changes the scope and writes
// the choice, while a fallback leaves the stored text alone. After observe, a saved profile change
// leads to a refresh later, so those tests wait for the queue instead of checking at once.
const QString choiceKey = QString::fromLatin1(ActiveCompany::storedChoiceKey);

// Counts the change signals of an active company.
struct Signals
{
    // The lambdas capture this, and without a context object the connections last as long as the
    // sender, so the counter must stay at its address while the company can still emit. Connecting
    // it after the first refresh keeps that refresh's signals out of the counts.
    explicit Signals(ActiveCompany& active)
    {
        QObject::connect(&active, &ActiveCompany::scopeChanged, [this] { ++scope; });
        QObject::connect(&active, &ActiveCompany::profileChanged, [this] { ++profile; });
        QObject::connect(&active, &ActiveCompany::companiesChanged, [this] { ++companies; });
        QObject::connect(&active, &ActiveCompany::archivedCompaniesChanged, [this] { ++archived; });
        // Both menu signals feed one count, because the tests read it only through total(), to
        // show that nothing was published.
        QObject::connect(&active.menuState(), &CompanyMenuState::companiesChanged, [this] { ++menu; });
        QObject::connect(&active.menuState(), &CompanyMenuState::scopeChanged, [this] { ++menu; });
    }
    // The counts only grow, so a sum of zero proves that each of the six connected signals stayed
    // silent.
    int total() const { return scope + profile + companies + archived + menu; }

    int scope = 0;
    int profile = 0;
    int companies = 0;
    int archived = 0;
    int menu = 0;
};

// Keeps the order of the entries, so comparing the result checks the sorting as well as the names.
QStringList namesOf(const QList<CompanyEntry>& entries)
{
    QStringList names;
    for (const CompanyEntry& entry : entries)
        names.append(entry.name);
    return names;
}

} // namespace

// Adds the reset of the currency globals to the store fixture, because they belong to the process
// and not to an ActiveCompany object.
class ActiveCompanyTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The country is static state. A value left by an earlier test in the same process would
        // otherwise decide the currency before this test has refreshed anything.
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
    }
    void TearDown() override
    {
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
        // Drops a provider installed during the test, before the store behind the test is torn
        // down.
        CurrencySymbol::setProvider(nullptr);
        StoreTest::TearDown();
    }
};

TEST_F(ActiveCompanyTest, FirstLaunchWorksInTheMainCompanyAndRemembersNothing)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    // Constructing the object does not read the remembered choice yet; the first refresh does.
    EXPECT_FALSE(active.hasLoadedStoredChoice());
    active.refresh(view());
    EXPECT_TRUE(active.hasLoadedStoredChoice());
    EXPECT_EQ(active.scope(), CompanyScope::main());
    EXPECT_EQ(active.profile(), main);
    EXPECT_EQ(namesOf(active.companies()), QStringList({ "Haupt", "Zweit" }));
    // The menu keeps a list of its own, so it has to be compared separately.
    EXPECT_EQ(active.menuState().companies(), active.companies());
    // Settling on the main company by default is not a choice by the user, so refresh must not
    // write the key. Only then can a later launch still tell that nothing was chosen.
    EXPECT_FALSE(defaults().contains(choiceKey));
}

TEST_F(ActiveCompanyTest, TheChoiceSurvivesARestart)
{
    insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    // The scope is built from the identifier and stays usable after the controller is closed,
    // unlike the company pointer.
    const CompanyScope second = CompanyScope::additional(company->id());
    {
        // The block ends the first ActiveCompany before the controller and the defaults it works
        // with are taken away.
        ActiveCompany active(defaults());
        active.refresh(view());
        active.select(second, view());
        EXPECT_EQ(active.scope(), second);
        EXPECT_EQ(active.profile(), company);
        EXPECT_EQ(active.menuState().scope(), second);
        // The stored form of an additional company is its bare identifier: 36 characters, upper
        // case, no braces. Changing that form would make choices already stored unreadable.
        EXPECT_EQ(defaults().stringValue(choiceKey), company->id().toString(QUuid::WithoutBraces).toUpper());
    }
    closeController();
    const QString defaultsFile = m_dir.filePath(QStringLiteral("defaults.ini"));
    // The old defaults object goes before a new one opens the same file, so the value read below
    // has to come from the file and not from memory.
    m_defaults.reset();
    m_defaults = std::make_unique<UserDefaults>(defaultsFile);
    openController();

    ActiveCompany restarted(defaults());
    restarted.refresh(view());
    EXPECT_EQ(restarted.scope(), second);
    ASSERT_NE(restarted.profile(), nullptr);
    // The profile now comes from a newly opened store, so it is recognised by its name and not by
    // comparing it with the earlier pointer.
    EXPECT_EQ(restarted.profile()->companyName(), QStringLiteral("Zweit"));
    EXPECT_EQ(restarted.activeEntry()->name, QStringLiteral("Zweit"));
}

TEST_F(ActiveCompanyTest, AGoneOrArchivedChoiceFallsBackForThisProcessOnly)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    const QString secondText = CompanyScope::additional(company->id()).storedValue();

    // The remembered main company is archived: the first active company takes its place.
    main->setArchivedAt(Date::now());
    ASSERT_SAVED(view());
    // Writes the text directly, as a former process would have left it, without going through
    // select.
    defaults().setValue(choiceKey, QStringLiteral("main"));
    {
        ActiveCompany active(defaults());
        active.refresh(view());
        EXPECT_EQ(active.scope(), CompanyScope::additional(company->id()));
        // The fallback must not overwrite the text, or a company that is later restored would no
        // longer be the remembered one.
        EXPECT_EQ(defaults().stringValue(choiceKey), QStringLiteral("main"));
    }
    // Restores the main company, since the next cases expect it to be the fallback.
    main->setArchivedAt(std::nullopt);
    ASSERT_SAVED(view());

    // A remembered company that was deleted, and texts that name no company, give the main company.
    const QString deletedCompany = CompanyScope::additional(QUuid::createUuid()).storedValue();
    // The random identifier is well formed but matches no profile, and the two other texts are no
    // identifiers at all. Both kinds end in the same fallback.
    for (const QString& stored : { deletedCompany, QStringLiteral("Main"), QStringLiteral("kaputt") }) {
        defaults().setValue(choiceKey, stored);
        // A new object for each text plays the part of a new launch, which has to load the choice
        // again.
        ActiveCompany active(defaults());
        active.refresh(view());
        EXPECT_EQ(active.scope(), CompanyScope::main()) << qPrintable(stored);
        EXPECT_EQ(active.profile(), main);
        EXPECT_EQ(defaults().stringValue(choiceKey), stored);
    }

    // A company archived while it is active gives way at the next refresh.
    defaults().setValue(choiceKey, secondText);
    ActiveCompany active(defaults());
    // Without observe the archiving below would change nothing here until someone called refresh.
    active.observe(view());
    active.refresh(view());
    ASSERT_EQ(active.scope(), CompanyScope::additional(company->id()));
    ASSERT_TRUE(CompanyDirectory::archive(active.scope(), Date::now(), view()).ok());
    // No refresh is called by hand. The observer reacts after the save, so the scope is polled
    // until it has changed.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return active.scope() == CompanyScope::main(); }));
    EXPECT_EQ(namesOf(active.archivedCompanies()), QStringList { "Zweit" });
    // Also in a running process the fallback leaves the remembered company in the defaults.
    EXPECT_EQ(defaults().stringValue(choiceKey), secondText);
}

TEST_F(ActiveCompanyTest, EveryCompanyArchived)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    main->setArchivedAt(Date::now());
    insertCompany(view(), QStringLiteral("Zweit"))->setArchivedAt(Date::now());
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());
    // With no active company left, the scope still needs a value, so the archived main company
    // stays in use.
    EXPECT_EQ(active.scope(), CompanyScope::main());
    EXPECT_TRUE(active.companies().isEmpty());
    EXPECT_EQ(active.profile(), main);
    EXPECT_EQ(namesOf(active.archivedCompanies()), QStringList({ "Haupt", "Zweit" }));
    // The entry is found although companies() is empty, so code that shows the active company must
    // not look for it in that list alone.
    ASSERT_TRUE(active.activeEntry().has_value());
    EXPECT_EQ(active.activeEntry()->name, QStringLiteral("Haupt"));
    EXPECT_TRUE(active.activeEntry()->isArchived);
}

TEST_F(ActiveCompanyTest, BeforeOnboardingThereIsNoProfileAndTheEuro)
{
    // Starts from Switzerland so that the euro expected below must come from refresh and not from
    // an untouched default.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    ActiveCompany active(defaults());
    active.refresh(view());
    EXPECT_EQ(active.scope(), CompanyScope::main());
    // The scope is valid even without a profile, so callers have to check the profile for null.
    EXPECT_EQ(active.profile(), nullptr);
    EXPECT_TRUE(active.companies().isEmpty());
    EXPECT_FALSE(active.activeEntry().has_value());
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::germany);
}

TEST_F(ActiveCompanyTest, CurrencyAndCountryFollowTheActiveCompany)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    main->setCountry(QStringLiteral("AT"));
    auto* swiss = insertCompany(view(), QStringLiteral("Schweiz AG"));
    // Lower case on purpose: the stored country is matched without regard to case.
    swiss->setCountry(QStringLiteral("ch"));
    auto* elsewhere = insertCompany(view(), QStringLiteral("Anderswo"));
    // A country outside the catalogue is treated as Germany, and so brings the euro.
    elsewhere->setCountry(QStringLiteral("US"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::austria);
    EXPECT_EQ(CurrencySymbol::current(), QStringLiteral("€"));

    active.select(CompanyScope::additional(swiss->id()), view());
    EXPECT_EQ(CurrencyStore::current(), Currency::chf);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::switzerland);
    EXPECT_EQ(CurrencySymbol::current(), QStringLiteral("CHF"));

    // Selected after the Swiss company, so the check fails if an unknown country merely left the
    // previous francs in place.
    active.select(CompanyScope::additional(elsewhere->id()), view());
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(CurrencyStore::companyCountry(), CompanyCountry::germany);
    EXPECT_EQ(CurrencySymbol::current(), QStringLiteral("€"));
}

// A screen that builds itself anew when the company switches (the trash, a list) writes the new
// company's amounts: the currency, the country and the profile are in place before the switch is told.
TEST_F(ActiveCompanyTest, ASwitchIsToldOnceItsCurrencyAndProfileFollow)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Studio Zürich"));
    main->setCountry(QStringLiteral("CH"));
    auto* branch = insertCompany(view(), QStringLiteral("Studio Wien"));
    branch->setCountry(QStringLiteral("AT"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());
    ASSERT_EQ(CurrencyStore::current(), Currency::chf);
    QStringList told;
    // The handler records what a listener sees at the very moment of the signal; reading the
    // values after select would not show a wrong order.
    QObject::connect(&active, &ActiveCompany::scopeChanged, [&] {
        told.append(CurrencyStore::format(-2450) + QStringLiteral(" ")
            + (active.profile() ? active.profile()->companyName() : QString()));
    });

    active.select(CompanyScope::additional(branch->id()), view());
    active.select(CompanyScope::main(), view());
    // Two switches give exactly two records. The first must be in euros with Studio Wien: a signal
    // sent before the currency was set would still have shown francs. The expected amounts name
    // their currency, so they do not depend on the current one.
    EXPECT_EQ(told,
        (QStringList { CurrencyStore::format(-2450, Currency::eur) + QStringLiteral(" Studio Wien"),
            CurrencyStore::format(-2450, Currency::chf) + QStringLiteral(" Studio Zürich") }));
}

TEST_F(ActiveCompanyTest, RefreshesOnlyWhenCompanyProfilesChange)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.observe(view());
    // Observing the same context again must be harmless: one saved rename is still expected to
    // count as one change.
    active.observe(view());
    active.refresh(view());
    Signals seen(active);

    // A refresh sets the currency every time: a changed currency shows whether one ran.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    view().insert<Invoice>()->setHeaderNote(QStringLiteral("Rechnung"));
    ASSERT_SAVED(view());
    // Runs whatever the save has queued, so that the missing refresh is a real result and not just
    // a delayed one.
    TestSupport::deliverQueued();
    // The main company has no country, so a refresh would have put the euro back. Francs show that
    // the invoice caused none.
    EXPECT_EQ(CurrencyStore::current(), Currency::chf);
    EXPECT_EQ(seen.total(), 0);

    main->setCompanyName(QStringLiteral("Haupt & Partner"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return seen.companies == 1; }));
    EXPECT_EQ(CurrencyStore::current(), Currency::eur);
    EXPECT_EQ(active.companies().first().name, QStringLiteral("Haupt & Partner"));
    // The ampersand gives no letter, so the second one comes from Partner.
    EXPECT_EQ(active.companies().first().monogram, QStringLiteral("HP"));
    EXPECT_EQ(active.menuState().companies(), active.companies());
    // A new name changes the entry but neither the scope nor the profile object, so listeners to
    // those two hear nothing.
    EXPECT_EQ(seen.scope, 0);
    EXPECT_EQ(seen.profile, 0);

    // A new company appears through the observer too.
    insertCompany(view(), QStringLiteral("Neu"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return active.companies().size() == 2; }));
}

TEST_F(ActiveCompanyTest, SelectingTheActiveCompanyStoresTheChoiceButPublishesNothing)
{
    insertMainProfile(view(), QStringLiteral("Haupt"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());
    Signals seen(active);
    active.select(CompanyScope::main(), view());
    // The key was absent until now. Choosing the company that is already active still counts as a
    // choice and is written down.
    EXPECT_EQ(defaults().stringValue(choiceKey), QStringLiteral("main"));
    EXPECT_EQ(seen.total(), 0);
}

TEST(CompanyEntryTest, Monograms)
{
    // At most two words give a letter or digit each. A hyphen or line break separates words, and a
    // word that begins with a bracket is passed over, so "(Alpha) Beta" gives only B. Upper-casing
    // can lengthen the result: ß becomes SS, hence SSW. Where no word qualifies, a question mark
    // stands in.
    const struct
    {
        const char* name;
        const char* monogram;
    } cases[] = {
        { "Müller & Söhne GmbH", "MS" },
        { "Alpha-Beta Consulting", "AB" },
        { "4 Elements", "4E" },
        { "(Alpha) Beta", "B" },
        { "élan vital", "ÉV" },
        { "straße", "S" },
        { "ßeta Werk", "SSW" },
        { "Eins\nZwei Drei", "EZ" },
        { "!!! ???", "?" },
        { "", "?" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanyEntry::makeMonogram(QString::fromUtf8(c.name)), QString::fromUtf8(c.monogram)) << c.name;
}

TEST_F(ActiveCompanyTest, EntriesOfProfiles)
{
    // A name of blanks only counts as no name. The profile is never saved, as makeEntry reads the
    // object itself.
    auto* blank = insertCompany(view(), QStringLiteral("   "));
    blank->setCity(QStringLiteral("  Potsdam \n"));
    blank->setAccentColorHex(QStringLiteral("#ff0000"));
    const CompanyEntry unnamed = ActiveCompany::makeEntry(*blank);
    EXPECT_EQ(unnamed.name, LocalizedStrings::text(QStringLiteral("company.unnamed")));
    // Rules out that both sides of the line above are just the key of a missing text.
    EXPECT_NE(unnamed.name, QStringLiteral("company.unnamed"));
    EXPECT_EQ(unnamed.monogram, CompanyEntry::makeMonogram(unnamed.name));
    EXPECT_EQ(unnamed.city, QStringLiteral("Potsdam"));
    EXPECT_EQ(unnamed.colorHex, QStringLiteral("#ff0000"));
    EXPECT_EQ(unnamed.scope, CompanyScope::additional(blank->id()));
    EXPECT_FALSE(unnamed.isArchived);

    // Without a company name the owner's name with the title.
    auto* owner = insertMainProfile(view(), QString());
    owner->setOwnerAcademicTitle(QStringLiteral("Dr."));
    owner->setOwnerFirstName(QStringLiteral("Eva"));
    owner->setOwnerLastName(QStringLiteral("Berg"));
    owner->setArchivedAt(Date::now());
    const CompanyEntry named = ActiveCompany::makeEntry(*owner);
    EXPECT_EQ(named.name, QStringLiteral("Dr. Eva Berg"));
    // The monogram comes from the finished name, so the title supplies the first letter and the
    // surname none.
    EXPECT_EQ(named.monogram, QStringLiteral("DE"));
    EXPECT_EQ(named.scope, CompanyScope::main());
    EXPECT_TRUE(named.isArchived);
    // A missing colour stays missing in the entry; the replacement is chosen later, in
    // accentColor.
    EXPECT_EQ(named.colorHex, std::nullopt);
}

TEST(CompanyEntryTest, AccentColours)
{
    CompanyEntry entry;
    // Blanks and the zero-width space are dropped before reading, which leaves #007aff: 0, 122,
    // 255.
    entry.colorHex = QStringLiteral(" #00 7a\u200Bff ");
    EXPECT_EQ(entry.accentColor(), QColor(0, 122, 255));
    entry.colorHex = QStringLiteral("#FF0000");
    EXPECT_EQ(entry.accentColor(), QColor(255, 0, 0));
    // Unreadable colours: the main company's blue, the palette colour of an additional company.
    for (const char* unreadable : { "#12345", "#1234567", "#GG0000", "" }) {
        entry.scope = CompanyScope::main();
        // Five digits, seven digits and letters beyond F are all refused; no colour is guessed
        // from the readable part.
        entry.colorHex = QString::fromLatin1(unreadable);
        EXPECT_EQ(entry.accentColor(), QColor(0x00, 0x7A, 0xFF)) << unreadable;
        // The bytes of this identifier add up to 1: the second palette colour, green.
        entry.scope
            = CompanyScope::additional(QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")));
        EXPECT_EQ(entry.accentColor(), QColor(0x34, 0xC7, 0x59)) << unreadable;
    }
    // Byte sum 9 wraps round to the first colour, orange.
    entry.colorHex.reset();
    entry.scope = CompanyScope::additional(QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000009")));
    EXPECT_EQ(entry.accentColor(), QColor(0xFF, 0x95, 0x00));
}

TEST(CompanyMenuStateTest, PublishesOnlyChanges)
{
    CompanyMenuState state;
    int changes = 0;
    QObject::connect(&state, &CompanyMenuState::companiesChanged, [&] { ++changes; });
    QObject::connect(&state, &CompanyMenuState::scopeChanged, [&] { ++changes; });
    CompanyEntry entry;
    entry.name = QStringLiteral("Haupt");
    // The scope equals the one a new state starts with, so only the list counts as a change.
    state.update({ entry }, CompanyScope::main());
    EXPECT_EQ(changes, 1);
    // The list is a new object with equal contents: entries are compared by value, and no signal
    // follows.
    state.update({ entry }, CompanyScope::main());
    EXPECT_EQ(changes, 1);
    state.update({ entry }, CompanyScope::additional(QUuid::createUuid()));
    EXPECT_EQ(changes, 2);
}
