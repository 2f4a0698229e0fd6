// Saving and failing of the follow-up services.
#include "quotes/FollowUpArchiveSave.h"

#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

// Leaves the context either saved or back at the snapshot, so callers need no rollback of their
// own after false. A failed save goes through fail and then report, which chooses between alert
// and log.
bool FollowUpArchiveSave::save(ObjectContext& context, const ChangeSnapshot& snapshot, bool reportsSaveFailures,
    const QString& documentName)
{
    const Status saved = context.saveIfChanged();
    if (saved)
        return true;
    fail(context, snapshot, saved.error(), reportsSaveFailures, documentName);
    return false;
}

void FollowUpArchiveSave::fail(ObjectContext& context, const ChangeSnapshot& snapshot, const Error& error,
    bool reportsSaveFailures, const QString& documentName)
{
    // The rollback comes before the report, because the alert tells the user that the changes were
    // already reverted.
    context.rollBack(snapshot);
    report(error, reportsSaveFailures, documentName);
}

void FollowUpArchiveSave::report(const Error& error, bool reportsSaveFailures, const QString& documentName)
{
    if (reportsSaveFailures)
        reportSaveFailure(error, QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
    else
        logSaveFailure(error, documentName);
}

Error FollowUpArchiveSave::unwritableArchive(const QString& documentName)
{
    // Lets a list that cannot be encoded go through fail like a store error.
    return Error::rule(QStringLiteral("%1: Die Ablage der Dokumente konnte nicht geschrieben werden.").arg(documentName),
        QStringLiteral("Tallwick.FollowUp"), 1);
}
