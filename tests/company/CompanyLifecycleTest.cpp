// Archive, restore and delete of a company, and the overview of the installations using the store.
#include "CompanyTestSupport.h"

#include "company/CompanyDirectory.h"
#include "company/DeviceOverview.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

using namespace CompanyTestSupport;

class CompanyLifecycleTest : public StoreTest
{
};

namespace {

// Leaves the counter unsaved. The last number merely fills the field; no check in these tests
// reads it.
DocumentSequence* insertCounter(ObjectContext& context, const QString& type, int year)
{
    auto* counter = context.insert<DocumentSequence>();
    counter->setType(type);
    counter->setYear(year);
    counter->setLastNumber(7);
    return counter;
}

// Reads what is saved, leaving pending changes aside, and gives entries such as "invoice/2026".
// Sorting by type and then by year makes the list comparable as a whole.
QStringList storedCounterTypes(ObjectContext& context)
{
    FetchRequest request = DocumentSequence::fetchRequest();
    request.storeOnly().sortedBy(QStringLiteral("type")).sortedBy(QStringLiteral("year"));
    QStringList types;
    for (DocumentSequence* counter : context.fetch<DocumentSequence>(request).value())
        types.append(counter->type() + QLatin1Char('/') + QString::number(counter->year()));
    return types;
}

// A pending deletion of a locked expense, which every save of the context then refuses.
Expense* lockedExpenseAwaitingDeletion(ObjectContext& context)
{
    auto* expense = context.insert<Expense>();
    expense->setLockedAt(Date::now());
    // The expense has to be stored as locked first, because the refusal concerns the deletion of a
    // locked record. Null tells the caller that this preparation failed, so the tests assert on
    // the result.
    if (!context.saveIfChanged())
        return nullptr;
    // Deliberately left unsaved. The next save of the context, whoever starts it, carries this
    // deletion and is refused.
    context.deleteObject(expense);
    return expense;
}

} // namespace

TEST_F(CompanyLifecycleTest, ArchiveNeedsAnotherCompanyThatStaysActive)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    const CompanyScope second = CompanyScope::additional(company->id());
    // A well-formed scope whose company does not exist in the store.
    const CompanyScope unknown = CompanyScope::additional(QUuid::createUuid());

    // Either company can be archived, since the other one would stay active.
    EXPECT_TRUE(CompanyDirectory::canArchive(CompanyScope::main(), view()));
    EXPECT_TRUE(CompanyDirectory::canArchive(second, view()));
    EXPECT_FALSE(CompanyDirectory::canArchive(unknown, view()));

    // A fixed time instead of the current one, so that the stored dates can be compared exactly.
    const Date when = Date::fromUnixSeconds(1'760'000'000);
    ASSERT_TRUE(CompanyDirectory::archive(CompanyScope::main(), when, view()).ok());
    EXPECT_EQ(main->archivedAt(), when);
    EXPECT_EQ(main->updatedAt(), when);
    // archive() saves by itself; the caller has nothing left to save.
    EXPECT_FALSE(view().hasPendingChanges());
    // The last company that is not archived stays, and an archived one is not archived again.
    EXPECT_FALSE(CompanyDirectory::canArchive(second, view()));
    // The call succeeds although it archives nothing. A refused archive is therefore not visible
    // in the status, and callers have to ask canArchive() beforehand.
    ASSERT_TRUE(CompanyDirectory::archive(second, when, view()).ok());
    EXPECT_FALSE(company->archivedAt().has_value());
    const Date later = when.addingSeconds(60);
    // Sixty seconds later, so that an overwritten archive date would show in the next check.
    ASSERT_TRUE(CompanyDirectory::archive(CompanyScope::main(), later, view()).ok());
    EXPECT_EQ(main->archivedAt(), when);

    // Restoring a company that is not archived changes nothing, not even its change date.
    const Date companyUpdated = company->updatedAt();
    // Passes the later time as well: if the restore touched the company, its change date would
    // move.
    ASSERT_TRUE(CompanyDirectory::restore(second, later, view()).ok());
    EXPECT_EQ(company->updatedAt(), companyUpdated);
    // The main company can be restored.
    ASSERT_TRUE(CompanyDirectory::restore(CompanyScope::main(), later, view()).ok());
    EXPECT_FALSE(main->archivedAt().has_value());
    // The restore counts as a change and takes over the time handed in.
    EXPECT_EQ(main->updatedAt(), later);
    // With the main company active again, the second one is no longer the last and can be
    // archived.
    EXPECT_TRUE(CompanyDirectory::canArchive(second, view()));
}

