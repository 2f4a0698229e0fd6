// Turns a file, the bytes of a photo or a dropped item into an invoice attachment: the size limits,
// the kind from the leading bytes or the type, PDFs that must open without a password, and images
// kept only when upright and small, otherwise redrawn as JPEG on white. Decoding is bounded, so a
// hostile image is refused or read scaled, never decoded whole.
#pragma once

#include "invoices/attachments/InvoiceAttachmentLoadFailure.h"

#include "model/InvoiceAttachment.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QMimeType>
#include <QString>

#include <optional>

class QMimeData;

class InvoiceAttachmentLoader
{
public:
    using Error = InvoiceAttachmentLoadFailure::Error;
    using Loaded = Result<InvoiceAttachment, Error>;

    // At most this many photos are loaded from one pick; the others are reported, not loaded.
    static constexpr int photoPickLimit = 20;
    // A file over this is refused before it is read.
    static constexpr qint64 fileSizeLimit = 52'428'800;
    // A stored attachment holds at most this.
    static constexpr qint64 storedSizeLimit = 6'000'000;
    // Images kept as they are: upright JPEG or PNG, at most this on the longer side …
    static constexpr int maximumPixelSide = 2000;
    // … and at most this many bytes.
    static constexpr qint64 keptImageByteLimit = 1'500'000;
    static constexpr int redrawnJPEGQuality = 70;
    // Bound on the memory one decoding may take (megabytes), and on the pixels of an image whose
    // format cannot be read scaled down.
    static constexpr int decodeAllocationLimitMB = 256;
    static constexpr qint64 unscaledPixelLimit = 60'000'000;
    // A JPEG decodes at an eighth of each side at the least, so it may claim more.
    static constexpr qint64 scaledPixelLimit = 200'000'000;

    // The MIME types the file dialog offers: PDF, images, CSV, XLSX, ODS.
    static QStringList allowedMimeTypes();
    // The name filter of the file dialog for them.
    static QString fileDialogFilter();

    // A folder is not allowed; a file over the limit is too large before it is read; the type is
    // the file's content type, else the one of its extension; the name is the given one, else the
    // file's own name.
    static Loaded loadFile(const QString& path, const std::optional<QString>& name = std::nullopt);
    // The attachment of the bytes, with a new id, the cleaned name without extension, the file name
    // with the stored kind's extension and the SHA-256 of the stored bytes.
    static Loaded make(const QByteArray& data, const QString& fileName, const std::optional<QMimeType>& type,
        const Date& addedAt);

    struct LoadResult
    {
        QList<InvoiceAttachment> attachments;
        QList<InvoiceAttachmentLoadFailure> failures;
    };
    // Files one after another, in order; each failure named by the file's own name.
    static LoadResult loadFiles(const QStringList& paths);
    // Photos picked at once: every one named with the photo prefix. Those beyond the pick limit
    // are not read: each is a failure under its file's own name.
    static LoadResult loadPhotos(const QStringList& paths);
    // Whether a drop carries anything to take: local files, or image bytes.
    static bool acceptsDrop(const QMimeData& data);
    // The local files of a drop, else its image bytes.
    static LoadResult loadDropped(const QMimeData& data);

private:
    static Loaded makeImage(const QByteArray& data, const QString& baseName, const Date& addedAt);
    static Loaded finish(const QByteArray& stored, InvoiceAttachment::Kind kind, const QString& fileName,
        const Date& addedAt);
};
