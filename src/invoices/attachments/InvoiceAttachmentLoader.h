// Turns a file, the bytes of a photo or a dropped item into an invoice attachment: the size limits,
// the kind from the leading bytes (the receipts' content sniffing and file-type table, the same the
// expense originals use) or the declared type, PDFs that must open without a password, spreadsheets
// and CSV by their signatures, and images kept only when upright and small, otherwise redrawn as JPEG
// on white. Decoding is bounded: pixel counts are checked before decoding and images are decoded
// scaled (HEIC and AVIF through libheif), so a hostile image is refused or read small, never whole.
#pragma once

#include "invoices/attachments/InvoiceAttachmentLoadFailure.h"

#include "model/InvoiceAttachment.h"
#include "store/Result.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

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
    // Spreadsheets and CSV are judged by at most this many leading bytes.
    static constexpr qsizetype inspectionWindow = 4096;

    // The types of the file-type table an attachment may have: PDF, image, CSV, xlsx, ods.
    static const QStringList& allowedAttachmentTypes();
    // The MIME types the file dialog offers: PDF, images, CSV, XLSX, ODS.
    static QStringList allowedMimeTypes();
    // The name filter of the file dialog for them.
    static QString fileDialogFilter();

    // A folder is not allowed; a file over the limit is too large before it is read (a file of unknown
    // size is read to one byte past it); the declared type is the one of its extension; the name is the
    // given one, else the file's own name.
    static Loaded loadFile(const QString& path, const std::optional<QString>& name = std::nullopt);
    // The attachment of the bytes, with a new id, the cleaned name without extension, the file name
    // with the stored kind's extension and the SHA-256 of the stored bytes. The sniffed type decides:
    // a PDF must open, an image is normalised, anything else sniffed (XML) is not allowed. Without a
    // sniffed type a declared concrete image type that decodes is normalised, and a declared CSV, xlsx
    // or ods is taken when its leading bytes carry the kind's signature. The declared type is an
    // identifier of the file-type table; none: the type of the file name's extension.
    static Loaded make(const QByteArray& data, const QString& fileName, const std::optional<QString>& declaredType,
        const Date& addedAt);

    // The stored bytes and kind of an image: a JPEG or PNG that is upright, 1 to 2,000 pixels on its
    // longer side and at most 1,500,000 bytes stays as it is; any other image is redrawn upright as a
    // JPEG of at most 2,000 pixels on white.
    struct Image
    {
        QByteArray data;
        InvoiceAttachment::Kind kind;
    };
    static Result<Image, Error> normalizedImage(const QByteArray& data, const QString& contentType);
    // The picture on opaque white as JPEG of quality 0.7; none when it cannot be written.
    static std::optional<QByteArray> flattenedJPEGData(const QImage& image);
    // CSV (no zero byte in the window), xlsx (a ZIP container) or ods (a ZIP container naming the ods
    // MIME type in the window) when the declared type is that kind; none otherwise.
    static std::optional<InvoiceAttachment::Kind> documentKind(
        const QByteArray& data, const std::optional<QString>& declaredType);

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
    static Loaded finish(const QByteArray& stored, InvoiceAttachment::Kind kind, const QString& fileName,
        const Date& addedAt);
};
