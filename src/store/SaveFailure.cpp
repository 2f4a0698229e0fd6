// The classified failure of a save, its user text, its log line and its alert.
#include "store/SaveFailure.h"

#include "store/LocalizedStrings.h"
#include "store/LogCategories.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <vector>

namespace {

// Marks the errors toError() makes, by which fromError() knows them again.
constexpr char saveFailureDomain[] = "Tallwick.SaveFailure";

// Lists an error before its causes, depth first. The list holds pointers, so the error must
// outlive it.
void collect(const Error &error, int depth, std::vector<const Error *> &list)
{
    list.push_back(&error);
    // The error is listed before this test: the top one has depth 0, those at depth 4 are still
    // taken, and their own causes are not followed.
    if (depth > 3)
        return;
    if (const Error *underlying = error.underlying())
        collect(*underlying, depth + 1, list);
    for (const Error &detail : error.detailedErrors())
        collect(detail, depth + 1, list);
}

// The condition can arrive under several domains. The sqliteCode() test asks for no domain, so an
// error of another domain that carries the code counts too.
bool signalsFullVolume(const Error &error)
{
    return (error.domain() == QLatin1String(ErrorDomain::SQLite) && error.code() == 13)
        || (error.sqliteCode() && *error.sqliteCode() == 13)
        || (error.domain() == QLatin1String(ErrorDomain::Store) && error.code() == StoreErrorCode::FileWriteOutOfSpace)
        || (error.domain() == QLatin1String(ErrorDomain::POSIX) && error.code() == 28);
}

// SQLITE_BUSY and SQLITE_LOCKED: the write lock stayed taken for the whole busy timeout.
bool signalsBusyStore(const Error &error)
{
    const auto busy = [](qint64 code) { return code == 5 || code == 6; };
    return (error.domain() == QLatin1String(ErrorDomain::SQLite) && busy(error.code()))
        || (error.sqliteCode() && busy(*error.sqliteCode()))
        || (error.domain() == QLatin1String(ErrorDomain::Store) && error.code() == StoreErrorCode::StoreBusy);
}

// Guards alertPresenter, which may be set on one thread and read on another.
QMutex presenterMutex;
std::function<void(const QString &, const QString &)> alertPresenter;

} // namespace

SaveFailure SaveFailure::fromError(const Error &error)
{
    // Comes first, because an already classified failure would otherwise be sorted again and could
    // lose its cause.
    if (error.domain() == QLatin1String(saveFailureDomain))
        return SaveFailure(Cause(error.code()), error.description());
    std::vector<const Error *> list;
    collect(error, 0, list);
    // One pass per cause, so that the cause outranks the position: a full volume four levels down
    // wins over a rule refusal at the top.
    for (const Error *candidate : list) {
        if (signalsFullVolume(*candidate))
            return SaveFailure(Cause::DiskFull);
    }
    for (const Error *candidate : list) {
        if (signalsBusyStore(*candidate))
            return SaveFailure(Cause::StoreBusy);
    }
    for (const Error *candidate : list) {
        // A rule without a description is passed over, since its text is all the user would see.
        if (candidate->isRule() && !candidate->description().isEmpty())
            return SaveFailure(Cause::Rule, candidate->description());
    }
    // Names the top error even if a cause lies deeper; errorDescription() relies on the code
    // standing after the last blank.
    return SaveFailure(Cause::Other, error.domain() + QLatin1Char(' ') + QString::number(error.code()));
}

QString SaveFailure::errorDescription() const
{
    switch (m_cause) {
    case Cause::Rule: return m_text;
    // The code text is "<domain> <code>"; the domain names are internal identifiers, so the user is
    // shown the number alone and the log keeps the whole error.
    case Cause::Other:
        // Section -1 is the part after the last blank: "Some.Domain 42" gives "42".
        return LocalizedStrings::format(QStringLiteral("saveFailure.other %@"), {m_text.section(QLatin1Char(' '), -1)});
    case Cause::StoreUnavailable: return LocalizedStrings::text(QStringLiteral("saveFailure.storeUnavailable"));
    case Cause::DiskFull: return LocalizedStrings::text(QStringLiteral("saveFailure.diskFull"));
    case Cause::StoreBusy: return LocalizedStrings::text(QStringLiteral("saveFailure.storeBusy"));
    }
    // Reached for a cause outside the enum, which the cast in fromError() lets through.
    return {};
}

Error SaveFailure::toError() const
{
    // The cause travels as its enum number, so both directions depend on the order of the
    // enumerators.
    return Error(QString::fromLatin1(saveFailureDomain), qint64(m_cause), m_text);
}

void logSaveFailure(const Error &error, const QString &what)
{
    qCCritical(lcSave, "%s nicht gespeichert: %s", qUtf8Printable(what), qUtf8Printable(error.fullDescription()));
}

QString saveFailureMessage(const Error &error, AfterSaveFailure after)
{
    const QString tail = LocalizedStrings::text(after == AfterSaveFailure::Reverted ? QStringLiteral("saveFailure.reverted")
                                                                                     : QStringLiteral("saveFailure.inputKept"));
    return SaveFailure::fromError(error).errorDescription() + QLatin1Char(' ') + tail;
}

void setSaveFailureAlertPresenter(std::function<void(const QString &, const QString &)> presenter)
{
    QMutexLocker locker(&presenterMutex);
    alertPresenter = std::move(presenter);
}

void presentSaveFailureAlert(const QString &title, const QString &message)
{
    std::function<void(const QString &, const QString &)> presenter;
    {
        QMutexLocker locker(&presenterMutex);
        // The copy lets the lock go before the call is queued, and the queued call keeps this
        // presenter even if another is installed meanwhile.
        presenter = alertPresenter;
    }
    if (!presenter || !QCoreApplication::instance())
        return;
    // Queued even when called on the application's own thread: the presenter runs from the event
    // loop later, so the lambda holds its own copies of the texts.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [presenter, title, message] { presenter(title, message); },
                              Qt::QueuedConnection);
}

void reportSaveFailure(const Error &error, const QString &what, AfterSaveFailure after)
{
    // Logged first, as the alert may be dropped for want of a presenter.
    logSaveFailure(error, what);
    presentSaveFailureAlert(LocalizedStrings::text(QStringLiteral("Speichern fehlgeschlagen")),
                            saveFailureMessage(error, after));
}

bool saveOrRollBack(ObjectContext &context, const ChangeSnapshot &before, const QString &what)
{
    const Status saved = context.saveIfChanged();
    if (saved)
        return true;
    // Rolled back before the report, whose text tells the user that the change was undone. The
    // error lives in `saved`, apart from the context.
    context.rollBack(before);
    reportSaveFailure(saved.error(), what, AfterSaveFailure::Reverted);
    return false;
}

bool changeAndSave(ObjectContext &context, const std::function<void()> &change, const QString &what)
{
    // Must precede the change, or the rollback would take the new values for the old ones.
    const ChangeSnapshot before = context.changeSnapshot();
    change();
    return saveOrRollBack(context, before, what);
}
