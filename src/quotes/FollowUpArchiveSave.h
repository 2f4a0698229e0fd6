// The one way the follow-up services (order confirmations, delivery notes, receipts) end: save,
// or roll back to the snapshot taken before their first change and tell what failed.
#pragma once

#include "store/ChangeSnapshot.h"
#include "store/Error.h"

#include <QString>

class ObjectContext;

class FollowUpArchiveSave
{
public:
    FollowUpArchiveSave() = delete;

    // Saves; on failure rolls back and reports (see report). True when saved.
    static bool save(ObjectContext& context, const ChangeSnapshot& snapshot, bool reportsSaveFailures,
        const QString& documentName);
    // Rolls back and reports a failure that stopped the document before its save.
    static void fail(ObjectContext& context, const ChangeSnapshot& snapshot, const Error& error,
        bool reportsSaveFailures, const QString& documentName);
    // With reporting: logged as "Aktion" and the alert "Speichern fehlgeschlagen" with the reverted
    // note; without: only logged under the document's German name.
    static void report(const Error& error, bool reportsSaveFailures, const QString& documentName);
    // The archive list could not be written: treated like a failed save.
    static Error unwritableArchive(const QString& documentName);
};
