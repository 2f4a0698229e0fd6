// The texts of attachment load failures.
#include "invoices/attachments/InvoiceAttachmentLoadFailure.h"

#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "receipts/ReceiptLoadError.h"
#include "store/LocalizedStrings.h"

// Turns load failures into the text shown to the user. The version for a list asks the version for
// a single error for each reason and puts the file name before it, while the PDF opener's errors
// borrow the wording of received files.
QString InvoiceAttachmentLoadFailure::message(Error error)
{
    switch (error) {
    case Error::tooLarge:
        // The number is written here, not taken from the loader as the pick limit below is.
        return LocalizedStrings::format(QStringLiteral("attachment.error.tooLarge %lld"), { qint64(6) });
    case Error::unreadable:
        return LocalizedStrings::text(QStringLiteral("expense.error.fileUnreadable"));
    case Error::passwordProtected:
        return LocalizedStrings::text(QStringLiteral("expense.error.filePasswordProtected"));
    case Error::notAllowed:
        return LocalizedStrings::text(QStringLiteral("attachment.error.notAllowed"));
    // The received files' own texts.
    case Error::pdfTooSlowToOpen:
        return ReceiptLoadError(ReceiptLoadError::Kind::tooSlowToOpen).message();
    case Error::pdfTooLargeToOpen:
        return ReceiptLoadError(ReceiptLoadError::Kind::tooLargeToOpen).message();
    case Error::pdfNotCheckable:
        return ReceiptLoadError(ReceiptLoadError::Kind::notCheckable).message();
    case Error::overPickLimit:
        return LocalizedStrings::plural(
            QStringLiteral("attachment.error.overPickLimit %lld"), InvoiceAttachmentLoader::photoPickLimit);
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new error lacks a case.
    return {};
}

QString InvoiceAttachmentLoadFailure::message(const QList<InvoiceAttachmentLoadFailure>& failures)
{
    QStringList lines;
    for (const InvoiceAttachmentLoadFailure& failure : failures)
        lines.append(LocalizedStrings::format(
            QStringLiteral("attachment.failure %@ %@"), { failure.fileName, message(failure.error) }));
    return lines.join(QLatin1Char('\n'));
}
