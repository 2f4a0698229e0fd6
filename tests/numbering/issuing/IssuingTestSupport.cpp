// A store, a clock, a recording archive and a hand-answered authority for the issuing tests.
#include "IssuingTestSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "company/CompanyDirectory.h"
#include "store/SqliteConnection.h"

#include <QCoreApplication>

#include <sqlite3.h>

InvoiceArchiving RecordingArchive::archiving()
{
    InvoiceArchiving archiving;
    archiving.build = [this](Invoice& invoice, const CompanyProfile&, const Date&) -> Status {
        // The number is noted before the failure check, so failed builds appear in the list too.
        builtNumbers.append(invoice.invoiceNumber());
        if (failure)
            return *failure;
        invoice.setDocumentArchiveData(payload);
        return {};
    };
    archiving.refreshPaymentState = [this](Invoice& invoice) { refreshed.append(&invoice); };
    archiving.archivedNumbers = [](const QByteArray& data) -> std::optional<QStringList> {
        // Test lists are the numbers separated by commas; "broken" does not read.
        if (data == "broken")
            return std::nullopt;
        // "LS-2025-001,LS-2025-002" gives two numbers. Empty data gives an empty list, which
        // differs from the unreadable case.
        return QString::fromUtf8(data).split(QLatin1Char(','), Qt::SkipEmptyParts);
    };
    return archiving;
}

void ManualAuthority::claimNext(const QString& key, qint32 period, qint64 floor, const QList<qint32>&, ClaimDone done)
{
    // While claims are held, the failure set on the authority is not looked at; the test passes
    // the reply to answer() instead.
    if (!answersAtOnce) {
        claims.push_back({ key, period, floor, std::move(done) });
        return;
    }
    if (failure)
        return done(*failure);
    // With floor 4 and remote 0 the claim gets 5; with floor 4 and remote 7 it gets 8. The period
    // takes no part in the remote count.
    const qint64 next = std::max(floor, remote.value(key)) + 1;
    remote.insert(key, next);
    done(next);
}

void ManualAuthority::raise(const QString& key, qint32 period, qint64 value, const QList<qint32>&, Done done)
{
    raised.append(key + QLatin1Char('/') + QString::number(period));
    if (failure)
        return done(*failure);
    // Raising never lowers the counter: remote 7 raised to 5 stays 7, whereas reset() would set it
    // to 5.
    remote.insert(key, std::max(remote.value(key), value));
    done(std::nullopt);
}

void ManualAuthority::reset(const QString& key, qint32 period, qint64 value, Done done)
{
    resets.append(key + QLatin1Char('/') + QString::number(period));
    if (failure)
        return done(*failure);
    remote.insert(key, value);
    done(std::nullopt);
}

void ManualAuthority::answer(std::variant<qint64, NumberAuthorityError> reply)
{
    ASSERT_FALSE(claims.empty());
    // The claim leaves the queue before its callback runs, so a callback that claims again or
    // answers the next claim finds the queue up to date.
    Claim claim = std::move(claims.front());
    claims.pop_front();
    claim.done(reply);
}

void IssuingTest::SetUp()
{
    NumberingTest::SetUp();
    setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
        m_alerts.append(title + QStringLiteral(" | ") + message);
    });
}

void IssuingTest::TearDown()
{
    // The presenter captures this fixture and must not stay installed after it is gone.
    setSaveFailureAlertPresenter({});
    EXPECT_TRUE(IssuingInProgress::shared().documents().isEmpty()) << "a document was left in progress";
    NumberingTest::TearDown();
}

