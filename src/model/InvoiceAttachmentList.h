// The attachments of one invoice as one value, its stored binary property-list form, the editing
// operations with their limits, and the rule that freezes the attachments of an issued invoice.
#pragma once

#include "model/InvoiceAttachment.h"

#include "store/Error.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class Invoice;

struct InvoiceAttachmentList
{
    // Why a change was refused; the editor words the message.
    struct ChangeError
    {
        enum class Kind : quint8 { exceedsTotal, notEditable };

        Kind kind = Kind::notEditable;
        // With `exceedsTotal`: the bytes still free, never negative.
        qint64 remainingBytes = 0;

        static ChangeError exceedsTotal(qint64 remainingBytes) { return { Kind::exceedsTotal, remainingBytes }; }
        static ChangeError notEditable() { return { Kind::notEditable, 0 }; }
        bool operator==(const ChangeError&) const = default;
    };

    // The byte sizes of one invoice's attachments add up to at most this (decimal, not MiB).
    static constexpr qint64 totalLimit = 6'000'000;
    // The format version this program writes and edits; newer lists are read and shown only.
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    // In the order of adding.
    QList<InvoiceAttachment> items;

    bool operator==(const InvoiceAttachmentList&) const = default;

    // Adds the file under a cleaned name unique within the list. A file already in the list (same
    // digest) is not added again: the attachment found is returned.
    Result<InvoiceAttachment, ChangeError> add(const InvoiceAttachment& attachment);
    // A blank name, an unknown id or the present name change nothing.
    Result<void, ChangeError> rename(const QUuid& id, const QString& newName);
    Result<void, ChangeError> remove(const QUuid& id);

    // The name, or with " (2)", " (3)", … appended: the first that no existing name equals ignoring case.
    static QString uniqueName(const QString& name, const QStringList& existing);

    // The stored form: a binary property list of "version" and "items".
    QByteArray toPropertyList() const;
    // None when the bytes are no such property list or an item lacks a key.
    static std::optional<InvoiceAttachmentList> fromPropertyList(const QByteArray& bytes);

    // Inside a save: refuses a change of the attachments of an invoice whose last saved status is
    // not "draft". A change saved together with the step out of "draft" is still accepted.
    static std::optional<Error> rejectChangeOnIssuedInvoice(const Invoice& invoice);
};
