// The messages of received files that were not taken.
#include "receipts/ReceiptLoadError.h"

#include "Murello/ImageLoader.h"
#include "format/ShownName.h"
#include "model/ExpenseDocument.h"
#include "receipts/opening/PDFOpeningCheck.h"
#include "store/LocalizedStrings.h"

#include <QLocale>

// Builds the failures that carry a text of their own and turns a failure into the words the user
// reads. Each factory fills its values into the localized text at once and stores the result as
// the reason, so nothing is looked up again later. message() prefers that reason and falls back to
// a general text chosen by kind, while messageBesideName() steps around the one reason that holds
// a file name.
ReceiptLoadError ReceiptLoadError::missingFile(const QString& fileName)
{
    return withReason(Kind::missing,
        LocalizedStrings::text(QStringLiteral("expense.error.fileMissing %1")).arg(ShownName::shortened(fileName)));
}

ReceiptLoadError ReceiptLoadError::tooManyPixels(qint64 width, qint64 height)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // The German locale groups digits, so a width of 12000 reads "12.000". The limit is shown in
    // whole millions of pixels, the integer division dropping any remainder.
    return withReason(Kind::tooManyPixels,
        LocalizedStrings::text(QStringLiteral("expense.error.imageTooManyPixels %1 %2 %3"))
            .arg(german.toString(width), german.toString(height),
                german.toString(Murello::ImageLoader::maximumPixels / 1'000'000)));
}

ReceiptLoadError ReceiptLoadError::tooSlowToRead(int milliseconds)
{
    // Whole seconds, rounded down: 2500 ms is shown as 2, and anything under 1000 ms as 0. The
    // failure shares its kind with other unreadable files and compares equal to them.
    return withReason(Kind::unreadable,
        LocalizedStrings::text(QStringLiteral("expense.error.fileTooSlowToRead %1")).arg(milliseconds / 1000));
}

QString ReceiptLoadError::messageBesideName() const
{
    // Only a missing file's reason names the file.
    if (m_kind == Kind::missing)
        return LocalizedStrings::text(QStringLiteral("expense.error.fileMissing"));
    return message();
}

QString ReceiptLoadError::message() const
{
    // notSaved has no general text, so its reason is returned even when it is empty.
    if (!m_reason.isEmpty() || m_kind == Kind::notSaved)
        return m_reason;
    switch (m_kind) {
    case Kind::notSaved:
        return m_reason;
    case Kind::tooLarge:
        // The shift divides by 1048576 and rounds down: 20971520 bytes are shown as 20.
        return LocalizedStrings::format(
            QStringLiteral("expense.error.fileTooLarge %lld"), { ExpenseDocument::maximumByteSize >> 20 });
    case Kind::unreadable:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileUnreadable"));
    case Kind::unsupported:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileUnsupported"));
    case Kind::passwordProtected:
        return LocalizedStrings::text(QStringLiteral("expense.error.filePasswordProtected"));
    case Kind::invalidXML:
        return LocalizedStrings::text(QStringLiteral("expense.error.invalidXML"));
    case Kind::notAnEInvoice:
        return LocalizedStrings::text(QStringLiteral("expense.error.notAnEInvoice"));
    case Kind::tooSlowToOpen:
        return LocalizedStrings::text(QStringLiteral("expense.error.pdfTooSlowToOpen"));
    case Kind::tooLargeToOpen:
        // The number comes from a default-constructed Limits, so the text follows the checker's
        // default memory limit.
        return LocalizedStrings::format(QStringLiteral("expense.error.pdfTooLargeToOpen %lld"),
            { qint64(PDFOpeningCheck::Limits().memoryBytes >> 20) });
    case Kind::notCheckable:
        return LocalizedStrings::text(QStringLiteral("expense.error.pdfNotCheckable"));
    case Kind::empty:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileEmpty"));
    case Kind::missing:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileMissing"));
    case Kind::damaged:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileDamaged"));
    case Kind::truncated:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileTruncated"));
    case Kind::tooManyPixels:
        return LocalizedStrings::text(QStringLiteral("expense.error.imageTooManyPixels"));
    }
    return {};
}
