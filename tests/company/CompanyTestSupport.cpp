// Helpers of the company tests.
#include "CompanyTestSupport.h"

#include "store/LocalizedStrings.h"
#include "store/SqliteConnection.h"

#include <QMutex>

namespace CompanyTestSupport {

// Prepares records, a broken table and captured log lines for the company tests. The insert
// helpers and assign() leave saving to the caller. Log capture runs through one message handler
// for the process and the shared variables below, so only one LogCapture may live at a time.
CompanyProfile* insertMainProfile(ObjectContext& context, const QString& name)
{
    auto* profile = context.insert<CompanyProfile>();
    profile->setCompanyName(name);
    return profile;
}

AdditionalCompany* insertCompany(ObjectContext& context, const QString& name, std::optional<Date> createdAt)
{
    auto* company = context.insert<AdditionalCompany>();
    company->setCompanyName(name);
    if (createdAt)
        company->setCreatedAt(*createdAt);
    return company;
}

void assign(ManagedObject* record, const CompanyScope& scope)
{
    // The main scope has no companyID, so an invalid QVariant is written and clears the field.
    record->setValue(u"companyID", scope.companyID() ? QVariant::fromValue(*scope.companyID()) : QVariant());
}

void breakTable(const QString& storePath, const QString& table)
{
    auto connection = SqliteConnection::open(storePath, {});
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(connection.ok());
    const Status renamed
        = connection.value()->exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_unreadable\"").arg(table));
    ASSERT_TRUE(renamed.ok()) << qPrintable(renamed.error().fullDescription());
}

namespace {

QMutex captureMutex;
QString capturedCategory;
QStringList captured;

const char* typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt may call the handler from several threads at once, so the shared list is locked.
    QMutexLocker locker(&captureMutex);
    if (context.category && capturedCategory == QLatin1String(context.category))
        captured.append(QString::fromLatin1(typeName(type)) + QStringLiteral(": ") + message);
}

} // namespace

LogCapture::LogCapture(const char* category)
{
    QMutexLocker locker(&captureMutex);
    capturedCategory = QString::fromLatin1(category);
    captured.clear();
    // Installed last, when category and list are ready; the previous handler is kept for the
    // destructor.
    m_previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::entries() const
{
    QMutexLocker locker(&captureMutex);
    return captured;
}

// The company tests read the German texts of the tables unless a test switches the language.
class GermanInterface : public ::testing::Environment
{
public:
    void SetUp() override { LocalizedStrings::setInterfaceLanguage(QStringLiteral("de")); }
};

// Registers during static initialisation, before the tests run; GoogleTest takes ownership and
// deletes the environment.
[[maybe_unused]] const ::testing::Environment* const germanInterface
    = ::testing::AddGlobalTestEnvironment(new GermanInterface);

} // namespace CompanyTestSupport
