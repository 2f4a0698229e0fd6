// The company directory: profiles, scopes, their order and whether a company owns records.
#include "CompanyTestSupport.h"

#include "company/CompanyDirectory.h"
#include "store/ObjectContext.h"

using namespace CompanyTestSupport;

// Checks how company scopes are resolved to profiles, in which order profiles and scopes are
// listed, and whether a company owns records. Tests insert profiles and records into the view
// context, save, and then query the directory through the same context. Creation times are set
// explicitly where the order or the choice between profiles depends on them. The last test damages
// a table to see a failed query reported as an error.
class CompanyDirectoryTest : public StoreTest
{
};

namespace {

// Keeps the order of the input, so one comparison covers both which profiles were returned and
// their sequence. The pointers must not be null.
QStringList namesOf(const QList<CompanyProfile*>& profiles)
{
    QStringList names;
    for (const CompanyProfile* profile : profiles)
        names.append(profile->companyName());
    return names;
}

} // namespace

TEST_F(CompanyDirectoryTest, EmptyStoreHasOnlyTheMainScope)
{
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::main(), view()), nullptr);
    EXPECT_TRUE(CompanyDirectory::allCompanies(view()).isEmpty());
    EXPECT_TRUE(CompanyDirectory::profiles(false, view()).isEmpty());
    // The main scope is listed even though no profile exists for it, while the profile lists above
    // stay empty.
    EXPECT_EQ(CompanyDirectory::activeScopes(view()), QList<CompanyScope> { CompanyScope::main() });
    EXPECT_EQ(CompanyDirectory::allScopes(view()), QList<CompanyScope> { CompanyScope::main() });
}

TEST_F(CompanyDirectoryTest, MainAndAdditionalCompaniesInTheirOrder)
{
    const Date instant = Date::now();
    insertMainProfile(view(), QStringLiteral("Haupt"));
    // Companies made in the same instant are ordered by their identifier's text.
    auto* b = insertCompany(view(), QStringLiteral("B"), instant);
    auto* a = insertCompany(view(), QStringLiteral("A"), instant);
    // Inserted last but dated 60 seconds earlier, so it must come before the other two. Insertion
    // order would put it at the end.
    auto* older = insertCompany(view(), QStringLiteral("Älter"), instant.addingSeconds(-60));
    ASSERT_SAVED(view());
    // Which identifier sorts first is not known in advance, so the expected order is worked out
    // from the same uppercase text. The names "A" and "B" play no part in it.
    AdditionalCompany* first = b->id().toString().toUpper() < a->id().toString().toUpper() ? b : a;
    AdditionalCompany* second = first == b ? a : b;

    const QStringList expected { "Haupt", older->companyName(), first->companyName(), second->companyName() };
    EXPECT_EQ(namesOf(CompanyDirectory::allCompanies(view())), expected);
    EXPECT_EQ(CompanyDirectory::allScopes(view()),
        (QList<CompanyScope> { CompanyScope::main(), CompanyScope::additional(older->id()),
            CompanyScope::additional(first->id()), CompanyScope::additional(second->id()) }));
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::additional(a->id()), view()), a);
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::main(), view())->companyName(), QStringLiteral("Haupt"));
}

TEST_F(CompanyDirectoryTest, TheMainProfileIsThePreferredOfSeveral)
{
    const Date instant = Date::now();
    // This profile is 100 seconds older but has no city. The other one has more fields filled in
    // and wins although it is newer, so age alone does not decide.
    auto* sparse = insertMainProfile(view(), QStringLiteral("Wenig"));
    sparse->setCreatedAt(instant.addingSeconds(-100));
    auto* filled = insertMainProfile(view(), QStringLiteral("Viel"));
    filled->setCreatedAt(instant);
    filled->setCity(QStringLiteral("Potsdam"));
    ASSERT_SAVED(view());
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::main(), view()), filled);
    // Two main profiles are stored, yet the list holds only the preferred one, even with archived
    // companies included.
    EXPECT_EQ(namesOf(CompanyDirectory::profiles(true, view())), QStringList { "Viel" });

    // With equal counts the older one.
    sparse->setCity(QStringLiteral("Berlin"));
    ASSERT_SAVED(view());
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::main(), view()), sparse);
    // Matching against a list that was already fetched must pick the same profile as the lookup
    // through the context.
    const QList<CompanyProfile*> fetched = view().fetch<CompanyProfile>(CompanyProfile::fetchRequest()).value();
    EXPECT_EQ(CompanyDirectory::matchProfile(fetched, CompanyScope::main()), sparse);
}

