// A received receipt file that is not stored yet: its name, type, size, digest and source, what was
// read from it, and the bytes, held in memory, in a temporary file it owns, or behind a reader.
// `ReceiptFileLoader` makes them; copies share one storage, so a temporary file lives exactly as long
// as some copy (a delivery, a batch confirmation, an open editor) still holds it.
#pragma once

#include "receipts/EInvoiceExpenseDraft.h"
#include "receipts/ReceiptRecognitionDraft.h"
#include "receipts/ReceiptTempFile.h"

#include "company/ExpenseSourceKind.h"
#include "store/Result.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class PendingOriginal
{
public:
    // Reads the bytes again on demand, for example from a temporary file; fails with the file system's error.
    using Reader = std::function<Result<QByteArray>()>;

    // A file whose bytes are in memory: its size and SHA-256 are taken from the bytes.
    static PendingOriginal inMemory(
        QByteArray bytes, QString fileName, QString contentType, ExpenseSourceKind sourceKind);
    // A file whose bytes are read when needed; size and digest as the loader measured them.
    static PendingOriginal withReader(Reader reader, QString fileName, QString contentType, qint64 byteSize,
        QString sha256, ExpenseSourceKind sourceKind);
    // The same with the SHA-256 the caller already took of these bytes, so that a file of megabytes is
    // hashed once.
    static PendingOriginal inMemory(
        QByteArray bytes, QString fileName, QString contentType, ExpenseSourceKind sourceKind, QString sha256);
    // A file whose bytes wait in a temporary file, with the SHA-256 the caller took of the bytes written there.
    static PendingOriginal inTemporaryFile(std::shared_ptr<const ReceiptTempFile> file, const QByteArray& bytes,
        QString fileName, QString contentType, ExpenseSourceKind sourceKind, QString sha256);

    QUuid id;
    QString fileName;
    // A uniform type identifier ("com.adobe.pdf", "public.jpeg", "public.xml").
    QString contentType;
    qint64 byteSize = 0;
    // 64 lower-case hexadecimal digits.
    QString sha256;
    ExpenseSourceKind sourceKind = ExpenseSourceKind::manual;
    std::optional<EInvoiceExpenseDraft> eInvoice;
    bool hasUnreadableEInvoiceData = false;
    // Why the e-invoice data could not be read, in the reader's own words; empty when all was read.
    QString unreadableEInvoiceReason;
    std::optional<ReceiptRecognitionDraft> recognition;

    // The bytes, from memory, the temporary file or the reader; copies share the same storage.
    Result<QByteArray> readData() const;
    // The temporary file holding the bytes; none for bytes in memory or behind a reader.
    std::shared_ptr<const ReceiptTempFile> temporaryFile() const;

    // One file is one pending original, however often it was copied.
    bool operator==(const PendingOriginal& other) const { return id == other.id; }

private:
    struct Storage
    {
        std::optional<QByteArray> bytes;
        Reader reader;
        std::shared_ptr<const ReceiptTempFile> file;
    };
    std::shared_ptr<const Storage> m_storage;

    // A new pending original under a new ID, its bytes kept in `storage`.
    static PendingOriginal made(QString fileName, QString contentType, qint64 byteSize, QString sha256,
        ExpenseSourceKind sourceKind, Storage storage);
};
