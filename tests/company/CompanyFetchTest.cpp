// Company-scoped queries of the views: they follow saves, merges and the switch of company.
#include "CompanyTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/CompanyFetchRequest.h"
#include "company/CompanyOwned.h"
#include "company/CurrentCompanyProfile.h"
#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

using namespace CompanyTestSupport;

namespace {

// Keeps the order of the results, so a comparison with a literal list checks the sorting as well
// as the membership.
QStringList supplierNames(const CompanyFetchedResults& results)
{
    QStringList names;
    for (ManagedObject* object : results)
        names.append(ManagedObject::as<Supplier>(object)->name());
    return names;
}

// Leaves the record unsaved: the caller decides whether and when to save. It takes the context as
// a parameter so that it also works inside a background context.
Supplier* insertSupplier(ObjectContext& context, const QString& name, const CompanyScope& scope)
{
    auto* supplier = context.insert<Supplier>();
    supplier->setName(name);
    assign(supplier, scope);
    return supplier;
}

} // namespace

class CompanyFetchTest : public StoreTest
{
protected:
    // Every call replaces the request held by the fixture, so a pointer from an earlier call
    // dangles afterwards. Without a base condition the list is narrowed by the company alone.
    CompanyFetchRequest* suppliersByName(std::optional<Predicate> base = std::nullopt)
    {
        m_request = std::make_unique<CompanyFetchRequest>(
            Supplier::entityDescription(), QList<SortDescriptor> { { QStringLiteral("name") } }, std::move(base));
        return m_request.get();
    }
    void TearDown() override
    {
        // The request was given the fixture's context, so it goes before the base class tears the
        // fixture down.
        m_request.reset();
        StoreTest::TearDown();
    }

    // Owns the request beyond the end of the test body; the tests work with the raw pointer.
    std::unique_ptr<CompanyFetchRequest> m_request;
};

TEST_F(CompanyFetchTest, LiveQueryFollowsSavesAndTheActiveCompany)
{
    insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    const CompanyScope second = CompanyScope::additional(company->id());
    insertSupplier(view(), QStringLiteral("Bäckerei"), CompanyScope::main());
    insertSupplier(view(), QStringLiteral("Zweitlieferant"), second);
    ASSERT_SAVED(view());

    ActiveCompany active(defaults());
    active.refresh(view());
    // An empty QVariant stands for null here, so the base condition keeps the suppliers that have
    // no trash date.
    CompanyFetchRequest* request = suppliersByName(Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
    int changes = 0;
    QObject::connect(request, &CompanyFetchRequest::resultsChanged, [&] { ++changes; });
    request->followActiveCompany(active, view());
    // Read without waiting: following the active company has to fill the list before the call
    // returns.
    EXPECT_EQ(supplierNames(request->results()), QStringList { "Bäckerei" });

    // A new record of the active company shows up already before it is saved; one of another
    // company does not.
    insertSupplier(view(), QStringLiteral("Apotheke"), CompanyScope::main());
    // The insert is not saved yet, so the second row can only come from the pending objects of the
    // context. The wait gives the change notification time to arrive.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 2; }));
    ASSERT_SAVED(view());
    EXPECT_EQ(supplierNames(request->results()), QStringList({ "Apotheke", "Bäckerei" }));
    insertSupplier(view(), QStringLiteral("Fremd"), second);
    ASSERT_SAVED(view());
    // Nothing is expected to happen, so queued notifications must be delivered first. Otherwise
    // the check could pass simply because the news of the foreign record had not arrived yet.
    TestSupport::deliverQueued();
    EXPECT_EQ(supplierNames(request->results()), QStringList({ "Apotheke", "Bäckerei" }));

    // The switch fetches the other company's records, and back again.
    changes = 0;
    // The counter was set back just before, so the check below counts the signals of this switch
    // alone. The supplier saved earlier as "Fremd" must now turn up, although the list ignored it
    // at the time.
    active.select(second, view());
    EXPECT_EQ(supplierNames(request->results()), QStringList({ "Fremd", "Zweitlieferant" }));
    // One switch gives one signal: a second one would mean that the views rebuild twice for the
    // same list.
    EXPECT_EQ(changes, 1);
    active.select(CompanyScope::main(), view());
    EXPECT_EQ(supplierNames(request->results()), QStringList({ "Apotheke", "Bäckerei" }));

    // A record moved to the trash leaves the list through the base condition.
    ManagedObject::as<Supplier>(request->results().at(0))->setTrashedAt(Date::now());
    // The first row is "Apotheke", so "Bäckerei" should be the one row that remains.
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 1; }));
}

