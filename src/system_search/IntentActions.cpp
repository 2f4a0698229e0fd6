/*
 * Checks a requested action against the store and the user's open input, then hands it to the app
 * through the environment's callbacks. The actions that open something keep one order: store
 * ready, any named record found, no unsaved input, and last the route posted together with the
 * record's company, if there is one. A failed check returns a failure and posts nothing. Importing
 * receipts instead writes the received files to a fresh temporary folder and passes on their
 * paths, without asking about unsaved input.
 */
#include "system_search/IntentActions.h"

#include "export/ExportFileNames.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "system_search/EntityQueries.h"
#include "system_search/IntentEnvironment.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcIntents, "com.vorlix.Tallwick.Belegeingang")

namespace {

bool hasUnsavedInput(const IntentEnvironment& environment)
{
    // The callback is optional; without it the input counts as saved and nothing is held back.
    return environment.hasUnsavedChanges && environment.hasUnsavedChanges();
}

void post(const IntentEnvironment& environment, const AppRoute& route, const std::optional<CompanyScope>& scope)
{
    // Without a callback the route goes nowhere, and the action still returns success.
    if (environment.postRoute)
        environment.postRoute(route, scope);
}

// Invoices and quotes share all checks and differ only in the route factory passed in, which also
// receives the optional client.
IntentResult<void> performNewDocument(
    const IntentEnvironment& environment, const std::optional<QUuid>& clientID, AppRoute (*route)(std::optional<QUuid>))
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready;
    // Stays empty when no client is given, so the route is then posted without a company.
    std::optional<CompanyScope> scope;
    if (clientID) {
        // The client's company goes with the request. An identifier that names no client cannot be
        // resolved to one, before anything else is asked.
        const QList<Client*> found = fetchClients(QList<QUuid> { *clientID }, *environment.context);
        if (found.isEmpty())
            return AppIntentFailure(AppIntentFailure::clientNotFound);
        scope = CompanyScope::fromCompanyID(found.first()->companyID());
    }
    if (hasUnsavedInput(environment))
        return AppIntentFailure(AppIntentFailure::unsavedChanges);
    post(environment, route(clientID), scope);
    return {};
}

} // namespace

IntentResult<void> performNewInvoice(const IntentEnvironment& environment, const std::optional<QUuid>& clientID)
{
    return performNewDocument(environment, clientID, &AppRoute::newInvoice);
}

IntentResult<void> performNewQuote(const IntentEnvironment& environment, const std::optional<QUuid>& clientID)
{
    return performNewDocument(environment, clientID, &AppRoute::newQuote);
}

IntentResult<void> performCaptureReceipt(const IntentEnvironment& environment)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready;
    if (hasUnsavedInput(environment))
        return AppIntentFailure(AppIntentFailure::unsavedChanges);
    post(environment, AppRoute::captureReceipt(), std::nullopt);
    return {};
}

IntentResult<void> performOpenInvoice(const IntentEnvironment& environment, const QUuid& invoiceID)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready;
    // The fetch leaves out invoices in the trash, so one of those is reported as not found, just
    // like an unknown identifier.
    const QList<Invoice*> found = fetchInvoices(QList<QUuid> { invoiceID }, *environment.context);
    if (found.isEmpty())
        return AppIntentFailure(AppIntentFailure::invoiceNotFound);
    if (hasUnsavedInput(environment))
        return AppIntentFailure(AppIntentFailure::unsavedChanges);
    post(environment, AppRoute::invoice(invoiceID), CompanyScope::fromCompanyID(found.first()->companyID()));
    return {};
}

IntentResult<void> performOpenClient(const IntentEnvironment& environment, const QUuid& clientID)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready;
    const QList<Client*> found = fetchClients(QList<QUuid> { clientID }, *environment.context);
    if (found.isEmpty())
        return AppIntentFailure(AppIntentFailure::clientNotFound);
    if (hasUnsavedInput(environment))
        return AppIntentFailure(AppIntentFailure::unsavedChanges);
    post(environment, AppRoute::client(clientID), CompanyScope::fromCompanyID(found.first()->companyID()));
    return {};
}

ReceiptImportResult importReceiptFiles(const IntentEnvironment& environment, const QList<ReceivedFile>& files)
{
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready.error();
    const std::optional<QString> base = environment.temporaryFolder ? environment.temporaryFolder() : std::nullopt;
    // "Export-…" folders are removed by the start-up clean-up once they are an hour old.
    const QString folder = base
        ? QDir(*base).filePath(QStringLiteral("Export-Belege-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
        : QString();
    // The base is tested first: without one, `folder` is an empty string and mkpath is not called.
    if (!base || !QDir().mkpath(folder)) {
        return IntentFileError {
            LocalizedStrings::text(QStringLiteral("Der Ordner für die übernommenen Belege konnte nicht angelegt werden.")) };
    }
    QStringList written;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ReceivedFile& file = files.at(i);
        if (file.unreadable)
            continue;
        // The number is the file's place in the received list, not among those written: a nameless
        // second file becomes "Beleg-2" even if the first was skipped.
        const QString name = file.name.isEmpty() ? QStringLiteral("Beleg-%1").arg(i + 1) : file.name;
        // Two files of one cleaned name would replace each other: the later gets "name (2)".
        const QString path = ExportFileNames::unusedPath(folder, ExportFileNames::sanitized(name));
        // QSaveFile writes to a temporary file and puts it at `path` only on commit, so a failed
        // write leaves no partial receipt there. A short write counts as failed too, for example
        // 300 of 500 bytes.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.data) != file.data.size() || !out.commit()) {
            qCWarning(lcIntents, "Beleg nicht übernommen: %s", qPrintable(out.errorString()));
            continue;
        }
        written.append(path);
    }
    // Single failures are only skipped, so three files with one unreadable still give two paths.
    // The import fails as a whole only when none was written, which includes an empty list of
    // files.
    if (written.isEmpty())
        return AppIntentFailure(AppIntentFailure::noReceiptFiles);
    if (environment.receiveReceipts)
        environment.receiveReceipts(written);
    return written;
}
