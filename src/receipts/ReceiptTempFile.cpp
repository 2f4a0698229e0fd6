// Temporary files of received receipts.
#include "receipts/ReceiptTempFile.h"

#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace {

// All failures of this class share one domain and code; only the description tells them apart.
Error fileError(const QString& description)
{
    return Error(QString::fromLatin1(ErrorDomain::POSIX), 5, description);
}

} // namespace

// Runs when the last shared pointer from write() goes away. Copying is disabled, so a second
// object cannot delete the same path while the first is still in use.
ReceiptTempFile::~ReceiptTempFile()
{
    QFile::remove(m_path);
}

std::optional<QString> ReceiptTempFile::folder()
{
    const std::optional<QString> base = TemporaryFolders::privateFolder();
    if (!base)
        return std::nullopt;
    return QDir(*base).filePath(QString::fromLatin1(TemporaryFolders::incomingReceipts));
}

void ReceiptTempFile::clearFolder()
{
    if (const std::optional<QString> path = folder())
        TemporaryFolders::removeEntry(*path);
}

Result<std::shared_ptr<const ReceiptTempFile>> ReceiptTempFile::write(const QByteArray& data, const QString& pathExtension)
{
    const std::optional<QString> path = folder();
    if (!path)
        return fileError(QStringLiteral("Der private temporäre Ordner ist nicht verfügbar."));
    return write(data, pathExtension, *path);
}

Result<std::shared_ptr<const ReceiptTempFile>> ReceiptTempFile::write(
    const QByteArray& data, const QString& pathExtension, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return fileError(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder));
    // Also applied to a folder that already existed. The execute bit is what lets the owner enter
    // a folder on Unix.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!pathExtension.isEmpty())
        name += QLatin1Char('.') + pathExtension;
    const QString path = QDir(folder).filePath(name);
    // Written beside and moved into place, so that no reader ever sees half a file.
    QSaveFile file(path);
    // The steps run in this order and a short write counts as a failure. Unless commit() succeeds,
    // QSaveFile drops its temporary file, so nothing appears under the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fileError(file.errorString());
    return std::shared_ptr<const ReceiptTempFile>(new ReceiptTempFile(path));
}

Result<QByteArray> ReceiptTempFile::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file.errorString());
    QByteArray data = file.readAll();
    // readAll() reports no failure itself; without this check a read that broke off midway would
    // pass as the whole file.
    if (file.error() != QFileDevice::NoError)
        return fileError(file.errorString());
    return data;
}
