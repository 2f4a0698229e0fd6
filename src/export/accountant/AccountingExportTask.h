// One accountant export on a reading context of its own: it fetches the company's invoices and
// expenses as the store holds them, writes the file into a temporary folder and tells its progress
// and its outcome on the owner's thread. Cancelling stops the run before its next original; a
// destroyed task waits for its run and drops the answer.
#pragma once

#include "export/accountant/AccountingExporter.h"

#include "company/scope/CompanyScope.h"
#include "store/ObjectID.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class ObjectContext;
class PersistentStore;

struct AccountingExportRun
{
    // The written file and the temporary folder that holds it; the caller removes the folder.
    QString filePath;
    QString folderPath;
    bool isArchive = false;
    // Every exported expense, locked and unreviewed ones included.
    QList<ObjectID> expenseIDs;
    // Archive paths of originals that could not be read.
    QStringList missingOriginals;
};

class AccountingExportTask : public QObject
{
public:
    struct Outcome
    {
        // Set when the run wrote its file.
        std::optional<AccountingExportRun> run;
        // Set when it failed for another reason than a cancellation.
        std::optional<QString> failure;
        bool cancelled = false;
    };
    using Done = std::function<void(const Outcome&)>;

    // The export is written into `parentFolder`, a live export folder of the caller's
    // (TemporaryFolders::makeExportFolder), which the caller removes.
    AccountingExportTask(PersistentStore* store, CompanyScope company, AccountingExportRequest request,
        QString parentFolder, QObject* parent = nullptr);
    ~AccountingExportTask() override;

    // Runs once; `progress` and `done` are called on this object's thread, never after it is gone.
    void start(std::function<void(double)> progress, Done done);
    void cancel() { m_cancelled->store(true); }
    bool isCancelled() const { return m_cancelled->load(); }

    // What the export reads of a company: invoices neither trashed nor drafts; expenses not in the
    // trash (a locked one never is). The export screen's preview fetches the same.
    static Predicate invoiceCondition();
    static Predicate expenseCondition();

    // The preview of an export of the store as it holds the company's records, as the run will read
    // them: on a reading context of its own for a company too large to read on the interface thread.
    static Result<AccountingExportPreview> preview(ObjectContext& context, const CompanyScope& company,
        const AccountingScope& scope, bool includesIncome, bool includesExpenses, const QString& currencyCode);

    // The same run on the calling thread, in the given context.
    static Outcome run(ObjectContext& context, const CompanyScope& company, const AccountingExportRequest& request,
        const QString& parentFolder, const std::function<void(double)>& progress, const std::function<bool()>& cancelled);

private:
    PersistentStore* m_store;
    CompanyScope m_company;
    AccountingExportRequest m_request;
    QString m_parentFolder;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<ObjectContext> m_reader;
};
