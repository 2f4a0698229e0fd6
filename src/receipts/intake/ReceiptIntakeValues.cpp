// The texts of the intake's reports and batch dialogs.
#include "receipts/intake/ReceiptIntakeValues.h"

#include "format/ShownName.h"
#include "receipts/ReceiptInbox.h"
#include "store/LocalizedStrings.h"

#include <QStringList>

namespace {

// Turns the counts and file lists held by the failure report, the batch confirmation, the batch
// result and the progress values into localized strings. The titles choose between fixed texts for
// the special cases and a counted text for the rest. The messages collect lines or parts and join
// them, naming only the first few files and leaving the rest to an ellipsis or a count. The member
// functions change nothing in their objects, so each call works the text out again from the
// current fields.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// The count picks the plural form. Keys with one placeholder are called without arguments, while
// keys with two pass the full list, in which the count has to be repeated as the first entry.
QString counted(const char* key, qint64 count, const QVariantList& arguments = {})
{
    return LocalizedStrings::plural(QString::fromUtf8(key), double(count), arguments);
}

// The first files by their shortened names, and an ellipsis for the rest: a receipt the user must complete is found
// by its name in the list.
QString namedFiles(const QStringList& files, qsizetype named)
{
    // With a limit of 4 and six files the result is four shortened names and then the ellipsis,
    // "a, b, c, d, …". The ellipsis is joined like another name, so a comma precedes it. With
    // exactly four files it is left out, and an empty list gives an empty string.
    QStringList names;
    for (qsizetype i = 0; i < files.size() && i < named; ++i)
        names.append(ShownName::shortened(files[i]));
    if (files.size() > named)
        names.append(QStringLiteral("…"));
    return names.join(QStringLiteral(", "));
}

} // namespace

// ---- Failure report ----------------------------------------------------------------------------------

QString ReceiptFailureReport::title() const
{
    // Tested first because a batch refused for its size carries no failures: going by the list
    // alone would end in the counted title with 0.
    if (rejectedCount > 0)
        return text("Zu viele Dateien");
    if (failures.size() == 1)
        return text("Datei nicht übernommen");
    return counted("receipt.failures.title %lld", failures.size());
}

QString ReceiptFailureReport::message() const
{
    // The refused count selects the plural form and fills the first placeholder; the limit fills
    // the second.
    if (rejectedCount > 0)
        return counted("receipt.tooMany.message %lld %lld", rejectedCount, { rejectedCount, ReceiptInbox::batchLimit });
    QStringList lines;
    for (qsizetype i = 0; i < failures.size() && i < namedFailures; ++i)
        lines.append(
            ShownName::shortened(failures[i].fileName) + QStringLiteral(": ") + failures[i].error.messageBesideName());
    QString message = lines.join(QLatin1Char('\n'));
    // Eight failures give six lines and a last one counting 2 more. With six or fewer there is no
    // such line.
    if (failures.size() > namedFailures)
        message += QLatin1Char('\n') + counted("receipt.failures.more %lld", failures.size() - namedFailures);
    return message;
}

// ---- Batch confirmation --------------------------------------------------------------------------------

QList<PendingOriginal> ReceiptBatchConfirmation::newFiles() const
{
    // Worked out on each call rather than stored. Both titles below take their count from here, so
    // the heading and the button agree on how many files are new.
    QList<PendingOriginal> fresh;
    for (const PendingOriginal& file : files) {
        if (!storedHashes.contains(file.sha256))
            fresh.append(file);
    }
    return fresh;
}

QString ReceiptBatchConfirmation::title() const
{
    // The stored files are what remains after the new ones. Of five files with two already stored,
    // fresh is 3 and stored is 2, and the last text gets 2 and 5.
    const qint64 fresh = newFiles().size();
    const qint64 stored = files.size() - fresh;
    // Must come before the test for one stored file: a delivery of a single file that is already
    // stored has stored == 1 too, but belongs to this text.
    if (fresh == 0)
        return text("receipt.batch.allStored");
    // One stored file has its own text, so the number that selects the plural here is the size of
    // the whole delivery.
    if (stored == 1)
        return counted("receipt.batch.oneStored %lld", files.size());
    return LocalizedStrings::plural(
        QStringLiteral("receipt.batch.someStored %lld %lld"), double(stored), { stored, qint64(files.size()) });
}

