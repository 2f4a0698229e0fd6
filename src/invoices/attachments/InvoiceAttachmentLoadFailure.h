// Why a picked or dropped file did not become an attachment, and the one text that reports all
// files of a load that could not be taken.
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

struct InvoiceAttachmentLoadFailure
{
    // `overPickLimit`: picked beyond the photos one pick may take, and not loaded. The last three are
    // PDFs the opener helper could not open within its processor time or memory, or not check.
    enum class Error : quint8 {
        tooLarge,
        unreadable,
        passwordProtected,
        notAllowed,
        overPickLimit,
        pdfTooSlowToOpen,
        pdfTooLargeToOpen,
        pdfNotCheckable,
    };

    QUuid id;
    // The name shown to the user.
    QString fileName;
    Error error = Error::unreadable;

    bool operator==(const InvoiceAttachmentLoadFailure&) const = default;

    static InvoiceAttachmentLoadFailure make(const QString& fileName, Error error)
    {
        return { QUuid::createUuid(), fileName, error };
    }
    // The German text of an error.
    static QString message(Error error);
    // One line per failure in order, "name: reason"; no failures give the empty text.
    static QString message(const QList<InvoiceAttachmentLoadFailure>& failures);
};
