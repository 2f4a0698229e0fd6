// The messages of received files that were not taken.
#include "receipts/ReceiptLoadError.h"

#include "receipts/opening/PDFOpeningCheck.h"
#include "store/LocalizedStrings.h"

QString ReceiptLoadError::message() const
{
    if (!m_reason.isEmpty() || m_kind == Kind::notSaved)
        return m_reason;
    switch (m_kind) {
    case Kind::notSaved:
        return m_reason;
    case Kind::tooLarge:
        return LocalizedStrings::format(QStringLiteral("expense.error.fileTooLarge %lld"), { qint64(20) });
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
        return LocalizedStrings::format(QStringLiteral("expense.error.pdfTooLargeToOpen %lld"),
            { qint64(PDFOpeningCheck::Limits().memoryBytes >> 20) });
    case Kind::notCheckable:
        return LocalizedStrings::text(QStringLiteral("expense.error.pdfNotCheckable"));
    }
    return {};
}
