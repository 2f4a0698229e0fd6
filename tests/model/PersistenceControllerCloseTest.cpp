// Closing the store at a clean exit: afterwards the store file alone holds every saved record.
#include "StoreTestSupport.h"

#include "store/ObjectContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList companyNames(ObjectContext& context)
{
    QStringList names;
    for (CompanyProfile* profile : CompanyProfile::fetchAll(context))
        names.append(profile->companyName());
    names.sort();
    return names;
}

} // namespace

class PersistenceControllerClose : public StoreTest
{
protected:
    void saveTwoCompanies()
    {
        for (const QString& name : { QStringLiteral("Muster GmbH"), QStringLiteral("Beispiel KG") })
            view().insert<CompanyProfile>()->setCompanyName(name);
        ASSERT_SAVED(view());
        // Until closing, the saves sit in the write-ahead log beside the file.
        ASSERT_GT(QFileInfo(storePath() + QStringLiteral("-wal")).size(), 0);
    }

    // Copies only the store file and reads the companies of the copy.
    QStringList companiesInCopyOfTheFileAlone()
    {
        const QString copy = m_dir.filePath(QStringLiteral("copy/Tallwick.sqlite"));
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(storePath(), copy));
        PersistenceController copied(false, copy, m_defaults.get());
        EXPECT_FALSE(copied.loadState()->error().has_value());
        return companyNames(copied.viewContext());
    }

    const QStringList saved { QStringLiteral("Beispiel KG"), QStringLiteral("Muster GmbH") };
};

TEST_F(PersistenceControllerClose, TheFileAloneHoldsEveryRecordAndTheLogFilesAreGone)
{
    saveTwoCompanies();
    // The fault this guards against: before closing, a copy of the file alone has lost the saves.
    EXPECT_TRUE(companiesInCopyOfTheFileAlone().isEmpty());

    EXPECT_TRUE(controller().closeStore());
    EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral("-shm")));
    EXPECT_EQ(companiesInCopyOfTheFileAlone(), saved);
    // Closed means closed: a later save fails instead of writing into the file.
    EXPECT_FALSE(view().hasLoadedStore());
    view().insert<CompanyProfile>()->setCompanyName(QStringLiteral("Zu spät AG"));
    EXPECT_FALSE(view().saveIfChanged().ok());
    EXPECT_EQ(companiesInCopyOfTheFileAlone(), saved);
}

TEST_F(PersistenceControllerClose, AnIdleConnectionOfAnotherContextKeepsNothingInTheLog)
{
    saveTwoCompanies();
    // A background context that has read keeps its connection open, as another process's would.
    std::unique_ptr<ObjectContext> background = controller().container().newBackgroundContext();
    int seen = 0;
    background->performAndWait([&] { seen = int(CompanyProfile::fetchAll(*background).size()); });
    ASSERT_EQ(seen, 2);

    EXPECT_TRUE(controller().closeStore());
    // The log stays while that connection is open, but it is empty.
    EXPECT_EQ(QFileInfo(storePath() + QStringLiteral("-wal")).size(), 0);
    EXPECT_EQ(companiesInCopyOfTheFileAlone(), saved);
}

TEST_F(PersistenceControllerClose, AFailedStoreClosesWithoutComplaint)
{
    closeController();
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("no store of this application, just text");
    file.close();
    m_controller = std::make_unique<PersistenceController>(false, storePath(), m_defaults.get());
    ASSERT_TRUE(controller().loadState()->error().has_value());
    EXPECT_TRUE(controller().closeStore());
    QFile again(storePath());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("no store of this application, just text"));
}
