// Records, a fixed clock and failing tables for the numbering tests.
#include "NumberingTestSupport.h"

#include "store/SqliteConnection.h"

#include <QDateTime>

namespace NumberingTestSupport {

// Supplies the numbering tests with a fixed day, a saved main company, ready-made records and a
// way to make table access fail. SetUp must run before the add methods, which insert into the same
// view and leave saving to the test. BrokenTable works past that view, on a connection of its own.
Date localNoon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

namespace {

// Returns nothing because the ASSERT macros need a void function. A failed ASSERT leaves only this
// helper; the calling constructor or destructor carries on.
void renameTable(const QString& storePath, const QString& from, const QString& to)
{
    auto connection = SqliteConnection::open(storePath, {});
    ASSERT_TRUE(connection.ok()) << qPrintable(connection.error().fullDescription());
    // SQL cannot bind a table name as a parameter, so both names are put into the statement as
    // quoted identifiers.
    const Status renamed
        = connection.value()->exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(from, to));
    ASSERT_TRUE(renamed.ok()) << qPrintable(renamed.error().fullDescription());
}

} // namespace

BrokenTable::BrokenTable(const QString& storePath, const QString& entityName)
    : m_storePath(storePath)
    , m_entityName(entityName)
{
    renameTable(m_storePath, m_entityName, m_entityName + QStringLiteral("_away"));
}

// Undoes the constructor's rename, so the table is missing for just the lifetime of the object; a
// test can check recovery once its scope ends.
BrokenTable::~BrokenTable()
{
    renameTable(m_storePath, m_entityName + QStringLiteral("_away"), m_entityName);
}

} // namespace NumberingTestSupport

void NumberingTest::SetUp()
{
    StoreTest::SetUp();
    m_today = NumberingTestSupport::localNoon(2025, 3, 7);
    m_company = view().insert<CompanyProfile>();
    m_company->setCompanyName(QStringLiteral("Hauptfirma"));
    ASSERT_SAVED(view());
}

// The company is not saved here, but its id can already be used for keys and records.
AdditionalCompany* NumberingTest::addCompany()
{
    auto* company = view().insert<AdditionalCompany>();
    company->setCompanyName(QStringLiteral("Zweitfirma"));
    return company;
}

namespace {

// Only an additional company yields an id; a main profile gives nullopt, and the records made
// below then carry no company id.
std::optional<QUuid> companyIDOf(const CompanyProfile* company)
{
    if (const auto* additional = ManagedObject::as<AdditionalCompany>(company))
        return additional->id();
    return std::nullopt;
}

} // namespace

Invoice* NumberingTest::addInvoice(const QString& number, const CompanyProfile* company)
{
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(number);
    invoice->setCompanyID(companyIDOf(company));
    return invoice;
}

Quote* NumberingTest::addQuote(const QString& number, const CompanyProfile* company)
{
    auto* quote = view().insert<Quote>();
    quote->setQuoteNumber(number);
    quote->setCompanyID(companyIDOf(company));
    return quote;
}

// The customer number is optional so that a test can also create a client without one.
Client* NumberingTest::addClient(const std::optional<QString>& customerNumber, const CompanyProfile* company)
{
    auto* client = view().insert<Client>();
    client->setCustomerNumber(customerNumber);
    client->setCompanyID(companyIDOf(company));
    return client;
}

DocumentSequence* NumberingTest::addSequence(const QString& type, int year, int lastNumber)
{
    auto* row = view().insert<DocumentSequence>();
    row->setType(type);
    row->setYear(year);
    row->setLastNumber(lastNumber);
    return row;
}
