// A received receipt file that is not stored yet.
#include "receipts/PendingOriginal.h"

#include "model/ExpenseDocument.h"

// Every factory ends here. Each call draws a new ID, and equality compares IDs, so two originals
// made from the same bytes differ while copies of one stay equal.
PendingOriginal PendingOriginal::made(QString fileName, QString contentType, qint64 byteSize, QString sha256,
    ExpenseSourceKind sourceKind, Storage storage)
{
    PendingOriginal file;
    file.id = QUuid::createUuid();
    file.fileName = std::move(fileName);
    file.contentType = std::move(contentType);
    file.byteSize = byteSize;
    file.sha256 = std::move(sha256);
    file.sourceKind = sourceKind;
    file.m_storage = std::make_shared<const Storage>(std::move(storage));
    return file;
}

PendingOriginal PendingOriginal::inMemory(
    QByteArray bytes, QString fileName, QString contentType, ExpenseSourceKind sourceKind)
{
    // The digest has to be taken before the next statement moves the bytes away.
    QString sha256 = ExpenseDocument::sha256Hex(bytes);
    return inMemory(std::move(bytes), std::move(fileName), std::move(contentType), sourceKind, std::move(sha256));
}

PendingOriginal PendingOriginal::inMemory(
    QByteArray bytes, QString fileName, QString contentType, ExpenseSourceKind sourceKind, QString sha256)
{
    // Read before `bytes` is moved into the storage; the order of evaluation of the arguments
    // below would not guarantee it.
    const qint64 byteSize = bytes.size();
    return made(std::move(fileName), std::move(contentType), byteSize, std::move(sha256), sourceKind,
        Storage { std::move(bytes), {}, {} });
}

PendingOriginal PendingOriginal::withReader(
    Reader reader, QString fileName, QString contentType, qint64 byteSize, QString sha256, ExpenseSourceKind sourceKind)
{
    return made(std::move(fileName), std::move(contentType), byteSize, std::move(sha256), sourceKind,
        Storage { std::nullopt, std::move(reader), {} });
}

PendingOriginal PendingOriginal::inTemporaryFile(std::shared_ptr<const ReceiptTempFile> temporary,
    const QByteArray& bytes, QString fileName, QString contentType, ExpenseSourceKind sourceKind, QString sha256)
{
    // The bytes serve for their size alone and are not kept in memory; later reads go to the
    // temporary file, so it must hold these same bytes.
    return made(std::move(fileName), std::move(contentType), bytes.size(), std::move(sha256), sourceKind,
        Storage { std::nullopt, {}, std::move(temporary) });
}

std::shared_ptr<const ReceiptTempFile> PendingOriginal::temporaryFile() const
{
    return m_storage ? m_storage->file : nullptr;
}

Result<QByteArray> PendingOriginal::readData() const
{
    // An original that no factory made has no storage; it reads as empty bytes, not as an error.
    if (!m_storage)
        return QByteArray();
    if (m_storage->bytes)
        return *m_storage->bytes;
    if (m_storage->file)
        return m_storage->file->read();
    // Calling an empty `std::function` would throw, so a storage without any source also gives
    // empty bytes.
    if (!m_storage->reader)
        return QByteArray();
    return m_storage->reader();
}
