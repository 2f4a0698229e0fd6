// Why a received file was not taken, with the message the user reads, and the failure of one named
// file. Failures are values: the loader never throws them and never shows them itself.
#pragma once

#include <QString>
#include <QUuid>

class ReceiptLoadError
{
public:
    // In this order; `notSaved` carries the save failure's description. `tooSlowToOpen`,
    // `tooLargeToOpen` and `notCheckable` are PDFs that the opener helper could not open within its
    // processor time or its memory, or could not check at all. `unreadable` is a file the system
    // could not read (or not within its time); what was read and refused has a kind of its own:
    // `empty` (no byte), `missing` (no file at the path; its reason names the file), `damaged` (a PDF
    // or image no reader opens), `truncated` (a picture whose bytes end before it does) and
    // `tooManyPixels` (a picture stating more pixels than the decoder takes; its reason names both).
    enum class Kind : quint8 {
        notSaved,
        tooLarge,
        unreadable,
        unsupported,
        passwordProtected,
        invalidXML,
        notAnEInvoice,
        tooSlowToOpen,
        tooLargeToOpen,
        notCheckable,
        empty,
        missing,
        damaged,
        truncated,
        tooManyPixels,
    };

    ReceiptLoadError(Kind kind) : m_kind(kind) { }
    static ReceiptLoadError notSaved(QString reason) { return ReceiptLoadError(Kind::notSaved, std::move(reason)); }
    // A failure with the reader's own German text (the line of an XML error, the limit a file passed),
    // which the message then gives instead of the kind's general one.
    static ReceiptLoadError withReason(Kind kind, QString reason) { return ReceiptLoadError(kind, std::move(reason)); }
    // No file at the path: the message names it, shortened to a line.
    static ReceiptLoadError missingFile(const QString& fileName);
    // A picture stating more pixels than the decoder takes: the message names its size and the limit.
    static ReceiptLoadError tooManyPixels(qint64 width, qint64 height);
    // A read that did not end within the time: the message names the seconds.
    static ReceiptLoadError tooSlowToRead(int milliseconds);

    Kind kind() const { return m_kind; }
    const QString& reason() const { return m_reason; }
    // The German text for the user: the reason itself where there is one (always for `notSaved`), for
    // `tooLarge` the limit in MiB.
    QString message() const;
    // The message where the file's name already stands before it (a line of a report): without the
    // name a reason may carry, so that no name is shown twice.
    QString messageBesideName() const;

    // By kind, `notSaved` also by its reason.
    bool operator==(const ReceiptLoadError& other) const
    {
        return m_kind == other.m_kind && (m_kind != Kind::notSaved || m_reason == other.m_reason);
    }

private:
    ReceiptLoadError(Kind kind, QString reason) : m_kind(kind), m_reason(std::move(reason)) { }
    Kind m_kind;
    QString m_reason;
};

struct ReceiptLoadFailure
{
    QUuid id;
    // The name under which the file is reported.
    QString fileName;
    ReceiptLoadError error;

    static ReceiptLoadFailure make(QString fileName, ReceiptLoadError error)
    {
        return { QUuid::createUuid(), std::move(fileName), std::move(error) };
    }
    bool operator==(const ReceiptLoadFailure&) const = default;
};
