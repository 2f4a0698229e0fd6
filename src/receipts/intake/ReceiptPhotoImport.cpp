// Photos picked for receipts.
#include "receipts/intake/ReceiptPhotoImport.h"

#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"

#include <QFile>
#include <QFileInfo>

namespace ReceiptPhotoImport {

// Gives each picked photo an image type and a generated name, reads it and hands the bytes to the
// receipt loader. Each path ends as exactly one entry of the result, either a file or a failure,
// and a failure does not stop the photos after it. The generated name is settled before the file
// is touched, so failures can be listed under it as well.
QString contentType(const QStringList& supportedTypes)
{
    for (const QString& type : supportedTypes) {
        if (FileTypes::conforms(type, FileTypes::image))
            return type;
    }
    return FileTypes::jpeg;
}

QString fileName(const QString& prefix, const QDateTime& moment, const QString& contentType, int position, int count)
{
    const QString name = ReceiptFileLoader::timestampedFileName(prefix, moment, contentType);
    if (count == 1)
        return name;
    const QFileInfo info(name);
    const QString extension = info.suffix();
    // The time in the name contains dots, and suffix() takes only what follows the last one. For
    // "x 10.20.30.jpg" the extension has three characters, so four are cut with its dot, and
    // position 2 gives "x 10.20.30 (2).jpg".
    const QString base = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    return base + QStringLiteral(" (") + QString::number(position) + QStringLiteral(").") + extension;
}

ReceiptFileLoader::LoadResult load(
    const QStringList& paths, const QDateTime& moment, const ReceiptFileLoader::Reading& reading)
{
    const QString prefix = LocalizedStrings::text(QStringLiteral("expense.file.photoPrefix"));
    ReceiptFileLoader::LoadResult result;
    const int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        // The type comes from the path's extension, not from the content. An extension without a
        // known type, or with one that is no image, ends as JPEG through contentType.
        const std::optional<QString> own = FileTypes::typeForExtension(QFileInfo(paths[i]).suffix());
        const QString type = contentType(own ? QStringList { *own } : QStringList());
        const QString name = fileName(prefix, moment, type, i + 1, count);
        QFile file(paths[i]);
        if (!file.exists()) {
            // The entry carries the generated name, while the error keeps the name of the picked
            // file, by which the user can recognise what is missing.
            result.failures.append(ReceiptLoadFailure::make(name, ReceiptLoadError::missingFile(QFileInfo(paths[i]).fileName())));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            result.failures.append(ReceiptLoadFailure::make(name, ReceiptLoadError::Kind::unreadable));
            continue;
        }
        // An empty or too large file is refused with its cause by the loader.
        const QByteArray data = file.read(ReceiptFileLoader::maximumFileSize + 1);
        // The data holds at most one byte more than the limit: enough for the loader to see that a
        // file is too large without the whole of it being read into memory.
        ReceiptFileLoader::Loaded loaded
            = ReceiptFileLoader::makePendingOriginal(data, name, type, ExpenseSourceKind::image, reading);
        if (loaded.ok())
            result.files.append(std::move(loaded).value());
        else
            result.failures.append(ReceiptLoadFailure::make(name, loaded.error()));
    }
    return result;
}

} // namespace ReceiptPhotoImport