// configure() returns whether it fetched. Each call below changes one part against the call before
// it, or none, to show which differences count.
TEST_F(CompanyFetchTest, UnchangedConfigurationDoesNotFetch)
{
    insertSupplier(view(), QStringLiteral("Bäckerei"), CompanyScope::main());
    ASSERT_SAVED(view());
    CompanyFetchController controller(Supplier::entityDescription());
    const QList<SortDescriptor> byName { { QStringLiteral("name") } };
    const Predicate mainOnly = CompanyScope::main().predicate();
    // The first call has nothing to compare with, so it must fetch.
    EXPECT_TRUE(controller.configure(view(), mainOnly, byName));
    EXPECT_EQ(controller.results().size(), 1);
    // Equal but newly built predicate and sorting: no new fetch.
    EXPECT_FALSE(controller.configure(view(), CompanyScope::main().predicate(), { { QStringLiteral("name") } }));
    // Same key, but descending: the direction belongs to the comparison too.
    EXPECT_TRUE(controller.configure(view(), mainOnly, { { QStringLiteral("name"), false } }));
    // The random identifier matches no stored record, so the fetch happens and comes back empty.
    EXPECT_TRUE(controller.configure(view(), CompanyScope::additional(QUuid::createUuid()).predicate(), byName));
    EXPECT_TRUE(controller.results().isEmpty());
    // A base condition that is never true must override the company match: the stored main company
    // supplier stays out.
    EXPECT_TRUE(controller.configure(
        view(), CompanyScope::main().predicate(QStringLiteral("companyID"), Predicate::alwaysFalse()), byName));
    EXPECT_TRUE(controller.results().isEmpty());
}

TEST_F(CompanyFetchTest, SavesOfOtherContextsReachTheListThroughTheMerge)
{
    CompanyFetchRequest* request = suppliersByName();
    // The list starts empty, so the one row expected below can only come from the other context's
    // save.
    request->update(CompanyScope::main(), view());
    EXPECT_TRUE(request->results().isEmpty());

    auto background = controller().container().newBackgroundContext();
    // The save is finished when this call returns. What remains to be waited for is the merge into
    // the view context.
    background->performAndWait([&] {
        insertSupplier(*background, QStringLiteral("Hintergrund"), CompanyScope::main());
        // A failed ASSERT inside a lambda leaves the lambda, not the test. The wait below then
        // fails as well.
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 1; }));
    EXPECT_EQ(supplierNames(request->results()), QStringList { "Hintergrund" });
}