TEST_F(CompanyDirectoryTest, AnArchivedMainCompanyLeavesTheActiveLists)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    main->setArchivedAt(Date::now());
    // Created 20 seconds ago against 30 for the archived company, so "Ruhend" precedes "Aktiv" in
    // the full list. The main company stays at the head there although it is archived.
    auto* active = insertCompany(view(), QStringLiteral("Aktiv"), Date::now().addingSeconds(-20));
    auto* archived = insertCompany(view(), QStringLiteral("Ruhend"), Date::now().addingSeconds(-30));
    archived->setArchivedAt(Date::now());
    ASSERT_SAVED(view());

    // An archived main profile removes the main scope from the active ones. That differs from a
    // store with no main profile at all, where the main scope counts as active.
    EXPECT_EQ(CompanyDirectory::activeScopes(view()), QList<CompanyScope> { CompanyScope::additional(active->id()) });
    EXPECT_EQ(namesOf(CompanyDirectory::profiles(false, view())), QStringList { "Aktiv" });
    EXPECT_EQ(namesOf(CompanyDirectory::allCompanies(view())), QStringList({ "Haupt", "Ruhend", "Aktiv" }));
    EXPECT_EQ(CompanyDirectory::allScopes(view()).size(), 3);
    EXPECT_EQ(CompanyDirectory::additionalCompanies(false, view()), QList<AdditionalCompany*> { active });
}

TEST_F(CompanyDirectoryTest, ProfileOfARecordReusesTheHeldProfileOnlyWhileItFits)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    auto* invoice = view().insert<Invoice>();
    assign(invoice, CompanyScope::additional(company->id()));
    ASSERT_SAVED(view());

    // The held profile is passed in as a candidate and returned when it belongs to the invoice's
    // company. With the main profile or null as candidate, the company is looked up from the
    // invoice instead.
    EXPECT_EQ(CompanyDirectory::profile(*invoice, company, view()), company);
    // A profile of another company is not reused.
    EXPECT_EQ(CompanyDirectory::profile(*invoice, main, view()), company);
    EXPECT_EQ(CompanyDirectory::profile(*invoice, nullptr, view()), company);

    // A deleted profile is looked up again, and a deleted company has no profile.
    view().deleteObject(company);
    ASSERT_SAVED(view());
    EXPECT_EQ(CompanyDirectory::profile(*invoice, company, view()), nullptr);
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::additional(company->id()), view()), nullptr);
}

TEST_F(CompanyDirectoryTest, RecordsOfEveryOwnedEntityCountAlsoInTheTrash)
{
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    const CompanyScope scope = CompanyScope::additional(company->id());
    // Both companies start without records, so a later true can only come from the record added in
    // the loop.
    EXPECT_FALSE(CompanyDirectory::hasRecords(scope, view()).value());
    EXPECT_FALSE(CompanyDirectory::hasRecords(CompanyScope::main(), view()).value());

    // Each lambda returns a different pointer type, and the declared return type converts them all
    // to the common base so that one loop can handle them. A further entity that companies can own
    // needs its own line here to be covered.
    const QList<std::function<ManagedObject*()>> makers {
        [&] { return view().insert<Invoice>(); },
        [&] { return view().insert<Quote>(); },
        [&] { return view().insert<Client>(); },
        [&] { return view().insert<CatalogItem>(); },
        [&] { return view().insert<Expense>(); },
        [&] { return view().insert<Supplier>(); },
        [&] { return view().insert<RecurringInvoice>(); },
    };
    for (const auto& make : makers) {
        ManagedObject* record = make();
        assign(record, scope);
        // The property is looked up first, so an entity without it is simply tested outside the
        // trash. Where it exists, the record is trashed before the save and must still count.
        if (record->entity().property(u"trashedAt"))
            record->setValue(u"trashedAt", QVariant::fromValue(Date::now()));
        ASSERT_SAVED(view());
        EXPECT_TRUE(CompanyDirectory::hasRecords(scope, view()).value()) << qPrintable(record->entity().name());
        // The record counts for its own company only, so the main company must stay without
        // records in every round.
        EXPECT_FALSE(CompanyDirectory::hasRecords(CompanyScope::main(), view()).value());
        // Removing the record brings the answer back to false. Without this, a record left from an
        // earlier round would hide an entity that is not counted.
        view().deleteObject(record);
        ASSERT_SAVED(view());
        EXPECT_FALSE(CompanyDirectory::hasRecords(scope, view()).value()) << qPrintable(record->entity().name());
    }
}

TEST_F(CompanyDirectoryTest, ACountThatFailsIsAnErrorNotNoRecords)
{
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    // Done after the save, so the company is stored normally and only the later query meets the
    // damaged table.
    breakTable(storePath(), QStringLiteral("Invoice"));
    const Result<bool> owned = CompanyDirectory::hasRecords(CompanyScope::additional(company->id()), view());
    // The result has to carry the failure itself. If it came back as a plain false, a caller could
    // take a company that still has records for an empty one.
    EXPECT_FALSE(owned.ok());
}