QString ReceiptBatchConfirmation::message()
{
    return text("receipt.batch.duplicates.message");
}

QString ReceiptBatchConfirmation::onlyNewTitle() const
{
    const qint64 fresh = newFiles().size();
    // Empty exactly when title() says that all files are stored, as both test the same count.
    return fresh > 0 ? counted("receipt.batch.onlyNew %lld", fresh) : QString();
}

// ---- Batch result --------------------------------------------------------------------------------------

QString ReceiptBatchResult::title() const
{
    // One and none have fixed texts, so the counted form is reached from two upwards.
    if (created.size() == 1)
        return text("1 Beleg übernommen");
    if (created.isEmpty())
        return text("Keine Belege übernommen");
    return counted("receipt.batch.created %lld", created.size());
}

QString ReceiptBatchResult::message() const
{
    // The order of these blocks is the order of the sentences the user reads. A count of zero or
    // an empty list adds nothing, so the joined text has no doubled blanks from parts that do not
    // apply.
    QStringList parts;
    if (!created.isEmpty())
        parts.append(text("receipt.batch.toReview"));
    if (eInvoiceCount > 0)
        parts.append(counted("receipt.batch.eInvoices %lld", eInvoiceCount));
    // The text for one has a key of its own without a number; the counted key starts at two. The
    // recognised and skipped counts below follow the same pattern.
    if (otherCompanyCount == 1)
        parts.append(text("receipt.batch.otherCompany.one"));
    else if (otherCompanyCount > 1)
        parts.append(counted("receipt.batch.otherCompany %lld", otherCompanyCount));
    if (recognizedCount == 1)
        parts.append(text("receipt.batch.recognized.one"));
    else if (recognizedCount > 1)
        parts.append(counted("receipt.batch.recognized %lld", recognizedCount));
    // The number of files both selects the plural and fills the first placeholder; the names fill
    // the second, at most four of them and then an ellipsis.
    if (!withoutTotalFiles.isEmpty())
        parts.append(counted("receipt.batch.withoutTotal %lld %@", withoutTotalFiles.size(),
            { qint64(withoutTotalFiles.size()), namedFiles(withoutTotalFiles, namedFailures) }));
    if (!unreadFiles.isEmpty())
        parts.append(counted("receipt.batch.unread %lld %@", unreadFiles.size(),
            { qint64(unreadFiles.size()), namedFiles(unreadFiles, namedFailures) }));
    if (skipped == 1)
        parts.append(text("receipt.batch.skipped.one"));
    else if (skipped > 1)
        parts.append(counted("receipt.batch.skipped %lld", skipped));
    if (!failures.isEmpty()) {
        QStringList failed;
        for (const ReceiptLoadFailure& failure : failures)
            failed.append(failure.fileName);
        // The list is cut to the limit before it is joined, so namedFiles never sees more than it
        // may name and adds no ellipsis here. With six failures the text names four, and the 6
        // passed beside them tells the full number.
        const QString joined = namedFiles(failed.mid(0, namedFailures), namedFailures);
        if (failures.size() == 1)
            parts.append(LocalizedStrings::format(QStringLiteral("receipt.batch.failed.one %@"), { joined }));
        else
            parts.append(counted("receipt.batch.failed %lld %@", failures.size(), { qint64(failures.size()), joined }));
    }
    return parts.join(QLatin1Char(' '));
}

// ---- Badge ---------------------------------------------------------------------------------------------

namespace ReceiptIntakeTexts {

QString importing(const ReceiptImportProgress& progress)
{
    // The plural follows the files done, not the total: at 3 of 10 the form for 3 is used and both
    // numbers are filled in.
    return LocalizedStrings::plural(QStringLiteral("receipt.progress.importing %lld %lld"), double(progress.done),
        { progress.done, progress.total });
}

QString reading(qint64 done, qint64 total)
{
    // For a single file, or a total of zero, a count would tell nothing, so the text has no
    // numbers.
    if (total < 2)
        return text("Dateien werden gelesen …");
    return LocalizedStrings::plural(
        QStringLiteral("receipt.progress.reading %lld %lld"), double(done), { done, total });
}

} // namespace ReceiptIntakeTexts