// The list is not fetched again for a change: a row trashed behind the store's back stays listed,
// while the changes made through the context join, leave and move in their sorted places.
TEST_F(CompanyFetchTest, ChangesAreAppliedToTheHeldListWithoutFetchingItAgain)
{
    // The names are narrow literals with umlauts, so they have to be decoded as UTF-8 to match the
    // QStringLiteral names used later.
    for (const char* name : { "Bäckerei", "Café", "Drogerie", "Gärtnerei" })
        insertSupplier(view(), QString::fromUtf8(name), CompanyScope::main());
    ASSERT_SAVED(view());
    CompanyFetchRequest* request = suppliersByName(Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
    int changes = 0;
    QObject::connect(request, &CompanyFetchRequest::resultsChanged, [&] { ++changes; });
    request->update(CompanyScope::main(), view());
    ASSERT_EQ(supplierNames(request->results()), QStringList({ "Bäckerei", "Café", "Drogerie", "Gärtnerei" }));
    {
        // A connection of its own writes past the object context, which therefore learns nothing
        // of the change. "Drogerie" is now trashed in the file but not in memory, and any new
        // fetch would drop it from the list. The block closes the connection before the test goes
        // on.
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(
            connection.value()->exec(QStringLiteral("UPDATE Supplier SET trashedAt = 1 WHERE name = 'Drogerie'")).ok());
    }
    // Searches the held list, so it returns the view context's own objects and a change to them is
    // a change made through the context. It gives null for a name that is not listed.
    const auto byName = [&](const QString& name) {
        for (ManagedObject* object : request->results()) {
            if (ManagedObject::as<Supplier>(object)->name() == name)
                return ManagedObject::as<Supplier>(object);
        }
        return static_cast<Supplier*>(nullptr);
    };

    // Moves the first row to the end: the record stays in the list, but its sort key changes.
    byName(QStringLiteral("Bäckerei"))->setName(QStringLiteral("Zimmerei"));
    insertSupplier(view(), QStringLiteral("Apotheke"), CompanyScope::main());
    insertSupplier(view(), QStringLiteral("Elektro"), CompanyScope::main());
    byName(QStringLiteral("Café"))->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    // Four rows, two inserted and one trashed: 4 + 2 - 1 = 5. The renamed row does not change the
    // count.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 5; }));
    // "Drogerie" is the proof that nothing was fetched again; the other names show that the new
    // rows were put in by name and not appended.
    EXPECT_EQ(
        supplierNames(request->results()), QStringList({ "Apotheke", "Drogerie", "Elektro", "Gärtnerei", "Zimmerei" }));

    // A record of the other company, saved in another context, does not join; its deletion there
    // leaves the list.
    auto background = controller().container().newBackgroundContext();
    background->performAndWait([&] {
        insertSupplier(*background, QStringLiteral("Fremd"), CompanyScope::additional(QUuid::createUuid()));
        // Looked up again in the background context, because an object belongs to the context that
        // loaded it and the view's instance must not be deleted there.
        FetchRequest gardener = Supplier::fetchRequest();
        gardener.where(Predicate::equal(QStringLiteral("name"), QStringLiteral("Gärtnerei")));
        Supplier* found = background->fetchFirst<Supplier>(gardener);
        ASSERT_NE(found, nullptr);
        background->deleteObject(found);
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    // 5 - 1 = 4. Had the foreign supplier joined, the count would have stayed at 5 and the wait
    // would run out.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 4; }));
    EXPECT_EQ(supplierNames(request->results()), QStringList({ "Apotheke", "Drogerie", "Elektro", "Zimmerei" }));
    // Only a lower bound: how the changes are grouped into signals is left open.
    EXPECT_GE(changes, 2);
}

// An import saves more records than are applied one by one: the list is read again off the interface
// thread and shows what it showed until then; the unsaved records of the context count as in a
// fetch, and a second big save during the reading is read too.
TEST_F(CompanyFetchTest, AChangeOfVeryManyRecordsIsReadAgainInTheBackgroundWhileTheListStays)
{
    for (const char* name : { "Bäckerei", "Café" })
        insertSupplier(view(), QString::fromUtf8(name), CompanyScope::main());
    ASSERT_SAVED(view());
    CompanyFetchRequest* request = suppliersByName();
    request->update(CompanyScope::main(), view());
    ASSERT_EQ(request->results().size(), 2);
    // Writes all records in one save of a fresh background context, so the view context gets them
    // as one large change.
    const auto saveMany = [&](const QString& prefix, int count) {
        auto background = controller().container().newBackgroundContext();
        background->performAndWait([&] {
            // The number is padded to four digits, as in "Import 0007", so that the order by name
            // equals the order by number.
            for (int i = 0; i < count; ++i)
                insertSupplier(*background, QStringLiteral("%1 %2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')),
                    CompanyScope::main());
            ASSERT_TRUE(background->saveIfChanged().ok());
        });
    };
    saveMany(QStringLiteral("Import"), 1200);
    // Catches the state in the middle of the reading; the checks that follow depend on the reread
    // still being under way.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return request->controller().isRereading(); }));
    // The old rows stay visible meanwhile: the list is neither emptied nor partly filled.
    EXPECT_EQ(supplierNames(request->results()), QStringList({ "Bäckerei", "Café" }));
    // Typed in meanwhile and not saved yet; and a second import while the first is read.
    insertSupplier(view(), QStringLiteral("Apotheke"), CompanyScope::main());
    // Arrives during the first reading, whose result alone would lack these 800 records.
    saveMany(QStringLiteral("Nachimport"), 800);

    // 2 at the start, 1200 and 800 imported, and 1 unsaved record make 2003. The longer time limit
    // allows for reading that many, and the size reached is printed on failure.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 2 + 1200 + 1 + 800; }, 20000))
        << request->results().size();
    EXPECT_FALSE(request->controller().isRereading());
    const QStringList names = supplierNames(request->results());
    QStringList sorted = names;
    // Sorted here independently of the list, with the locale's comparison, so the list has to
    // follow the same collation after the background reading.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    EXPECT_EQ(names.first(), QStringLiteral("Apotheke"));
    EXPECT_EQ(names, sorted);
    // The last record of the second import: it is present only if that save was read to its end.
    EXPECT_TRUE(names.contains(QStringLiteral("Nachimport 0799")));

    // Afterwards a single change is applied to the held list again.
    insertSupplier(view(), QStringLiteral("Zimmerei"), CompanyScope::main());
    // One more than before, 2004 in all.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return request->results().size() == 2 + 1200 + 1 + 800 + 1; }));
    // A reread may not have been started for one record, so the list is back to applying changes
    // singly.
    EXPECT_FALSE(request->controller().isRereading());
    EXPECT_EQ(supplierNames(request->results()).last(), QStringLiteral("Zimmerei"));
}

TEST_F(CompanyFetchTest, AFailedFetchPrintsOneLineAndShowsNothing)
{
    insertSupplier(view(), QStringLiteral("Bäckerei"), CompanyScope::main());
    ASSERT_SAVED(view());
    // Makes the supplier table unreadable after the save, so that the request's own fetch is the
    // first thing to fail.
    breakTable(storePath(), QStringLiteral("Supplier"));
    CompanyFetchRequest* request = suppliersByName();
    // Captures only around the update, so that output of the setup is not counted.
    testing::internal::CaptureStdout();
    request->update(CompanyScope::main(), view());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(request->results().isEmpty());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix of the line.
    EXPECT_EQ(printed.rfind("[CompanyFetchRequest] Abfrage gescheitert: ", 0), 0u) << printed;
    // One line break means one message: the failure is neither repeated nor spread over several
    // lines.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
}

TEST_F(CompanyFetchTest, CurrentProfileBeforeAndAfterOnboarding)
{
    CurrentCompanyProfile current;
    int changes = 0;
    QObject::connect(&current, &CurrentCompanyProfile::profileChanged, [&] { ++changes; });
    // Without a stored profile this is a valid state, as before onboarding, and yields null.
    current.update(CompanyScope::main(), view());
    EXPECT_EQ(current.profile(), nullptr);

    auto* profile = insertMainProfile(view(), QStringLiteral("Neu"));
    ASSERT_SAVED(view());
    // No second update() call: the object has to find the profile by itself after the save.
    // Comparing pointers works because both sides come from the same context.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return current.profile() == profile; }));
    EXPECT_GE(changes, 1);
    // An additional company is never the main company's profile.
    insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    // As nothing should change, queued notifications are delivered before the check.
    TestSupport::deliverQueued();
    EXPECT_EQ(current.profile(), profile);
}

TEST_F(CompanyFetchTest, CurrentProfileOfTwoPlainProfilesIsThePreferredOne)
{
    auto* older = insertMainProfile(view(), QStringLiteral("Alt"));
    // Dated 100 seconds back, so that the two otherwise equal profiles have a definite order of
    // creation.
    older->setCreatedAt(Date::now().addingSeconds(-100));
    auto* newer = insertMainProfile(view(), QStringLiteral("Neu"));
    ASSERT_SAVED(view());
    CurrentCompanyProfile current;
    current.update(CompanyScope::main(), view());
    // With nothing but a name in either profile, the one created first is chosen.
    EXPECT_EQ(current.profile(), older);
    // The newer profile gains a city and becomes the preferred one, so age alone does not decide.
    // The change must take effect without another update().
    newer->setCity(QStringLiteral("Potsdam"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return current.profile() == newer; }));
}

TEST_F(CompanyFetchTest, CurrentProfileFollowsTheSwitchAndTheRecordsCompany)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    auto* invoice = view().insert<Invoice>();
    assign(invoice, CompanyScope::additional(company->id()));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());

    CurrentCompanyProfile windowProfile;
    // Bound to the active company: both switches below reach it without a further call and are
    // checked without waiting.
    windowProfile.followActiveCompany(active, view());
    EXPECT_EQ(windowProfile.profile(), main);
    active.select(CompanyScope::additional(company->id()), view());
    EXPECT_EQ(windowProfile.profile(), company);
    active.select(CompanyScope::main(), view());
    EXPECT_EQ(windowProfile.profile(), main);

    // The detail view of the other company's invoice works in the invoice's company.
    CurrentCompanyProfile detailProfile;
    // Takes the company of the invoice and falls back to the active one only if the invoice yields
    // none. The main company is active here, so getting the second company shows that the record's
    // own company wins.
    detailProfile.update(CompanyOwned::ownedScope(invoice).value_or(active.scope()), view());
    EXPECT_EQ(detailProfile.profile(), company);
    // Renaming the company reaches the profile through the change callback.
    int changes = 0;
    // Connected after the update, so that only the signals caused by the renaming are counted.
    QObject::connect(&detailProfile, &CurrentCompanyProfile::profileChanged, [&] { ++changes; });
    company->setCompanyName(QStringLiteral("Zweit & Co."));
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return changes > 0; }));
    // The profile is still the same object. The signal therefore also reports changed contents,
    // not just another profile.
    EXPECT_EQ(detailProfile.profile(), company);
}