TEST_F(CompanyLifecycleTest, FailedArchiveIsRolledBack)
{
    insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    ASSERT_SAVED(view());
    const Date updated = company->updatedAt();
    // From here on each save of the view context fails, including the one inside archive().
    ASSERT_NE(lockedExpenseAwaitingDeletion(view()), nullptr);

    const Status archived = CompanyDirectory::archive(CompanyScope::additional(company->id()), Date::now(), view());
    ASSERT_FALSE(archived.ok());
    // The refusal is classified as a broken rule, which shows that the locked expense was the
    // reason and not a fault of the store.
    EXPECT_EQ(SaveFailure::fromError(archived.error()).cause(), SaveFailure::Cause::Rule);
    // The object in memory is checked, not just the store: the dates set before the failed save
    // must be taken back.
    EXPECT_FALSE(company->archivedAt().has_value());
    EXPECT_EQ(company->updatedAt(), updated);
}

TEST_F(CompanyLifecycleTest, DeleteRemovesOnlyAnEmptyAdditionalCompanyWithItsCounters)
{
    auto* main = insertMainProfile(view(), QStringLiteral("Haupt"));
    auto* company = insertCompany(view(), QStringLiteral("Leer"));
    auto* neighbour = insertCompany(view(), QStringLiteral("Nachbar"));
    ASSERT_SAVED(view());
    const QString own = CompanyDirectory::sequenceTypePrefix(company->id());
    const QString other = CompanyDirectory::sequenceTypePrefix(neighbour->id());
    // QUuid::Id128 writes the identifier as 32 hexadecimal digits without braces or hyphens. The
    // only hyphen is the one that ends the prefix.
    EXPECT_EQ(own, QStringLiteral("co") + company->id().toString(QUuid::Id128) + QLatin1Char('-'));
    // Three counters of the company itself, then one of the neighbour and one without a company
    // prefix. With the lookalike below that makes six.
    insertCounter(view(), own + QStringLiteral("invoice"), 2025);
    insertCounter(view(), own + QStringLiteral("invoice"), 2026);
    insertCounter(view(), own + QStringLiteral("quote"), 2026);
    insertCounter(view(), other + QStringLiteral("invoice"), 2026);
    insertCounter(view(), QStringLiteral("invoice"), 2026);
    // The prefix holds the whole identifier and the hyphen: a type that merely starts like it stays.
    insertCounter(view(), own.chopped(1) + QStringLiteral("xinvoice"), 2026);
    ASSERT_SAVED(view());

    // The main company is never deleted; neither is a company with a record.
    ASSERT_TRUE(CompanyDirectory::deleteCompany(CompanyScope::main(), view()).ok());
    // The call above reported success, so only the state of the object shows that the main company
    // was spared.
    EXPECT_FALSE(main->isDeleted());
    auto* client = view().insert<Client>();
    // A single assigned record is enough to make the company count as not empty.
    assign(client, CompanyScope::additional(company->id()));
    ASSERT_SAVED(view());
    ASSERT_TRUE(CompanyDirectory::deleteCompany(CompanyScope::additional(company->id()), view()).ok());
    EXPECT_TRUE(company->isValid());
    // All six counters are still stored, so the refusal comes before any counter is removed.
    EXPECT_EQ(storedCounterTypes(view()).size(), 6);

    // The deletion of the client has to be saved before the company is tried again; this time it
    // is empty.
    view().deleteObject(client);
    ASSERT_SAVED(view());
    ASSERT_TRUE(CompanyDirectory::deleteCompany(CompanyScope::additional(company->id()), view()).ok());
    EXPECT_FALSE(company->isValid());
    // The neighbour is the one that is left.
    EXPECT_EQ(view().count(AdditionalCompany::fetchRequest().storeOnly()).value(), 1);
    // Of six counters the company's own three are gone: the lookalike, the neighbour's and the one
    // without prefix stay.
    QStringList kept { own.chopped(1) + QStringLiteral("xinvoice/2026"), other + QStringLiteral("invoice/2026"),
        QStringLiteral("invoice/2026") };
    // The identifiers are random, so the order of the two "co" entries differs from run to run and
    // cannot be written down.
    kept.sort();
    EXPECT_EQ(storedCounterTypes(view()), kept);
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::additional(company->id()), view()), nullptr);
}

