// An accountant export on a reading context of its own.
#include "export/accountant/AccountingExportTask.h"

#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "store/ObjectContext.h"

#include <QFile>
#include <QMetaObject>

namespace {

// The company's records of the entity that meet the condition, as the store holds them.
template <typename T> Result<QList<T*>> companyRecords(ObjectContext& context, const CompanyScope& company, Predicate condition)
{
    return context.fetch<T>(
        FetchRequest(T::entityDescription()).where(company.predicate(QStringLiteral("companyID"), std::move(condition))));
}

} // namespace

AccountingExportTask::AccountingExportTask(PersistentStore* store, CompanyScope company, AccountingExportRequest request,
    QString parentFolder, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_company(std::move(company))
    , m_request(std::move(request))
    , m_parentFolder(std::move(parentFolder))
{
}

// The reader's thread ends (after its running block) before the task goes; an answer it posted
// meanwhile is dropped with the task.
AccountingExportTask::~AccountingExportTask()
{
    cancel();
    m_reader.reset();
}

Predicate AccountingExportTask::invoiceCondition()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"));
}

Predicate AccountingExportTask::expenseCondition()
{
    return Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        || Predicate::notEqual(QStringLiteral("lockedAt"), QVariant());
}

Result<AccountingExportPreview> AccountingExportTask::preview(ObjectContext& context, const CompanyScope& company,
    const AccountingScope& scope, bool includesIncome, bool includesExpenses, const QString& currencyCode)
{
    // Of a long history only the records that can count in the period are read, by conditions that
    // take in every record the scope could count (it still decides on each): an invoice on the
    // document basis counts by its date; on the payment basis an ordinary invoice by its date, its
    // paid date or a payment in the period, and a cancellation or credit note by the receipts of
    // its original, of any date; an expense by its invoice or its paid date.
    const QVariant from = QVariant::fromValue(scope.start);
    const QVariant to = QVariant::fromValue(scope.end);
    const auto within = [&from, &to](const QString& key) {
        return Predicate::greaterOrEqual(key, from) && Predicate::less(key, to);
    };
    QList<Invoice*> invoices;
    if (includesIncome) {
        const QString dated = QStringLiteral("invoiceDate");
        const Predicate refunding = Predicate::in(QStringLiteral("documentTypeRaw"),
            { DocumentType(DocumentType::cancellation).rawValue(), DocumentType(DocumentType::creditNote).rawValue() });
        const Predicate condition = scope.basis == ReportDateBasis::document
            ? invoiceCondition() && within(dated)
            : invoiceCondition() && (within(dated) || within(QStringLiteral("paidDate")) || refunding);
        Result<QList<Invoice*>> fetched = companyRecords<Invoice>(context, company, condition);
        if (!fetched)
            return fetched.error();
        invoices = std::move(fetched).value();
        if (scope.basis == ReportDateBasis::payment) {
            // Older invoices with a payment in the period, found by the payments' rows.
            QSet<QUuid> read;
            for (const Invoice* invoice : std::as_const(invoices))
                read.insert(invoice->id());
            QVariantList paidInside;
            FetchRequest payments(InvoicePayment::entityDescription());
            payments.where(within(QStringLiteral("date")));
            payments.propertiesToFetch = { FetchExpression::property(QStringLiteral("invoice.id")) };
            const Status listed = context.fetchStoredValues(payments, [&](const ObjectID&, const QVariantList& row) {
                const QUuid id = row.value(0).value<QUuid>();
                if (!id.isNull() && !read.contains(id)) {
                    read.insert(id);
                    paidInside.append(QVariant::fromValue(id));
                }
            });
            if (!listed)
                return listed.error();
            constexpr qsizetype idsPerStatement = 500;
            for (qsizetype first = 0; first < paidInside.size(); first += idsPerStatement) {
                Result<QList<Invoice*>> older = companyRecords<Invoice>(context, company,
                    invoiceCondition() && Predicate::in(QStringLiteral("id"), paidInside.mid(first, idsPerStatement)));
                if (!older)
                    return older.error();
                invoices += older.value();
            }
        }
        // One statement for all payments instead of one per invoice the scope asks about.
        (void)context.prefetchRelationship(invoices, QStringLiteral("payments"));
    }
    QList<Expense*> expenses;
    if (includesExpenses) {
        const Predicate condition
            = expenseCondition() && (within(QStringLiteral("invoiceDate")) || within(QStringLiteral("paidDate")));
        Result<QList<Expense*>> fetched = companyRecords<Expense>(context, company, condition);
        if (!fetched)
            return fetched.error();
        expenses = std::move(fetched).value();
    }
    AccountingExportPreview figures
        = AccountingExporter::preview(invoices, expenses, scope, includesIncome, includesExpenses, currencyCode);
    return figures;
}

AccountingExportTask::Outcome AccountingExportTask::run(ObjectContext& context, const CompanyScope& company,
    const AccountingExportRequest& request, const QString& parentFolder, const std::function<void(double)>& progress,
    const std::function<bool()>& cancelled)
{
    Outcome outcome;
    const Result<QList<Invoice*>> invoices = companyRecords<Invoice>(context, company, invoiceCondition());
    const Result<QList<Expense*>> expenses = companyRecords<Expense>(context, company, expenseCondition());
    if (!invoices || !expenses) {
        outcome.failure = (!invoices ? invoices.error() : expenses.error()).description();
        return outcome;
    }
    Result<AccountingExportResult> written
        = AccountingExporter::run(request, invoices.value(), expenses.value(), parentFolder, progress, cancelled);
    if (cancelled && cancelled()) {
        // A cancelled run hands nothing over, even when it got to the end.
        if (written)
            QFile::remove(written.value().filePath);
        outcome.cancelled = true;
        return outcome;
    }
    if (!written) {
        outcome.failure = written.error().description();
        return outcome;
    }
    AccountingExportRun result;
    result.filePath = written.value().filePath;
    result.folderPath = written.value().folderPath;
    result.isArchive = written.value().isArchive;
    result.missingOriginals = written.value().missingOriginals;
    for (const Expense* expense : written.value().expenses)
        result.expenseIDs.append(expense->objectID());
    outcome.run = std::move(result);
    return outcome;
}

void AccountingExportTask::start(std::function<void(double)> progress, Done done)
{
    if (m_reader || !m_store)
        return;
    m_reader = std::make_unique<ObjectContext>(m_store, ObjectContext::Concurrency::PrivateQueue);
    m_reader->setName(QStringLiteral("Steuerberater-Export"));
    ObjectContext* reader = m_reader.get();
    m_reader->perform([this, reader, progress = std::move(progress), done = std::move(done), cancelled = m_cancelled,
                          company = m_company, request = m_request, folder = m_parentFolder] {
        const auto report = [this, progress](double value) {
            if (progress)
                QMetaObject::invokeMethod(this, [progress, value] { progress(value); }, Qt::QueuedConnection);
        };
        Outcome outcome = run(*reader, company, request, folder, report, [cancelled] { return cancelled->load(); });
        reader->reset();
        QMetaObject::invokeMethod(this, [done, outcome = std::move(outcome)] {
            if (done)
                done(outcome);
        }, Qt::QueuedConnection);
    });
}
