// Files, photos and drops turned into invoice attachments.
#include "invoices/attachments/InvoiceAttachmentLoader.h"

#include "store/LocalizedStrings.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

using Kind = InvoiceAttachment::Kind;

enum class Detected { kind, image, other };

// PDF, WebP and AVIF are told by their first bytes, whatever the name or type says.
std::optional<QString> mimeFromLeadingBytes(const QByteArray& data)
{
    if (data.startsWith("%PDF"))
        return QStringLiteral("application/pdf");
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    if (data.size() >= 12 && data.mid(4, 4) == "ftyp" && (data.mid(8, 4) == "avif" || data.mid(8, 4) == "avis"))
        return QStringLiteral("image/avif");
    return std::nullopt;
}

QString resolvedMime(const QByteArray& data, const QString& fileName, const std::optional<QMimeType>& type)
{
    if (std::optional<QString> leading = mimeFromLeadingBytes(data))
        return *leading;
    QMimeDatabase database;
    if (type && type->isValid() && type->name() != QStringLiteral("application/octet-stream"))
        return type->name();
    const QMimeType byName = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return byName.isValid() ? byName.name() : QString();
}

bool inherits(const QString& mime, const QString& parent)
{
    if (mime == parent)
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mime);
    return type.isValid() && type.inherits(parent);
}

QString baseNameOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
}

QString photoPrefix()
{
    return LocalizedStrings::text(QStringLiteral("expense.file.photoPrefix"));
}

} // namespace

QStringList InvoiceAttachmentLoader::allowedMimeTypes()
{
    return { QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
        QStringLiteral("image/webp"), QStringLiteral("image/heic"), QStringLiteral("image/avif"),
        QStringLiteral("image/gif"), QStringLiteral("image/bmp"), QStringLiteral("image/tiff"),
        QStringLiteral("text/csv"), Kind(Kind::xlsx).mimeCode(), Kind(Kind::ods).mimeCode() };
}

QString InvoiceAttachmentLoader::fileDialogFilter()
{
    return LocalizedStrings::text(QStringLiteral("Dokumente, Bilder und Tabellen"))
        + QStringLiteral(" (*.pdf *.PDF *.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.webp *.heic *.gif *.bmp *.tif *.tiff "
                         "*.csv *.CSV *.xlsx *.XLSX *.ods *.ODS)");
}

InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::loadFile(const QString& path, const std::optional<QString>& name)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Error::notAllowed;
    if (!info.exists())
        return Error::unreadable;
    if (info.size() > fileSizeLimit)
        return Error::tooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error::unreadable;
    // Read at most one byte past the limit: a file that grew since it was measured is still bounded.
    const QByteArray data = file.read(fileSizeLimit + 1);
    if (data.size() > fileSizeLimit)
        return Error::tooLarge;
    if (data.isEmpty())
        return Error::unreadable;
    QMimeDatabase database;
    const QMimeType byContent = database.mimeTypeForFileNameAndData(path, data);
    std::optional<QMimeType> type;
    if (byContent.isValid() && !byContent.isDefault())
        type = byContent;
    return make(data, name.value_or(info.fileName()), type, Date::now());
}

InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::make(
    const QByteArray& data, const QString& fileName, const std::optional<QMimeType>& type, const Date& addedAt)
{
    if (data.isEmpty())
        return Error::unreadable;
    const QString mime = resolvedMime(data, fileName, type);
    const QString baseName = baseNameOf(fileName);
    if (mime == Kind(Kind::pdf).mimeCode()) {
        std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
        if (!document)
            return Error::unreadable;
        if (document->isLocked())
            return Error::passwordProtected;
        if (document->numPages() < 1)
            return Error::unreadable;
        return finish(data, Kind::pdf, baseName, addedAt);
    }
    if (mime.startsWith(QStringLiteral("image/")))
        return makeImage(data, baseName, addedAt);
    if (inherits(mime, QStringLiteral("text/csv")))
        return finish(data, Kind::csv, baseName, addedAt);
    if (mime == Kind(Kind::xlsx).mimeCode())
        return finish(data, Kind::xlsx, baseName, addedAt);
    if (mime == Kind(Kind::ods).mimeCode())
        return finish(data, Kind::ods, baseName, addedAt);
    return Error::notAllowed;
}

InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::makeImage(
    const QByteArray& data, const QString& baseName, const Date& addedAt)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(decodeAllocationLimitMB);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format().toLower();
    const QSize size = reader.size();
    if (format.isEmpty() || !size.isValid() || size.isEmpty())
        return Error::unreadable;
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    const bool keptKind = format == "jpeg" || format == "jpg" || format == "png";
    const int longer = std::max(size.width(), size.height());
    if (keptKind && upright && longer <= maximumPixelSide && data.size() <= keptImageByteLimit) {
        // Kept only when it really decodes; a truncated file is not stored as an image.
        if (reader.read().isNull())
            return Error::unreadable;
        return finish(data, format == "png" ? Kind::png : Kind::jpeg, baseName, addedAt);
    }

    // Larger images are read scaled where the format can do so (JPEG decodes at a fraction of its
    // size); formats that cannot are refused above a pixel bound instead of allocating the whole.
    // Only the JPEG decoder really decodes at a fraction of the size; other decoders that accept a
    // scaled size still allocate the whole image first.
    const bool readsScaled = format == "jpeg" || format == "jpg";
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > (readsScaled ? scaledPixelLimit : unscaledPixelLimit))
        return Error::tooLarge;
    QSize target = size;
    if (longer > maximumPixelSide) {
        const double factor = double(maximumPixelSide) / longer;
        target = QSize(std::max(1, int(std::lround(size.width() * factor))),
            std::max(1, int(std::lround(size.height() * factor))));
    }
    if (readsScaled)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return Error::unreadable;
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Orientation applied after scaling: the longer side stays within the bound either way.
    if (reader.transformation() != QImageIOHandler::TransformationNone) {
        QImage oriented = image;
        const QImageIOHandler::Transformations t = reader.transformation();
        if (t & QImageIOHandler::TransformationMirror)
            oriented = oriented.mirrored(true, false);
        if (t & QImageIOHandler::TransformationFlip)
            oriented = oriented.mirrored(false, true);
        if (t & QImageIOHandler::TransformationRotate90)
            oriented = oriented.transformed(QTransform().rotate(90));
        image = oriented;
    }
    QImage flattened(image.size(), QImage::Format_RGB32);
    flattened.fill(Qt::white);
    {
        QPainter painter(&flattened);
        painter.drawImage(0, 0, image);
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(redrawnJPEGQuality);
    if (!writer.write(flattened))
        return Error::unreadable;
    if (jpeg.size() > fileSizeLimit)
        return Error::tooLarge;
    return finish(jpeg, Kind::jpeg, baseName, addedAt);
}

InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::finish(
    const QByteArray& stored, InvoiceAttachment::Kind kind, const QString& fileName, const Date& addedAt)
{
    if (stored.size() > storedSizeLimit)
        return Error::tooLarge;
    InvoiceAttachment attachment;
    attachment.id = QUuid::createUuid();
    attachment.name = InvoiceAttachment::sanitizedName(fileName);
    attachment.fileName = attachment.name + QLatin1Char('.') + kind.fileExtension();
    attachment.mimeCode = kind.mimeCode();
    attachment.byteSize = stored.size();
    attachment.sha256 = QString::fromLatin1(QCryptographicHash::hash(stored, QCryptographicHash::Sha256).toHex());
    attachment.addedAt = addedAt;
    attachment.data = stored;
    return attachment;
}

InvoiceAttachmentLoader::LoadResult InvoiceAttachmentLoader::loadFiles(const QStringList& paths)
{
    LoadResult result;
    for (const QString& path : paths) {
        Loaded loaded = loadFile(path);
        if (loaded.ok())
            result.attachments.append(std::move(loaded).value());
        else
            result.failures.append(InvoiceAttachmentLoadFailure::make(QFileInfo(path).fileName(), loaded.error()));
    }
    return result;
}

InvoiceAttachmentLoader::LoadResult InvoiceAttachmentLoader::loadPhotos(const QStringList& paths)
{
    LoadResult result;
    const QString name = photoPrefix();
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QString& path = paths.at(index);
        QFile file(path);
        const QFileInfo info(path);
        // Said by their own names: every photo carries the prefix, which would not tell them apart.
        if (index >= photoPickLimit) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(info.fileName(), Error::overPickLimit));
            continue;
        }
        if (info.size() > fileSizeLimit) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, Error::tooLarge));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, Error::unreadable));
            continue;
        }
        const QByteArray data = file.read(fileSizeLimit + 1);
        if (data.isEmpty() || data.size() > fileSizeLimit) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(
                name, data.isEmpty() ? Error::unreadable : Error::tooLarge));
            continue;
        }
        const QMimeType type = QMimeDatabase().mimeTypeForData(data);
        Loaded loaded = make(data, name, type.name().startsWith(QStringLiteral("image/")) ? std::optional(type)
                                                                                          : std::optional<QMimeType>(),
            Date::now());
        if (loaded.ok())
            result.attachments.append(std::move(loaded).value());
        else
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, loaded.error()));
    }
    return result;
}

bool InvoiceAttachmentLoader::acceptsDrop(const QMimeData& data)
{
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (url.isLocalFile())
                return true;
        }
    }
    if (data.hasImage())
        return true;
    for (const QString& format : data.formats()) {
        if (format.startsWith(QStringLiteral("image/")) || format == QStringLiteral("application/pdf"))
            return true;
    }
    return false;
}

InvoiceAttachmentLoader::LoadResult InvoiceAttachmentLoader::loadDropped(const QMimeData& data)
{
    QStringList paths;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
    }
    if (!paths.isEmpty())
        return loadFiles(paths);
    LoadResult result;
    const QString name = LocalizedStrings::text(QStringLiteral("attachment.defaultName"));
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QStringLiteral("image/")) && format != QStringLiteral("application/pdf"))
            continue;
        const QByteArray bytes = data.data(format);
        if (bytes.isEmpty())
            continue;
        if (bytes.size() > fileSizeLimit) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, Error::tooLarge));
            return result;
        }
        Loaded loaded = make(bytes, name, QMimeDatabase().mimeTypeForName(format), Date::now());
        if (loaded.ok())
            result.attachments.append(std::move(loaded).value());
        else
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, loaded.error()));
        return result;
    }
    if (data.hasImage()) {
        // An image the source offers only as a decoded picture: stored through the same path.
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&out, "PNG")) {
            Loaded loaded = make(png, name, QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")), Date::now());
            if (loaded.ok())
                result.attachments.append(std::move(loaded).value());
            else
                result.failures.append(InvoiceAttachmentLoadFailure::make(name, loaded.error()));
        } else {
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, Error::unreadable));
        }
    }
    return result;
}
