// A temporary file that holds the bytes of one received file until it is stored. It owns its file:
// when the last reference goes away, the file is deleted (a failure to delete is ignored). Files live
// in the folder "IncomingReceipts" of the application's private temporary folder, each named by a
// new UUID and the content type's extension; files older than a day are removed at every launch.
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class ReceiptTempFile
{
public:
    ReceiptTempFile(const ReceiptTempFile&) = delete;
    ReceiptTempFile& operator=(const ReceiptTempFile&) = delete;
    ~ReceiptTempFile();

    // Writes the bytes atomically into a new file of the folder (created when missing); an empty or
    // absent extension gives a name without one. Fails with the file system's error.
    static Result<std::shared_ptr<const ReceiptTempFile>> write(
        const QByteArray& data, const QString& pathExtension = QString());
    // The same inside the given folder (tests).
    static Result<std::shared_ptr<const ReceiptTempFile>> write(
        const QByteArray& data, const QString& pathExtension, const QString& folder);

    // The folder of received files, created on demand below the private temporary folder; none when
    // that folder cannot be made private.
    static std::optional<QString> folder();
    // Removes the folder with everything in it; every failure, an absent folder included, is ignored.
    static void clearFolder();

    const QString& path() const { return m_path; }
    // The whole file; fails with the file system's error.
    Result<QByteArray> read() const;

private:
    explicit ReceiptTempFile(QString path) : m_path(std::move(path)) { }
    QString m_path;
};