Invoice* IssuingTest::draft(const QList<Line>& lines, const CompanyProfile* company, DocumentType type)
{
    auto* invoice = view().insert<Invoice>();
    invoice->setDocumentType(type);
    // Only an additional company writes its id; for the main company or null the invoice's company
    // id stays unset.
    if (const auto* additional = ManagedObject::as<AdditionalCompany>(company))
        invoice->setCompanyID(additional->id());
    int position = 0;
    for (const Line& line : lines) {
        auto* item = view().insert<InvoiceLineItem>();
        item->setQuantity(line.quantity);
        item->setUnitPrice(line.unitPrice);
        item->setVatRate(line.rate);
        item->setItemType(QStringLiteral("standard"));
        item->setName(QStringLiteral("Leistung"));
        item->setPosition(++position);
        item->setInvoice(invoice);
    }
    // The total is computed from the invoice, so the lines have to be attached first.
    invoice->setGrossTotal(EInvoiceAmounts::forInvoice(*invoice).grandTotal());
    const Status saved = view().saveIfChanged();
    EXPECT_TRUE(saved.ok());
    return invoice;
}

Invoice* IssuingTest::issued(const QString& number, const QList<Line>& lines, const CompanyProfile* company)
{
    Invoice* invoice = draft(lines, company);
    // The number and status are written directly, without DocumentIssuing, so a test can plant a
    // number that the issuing has not drawn.
    invoice->setInvoiceNumber(number);
    invoice->setStatusRaw(QStringLiteral("sent"));
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*invoice);
    invoice->setNetTotal(amounts.taxBasisTotal());
    invoice->setVatTotal(amounts.taxTotal());
    invoice->setGrossTotal(amounts.grandTotal());
    const Status saved = view().saveIfChanged();
    EXPECT_TRUE(saved.ok());
    return invoice;
}

DocumentIssuing::IssueOutcome IssuingTest::issueNow(DocumentIssuing issuing, Invoice& invoice, bool force)
{
    // The callback writes to this local, so the issue has to answer before the method returns; an
    // authority that holds its claims does not fit here.
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    issuing.issueInvoiceAsync(invoice, *m_company, force, [&](DocumentIssuing::IssueOutcome result) { outcome = result; });
    EXPECT_TRUE(outcome.has_value()) << "without an authority the issue answers at once";
    return outcome.value_or(DocumentIssuing::IssueOutcome {});
}

qint32 IssuingTest::counter(const QString& key, int year)
{
    const Result<qint32> last = numbering().lastNumber(key, year);
    EXPECT_TRUE(last.ok());
    // A failed read gives -1, which cannot be mistaken for a count.
    return last.valueOr(-1);
}

QVariant IssuingTest::storedValue(const char* entity, const QUuid& id, const char* attribute)
{
    // A context of its own does not see unsaved changes of the view, so the value is the one
    // really saved.
    ObjectContext fresh(&controller().container().store(), ObjectContext::Concurrency::MainQueue);
    const EntityDescription* description = controller().container().store().model().entity(QString::fromLatin1(entity));
    EXPECT_NE(description, nullptr);
    FetchRequest request(*description);
    request.where(Predicate::equal(QStringLiteral("id"), id));
    const Result<QList<ManagedObject*>> found = fresh.fetch(request);
    EXPECT_TRUE(found.ok() && found.value().size() == 1);
    if (!found.ok() || found.value().size() != 1)
        return {};
    return found.value().first()->value(QString::fromLatin1(attribute));
}

void IssuingTest::limitStoreSize()
{
    auto connection = SqliteConnection::open(storePath(), {});
    ASSERT_TRUE(connection.ok());
    auto statement = connection.value()->prepare(QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(statement.ok());
    ASSERT_EQ(statement.value()->step(), SQLITE_ROW);
    const int pages = int(statement.value()->columnInt64(0));
    // The statement is released before its connection, because SQLite does not fully close a
    // connection with open statements.
    statement.value()->reset();
    connection.value().reset();
    PersistentStore::Options options;
    // Even at SQLite's largest page size, 65536 bytes, eight more pages hold 524288 bytes, just
    // the size of the payload below and without room for anything else.
    options.maxPageCount = pages + 8;
    closeController();
    openController(options);
    // The earlier profile belonged to the closed controller, so it is looked up again.
    m_company = CompanyDirectory::profile(CompanyScope::main(), view());
    ASSERT_NE(m_company, nullptr);
    m_archive.payload = QByteArray(512 * 1024, 'x');
}
