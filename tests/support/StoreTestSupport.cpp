// A real store in a temporary folder for the model tests.
#include "StoreTestSupport.h"

#include "store/PersistentContainer.h"
#include "store/SqliteConnection.h"

#include "TestSupport.h"

#include <QProcess>

#include <algorithm>
#include <stdexcept>

void StoreTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
    openController();
    // A store that did not open ends the fixture here, reported as the test's failure: the set-ups
    // built on this one would otherwise go on to work on a store that is not there.
    if (HasFatalFailure())
        throw std::runtime_error("the test's store could not be opened");
}

void StoreTest::TearDown()
{
    closeController();
}

void StoreTest::openController(PersistentStore::Options options)
{
    // Other writers are looked for often, unless a test asks for a poll of its own.
    if (options.externalChangePollMs == PersistentStore::Options{}.externalChangePollMs)
        options.externalChangePollMs = 50;
    m_controller = std::make_unique<PersistenceController>(false, storePath(), m_defaults.get(), options);
    ASSERT_FALSE(m_controller->loadState()->error().has_value())
        << qPrintable(m_controller->loadState()->error()->fullDescription());
}

void StoreTest::closeController()
{
    m_controller.reset();
}

int orphanRowCount(const QString &storePath)
{
    auto connection = SqliteConnection::open(storePath, {});
    if (!connection)
        return -1;
    int orphans = 0;
    for (const EntityDescription *entity : TallwickModel::shared().entities()) {
        for (const PropertyDescription *slot : entity->slots()) {
            if (!slot->isToOne())
                continue;
            auto count = connection.value()->queryValue(
                QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND %2 NOT IN (SELECT Z_PK FROM %3)")
                    .arg(PersistentStore::tableName(*entity), PersistentStore::quoted(slot->name),
                         PersistentStore::tableName(*slot->destination)));
            if (!count)
                return -1;
            orphans += count.value().toInt();
        }
    }
    return orphans;
}

void saveInAnotherContextAndMerge(PersistenceController &controller, const ManagedObject &record,
                                  const std::function<void(ObjectContext &, ManagedObject &)> &work)
{
    qint64 merged = 0;
    const QMetaObject::Connection watch = QObject::connect(&controller, &PersistenceController::transactionMerged,
        [&merged](qint64 number) { merged = std::max(merged, number); });
    saveInAnotherContext(controller, record, work);
    // Merged in the order they were saved: once this save's number or a later one is in, so is it.
    const qint64 saved = controller.container().store().newestTransaction().valueOr(0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return merged >= saved; })) << "the save was not merged";
    QObject::disconnect(watch);
}

void saveInAnotherContext(PersistenceController &controller, const ManagedObject &record,
                          const std::function<void(ObjectContext &, ManagedObject &)> &work)
{
    auto other = controller.container().newBackgroundContext();
    const ObjectID id = record.objectID();
    other->performAndWait([&] {
        work(*other, *other->objectWithID(id));
        const Status saved = other->saveIfChanged();
        ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    });
}

::testing::AssertionResult runInAnotherProcess(const QString &program, const QString &storePath,
                                               const QStringList &arguments)
{
    QProcess writer;
    writer.start(program, QStringList{storePath} + arguments);
    if (!writer.waitForFinished(20000))
        return ::testing::AssertionFailure() << qPrintable(program) << " did not end";
    if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0)
        return ::testing::AssertionFailure() << "exit code " << writer.exitCode() << ": "
                                             << writer.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}