TEST_F(CompanyLifecycleTest, FailedDeleteLeavesCompanyAndCountersInPlace)
{
    auto* company = insertCompany(view(), QStringLiteral("Leer"));
    const QString own = CompanyDirectory::sequenceTypePrefix(company->id());
    auto* counter = insertCounter(view(), own + QStringLiteral("invoice"), 2026);
    ASSERT_SAVED(view());
    // Saved after the company and its counter, so these are stored already when the refusals
    // begin.
    Expense* pending = lockedExpenseAwaitingDeletion(view());
    ASSERT_NE(pending, nullptr);

    // The company is empty, so the deletion gets as far as the save, and it is the pending expense
    // that makes it fail.
    const Status deleted = CompanyDirectory::deleteCompany(CompanyScope::additional(company->id()), view());
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(SaveFailure::fromError(deleted.error()).cause(), SaveFailure::Cause::Rule);
    // Back to the state before the action: the company and its counter are there again, in the
    // context and in the store; the earlier pending change is kept.
    EXPECT_FALSE(company->isDeleted());
    EXPECT_FALSE(counter->isDeleted());
    EXPECT_TRUE(pending->isDeleted());
    EXPECT_EQ(view().count(AdditionalCompany::fetchRequest()).value(), 1);
    EXPECT_EQ(storedCounterTypes(view()), QStringList { own + QStringLiteral("invoice/2026") });
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::additional(company->id()), view()), company);
}

TEST_F(CompanyLifecycleTest, ACompanyWhoseRecordsCannotBeCountedIsNotDeleted)
{
    auto* company = insertCompany(view(), QStringLiteral("Zweit"));
    auto* invoice = view().insert<Invoice>();
    assign(invoice, CompanyScope::additional(company->id()));
    ASSERT_SAVED(view());
    // The invoice is stored but can no longer be counted. A failed count must not pass for zero
    // records, or the company would be deleted while its invoice remains.
    breakTable(storePath(), QStringLiteral("Invoice"));

    const Status deleted = CompanyDirectory::deleteCompany(CompanyScope::additional(company->id()), view());
    EXPECT_FALSE(deleted.ok());
    EXPECT_FALSE(company->isDeleted());
    // Stopped before anything was marked for deletion, so there is nothing to roll back.
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_EQ(view().count(AdditionalCompany::fetchRequest().storeOnly()).value(), 1);
}

TEST_F(CompanyLifecycleTest, DeviceOverviewListsRecentInstallationsOncePerToken)
{
    const Date now = Date::fromUnixSeconds(1'760'000'000);
    const qint64 day = 86400;
    // Inserts an unsaved report last seen the given number of days before the fixed time; 10 days
    // are 864000 seconds. Without a number the date stays unset.
    const auto report = [&](qint64 token, std::optional<int> daysAgo, const QString& model) {
        auto* device = view().insert<DeviceReport>();
        device->setInstallationToken(token);
        device->setDeviceModel(model);
        if (daysAgo)
            device->setLastSeenAt(now.addingSeconds(-double(*daysAgo * day)));
        return device;
    };
    // Two reports share token 1, and only the newer one may be listed.
    report(1, 20, QStringLiteral("alt"));
    auto* recent = report(1, 10, QStringLiteral("neu"));
    // 91 days is too long ago, while the 30 days of token 4 below still count as recent.
    report(2, 91, QStringLiteral("vergessen"));
    // A report that was never dated cannot be called recent and is left out.
    report(3, std::nullopt, QStringLiteral("ohne Datum"));
    auto* mine = report(4, 30, QStringLiteral("dieses"));
    mine->setPlatform(QStringLiteral("Linux"));
    auto* latest = report(5, 1, QStringLiteral("anderes"));
    ASSERT_SAVED(view());

    // Token 4 is passed as this installation's own. Five tokens were reported; 2 and 3 drop out,
    // which leaves three devices.
    const QList<DeviceOverview::Device> devices = DeviceOverview::devices(view(), 4, now);
    QStringList models;
    for (const DeviceOverview::Device& device : devices)
        models.append(device.deviceModel);
    // This installation first, then the most recent.
    EXPECT_EQ(models, QStringList({ "dieses", "anderes", "neu" }));
    ASSERT_EQ(devices.size(), 3);
    EXPECT_TRUE(devices.at(0).isThisDevice);
    EXPECT_EQ(devices.at(0).platform, QStringLiteral("Linux"));
    // The version was never set in the report and arrives as an empty string.
    EXPECT_EQ(devices.at(0).appVersion, QString());
    EXPECT_EQ(devices.at(1).id, latest->id());
    // The identifier shows that the report from 10 days ago stands for token 1, not the one from
    // 20 days ago.
    EXPECT_EQ(devices.at(2).id, recent->id());
    EXPECT_EQ(devices.at(2).lastSeenAt, now.addingSeconds(-10.0 * day));
    EXPECT_FALSE(devices.at(2).isThisDevice);
}

TEST_F(CompanyLifecycleTest, DeviceOverviewOfAnEmptyStoreIsEmpty)
{
    // The installation asking is not added by itself: without a report of its own it is missing
    // from the list.
    EXPECT_TRUE(DeviceOverview::devices(view(), 1, Date::now()).isEmpty());
}
