// Files, photos and drops turned into invoice attachments.
#include "invoices/attachments/InvoiceAttachmentLoader.h"

#include "receipts/FileContentSniffer.h"
#include "receipts/FileTypes.h"
#include "receipts/ReceiptFileLoader.h"

#include "Murello/ImageLoader.h"
#include "store/LocalizedStrings.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

using Kind = InvoiceAttachment::Kind;

// Turns picked files, photos and dropped data into invoice attachments, or into the reason why
// not. The ways in hand their bytes to make, which goes by the content before the name: PDFs are
// validated, pictures are kept or redrawn as JPEG, and tables need a declared type that the bytes
// do not contradict. What passes goes through finish, which checks the stored size and fills in
// the record. Loads of several files collect successes and failures side by side, so one bad file
// does not stop the others.
QString baseNameOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // The extra 1 takes away the dot: "report.v2.pdf" has 13 characters, less 3 and 1 leaves 9,
    // "report.v2".
    return suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
}

std::optional<QString> typeOfName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? std::nullopt : FileTypes::typeForExtension(suffix);
}

std::optional<QString> typeOfMime(const QString& mime)
{
    const std::optional<FileType> type = FileTypes::fromMIMEType(mime);
    return type ? std::optional<QString>(type->identifier) : std::nullopt;
}

QString photoPrefix()
{
    return LocalizedStrings::text(QStringLiteral("expense.file.photoPrefix"));
}

} // namespace

const QStringList& InvoiceAttachmentLoader::allowedAttachmentTypes()
{
    // Built once on first use and kept, since callers receive a reference to it.
    static const QStringList types { FileTypes::pdf, FileTypes::image, FileTypes::csv, FileTypes::xlsx, FileTypes::ods };
    return types;
}

QStringList InvoiceAttachmentLoader::allowedMimeTypes()
{
    // The two spreadsheet codes come from the kinds themselves, so they match what finish writes
    // into an attachment.
    return { QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
        QStringLiteral("image/webp"), QStringLiteral("image/heic"), QStringLiteral("image/avif"),
        QStringLiteral("image/gif"), QStringLiteral("image/bmp"), QStringLiteral("image/tiff"),
        QStringLiteral("text/csv"), Kind(Kind::xlsx).mimeCode(), Kind(Kind::ods).mimeCode() };
}

QString InvoiceAttachmentLoader::fileDialogFilter()
{
    // Common endings stand in both cases because a file dialog may match the pattern
    // case-sensitively.
    return LocalizedStrings::text(QStringLiteral("Dokumente, Bilder und Tabellen"))
        + QStringLiteral(" (*.pdf *.PDF *.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.webp *.heic *.gif *.bmp *.tif *.tiff "
                         "*.csv *.CSV *.xlsx *.XLSX *.ods *.ODS)");
}

InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::loadFile(const QString& path, const std::optional<QString>& name)
{
    const QFileInfo info(path);
    // Asked before anything else, because a folder exists too and would otherwise be reported as
    // unreadable when opening it fails.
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
    // An empty file and a failed read both arrive here as no bytes.
    if (data.isEmpty())
        return Error::unreadable;
    // The caller may choose the name shown, but the type is declared by the extension of the file
    // itself.
    return make(data, name.value_or(info.fileName()), typeOfName(info.fileName()), Date::now());
}

// The content is sniffed first, and the declared type counts only where the sniffer recognises
// nothing. Bytes sniffed as PNG under the name "bill.pdf" are therefore treated as a picture. PDFs
// come first, then pictures, then tables.
InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::make(
    const QByteArray& data, const QString& fileName, const std::optional<QString>& declaredType, const Date& addedAt)
{
    if (data.isEmpty())
        return Error::unreadable;
    const QString baseName = baseNameOf(fileName);
    const std::optional<QString> declared = declaredType ? declaredType : typeOfName(fileName);
    const std::optional<QString> sniffed = FileContentSniffer::sniffContentType(data);
    if (sniffed && FileTypes::conforms(*sniffed, FileTypes::pdf)) {
        // Validation returns the error, so none means that the PDF may be stored, byte for byte as
        // it came.
        const std::optional<ReceiptLoadError> invalid = ReceiptFileLoader::validateContent(data, *sniffed);
        if (!invalid)
            return finish(data, Kind::pdf, baseName, addedAt);
        switch (invalid->kind()) {
        case ReceiptLoadError::Kind::passwordProtected:
            return Error::passwordProtected;
        case ReceiptLoadError::Kind::tooSlowToOpen:
            return Error::pdfTooSlowToOpen;
        case ReceiptLoadError::Kind::tooLargeToOpen:
            return Error::pdfTooLargeToOpen;
        case ReceiptLoadError::Kind::notCheckable:
            return Error::pdfNotCheckable;
        default:
            return Error::unreadable;
        }
    }
    // A picture type comes from the content, or from the declaration when the bytes really decode.
    // Content recognised as neither PDF nor picture is refused here, whatever its name says.
    std::optional<QString> imageType;
    if (sniffed && FileTypes::conforms(*sniffed, FileTypes::image))
        imageType = sniffed;
    else if (sniffed)
        return Error::notAllowed;
    else if (declared && FileTypes::isConcreteImage(*declared) && FileContentSniffer::isDecodableImage(data))
        imageType = declared;
    if (imageType) {
        Result<Image, Error> image = normalizedImage(data, *imageType);
        if (!image.ok())
            return image.error();
        return finish(image.value().data, image.value().kind, baseName, addedAt);
    }
    // Only content the sniffer did not recognise gets this far, so the declared type has to name
    // the table format.
    if (const std::optional<Kind> kind = documentKind(data, declared))
        return finish(data, *kind, baseName, addedAt);
    return Error::notAllowed;
}

// Keeps an upright JPEG or PNG within the side and byte limits unchanged. Any other picture is
// decoded, scaled down if needed and written as JPEG, so the stored kinds are JPEG and PNG only.
Result<InvoiceAttachmentLoader::Image, InvoiceAttachmentLoader::Error> InvoiceAttachmentLoader::normalizedImage(
    const QByteArray& data, const QString& contentType)
{
    // Only the properties are read here; the pixel count is checked before anything is decoded.
    const std::optional<QSize> size = Murello::ImageLoader::statedSize(data);
    if (!size || size->isEmpty())
        return Error::unreadable;
    const int longer = std::max(size->width(), size->height());
    const bool isJPEG = FileTypes::conforms(contentType, FileTypes::jpeg);
    const bool isPNG = FileTypes::conforms(contentType, FileTypes::png);
    if (isJPEG || isPNG) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The reader is asked only for the orientation noted in the file. A picture marked as
        // turned is not kept as it is, since a viewer that ignores the mark would show it
        // sideways.
        reader.setAutoTransform(false);
        const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
        if (longer >= 1 && longer <= maximumPixelSide && upright && data.size() <= keptImageByteLimit) {
            // A file that does not decode is no picture to keep, however sound its header.
            if (!FileContentSniffer::isDecodableImage(data))
                return Error::unreadable;
            return Image { data, isPNG ? Kind::png : Kind::jpeg };
        }
    }
    // Checked here as well, because make also receives bytes that no reader has bounded, such as
    // the picture that loadDropped encodes itself.
    if (data.size() > fileSizeLimit)
        return Error::tooLarge;
    // Decoded scaled and turned upright by the picture decoder, which refuses out-of-reach pixel
    // counts; never enlarged.
    const std::optional<QImage> thumbnail = Murello::ImageLoader::load(data, std::min(longer, maximumPixelSide));
    if (!thumbnail || thumbnail->isNull())
        return Error::unreadable;
    const std::optional<QByteArray> jpeg = flattenedJPEGData(*thumbnail);
    if (!jpeg)
        return Error::unreadable;
    return Image { *jpeg, Kind::jpeg };
}

// JPEG has no transparency, so the picture is painted onto white first and clear areas come out
// white. Returns none for a null picture or a failed encoding.
std::optional<QByteArray> InvoiceAttachmentLoader::flattenedJPEGData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QImage flattened(image.size(), QImage::Format_RGB32);
    flattened.fill(Qt::white);
    {
        // The inner block ends the painting before the picture is handed to the writer.
        QPainter painter(&flattened);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(0, 0, image);
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(redrawnJPEGQuality);
    if (!writer.write(flattened) || jpeg.isEmpty())
        return std::nullopt;
    return jpeg;
}

// Starts from the declared type, since CSV has no signature of its own, and then looks for signs
// in the first bytes that speak for or against it. Without a declared type nothing is taken as a
// table.
std::optional<InvoiceAttachment::Kind> InvoiceAttachmentLoader::documentKind(
    const QByteArray& data, const std::optional<QString>& declaredType)
{
    if (!declaredType)
        return std::nullopt;
    // The view must not be asked for more bytes than it has, so data shorter than the window is
    // inspected whole.
    const QByteArrayView window = QByteArrayView(data).first(std::min(data.size(), inspectionWindow));
    // Both spreadsheet formats are ZIP archives and start with this signature.
    const bool container = window.startsWith(QByteArrayView("PK\x03\x04", 4));
    if (FileTypes::conforms(*declaredType, FileTypes::ods)) {
        // An ODS archive carries its MIME type uncompressed near its start, so it can be found
        // without unpacking. An archive that lacks it there is refused, not passed on to the XLSX
        // test.
        if (container && window.indexOf(QByteArrayView("application/vnd.oasis.opendocument.spreadsheet")) >= 0)
            return Kind::ods;
        return std::nullopt;
    }
    if (FileTypes::conforms(*declaredType, FileTypes::xlsx))
        return container ? std::optional<Kind>(Kind::xlsx) : std::nullopt;
    // A zero byte within the window marks binary content. CSV text in UTF-16 is refused by this
    // too, as its plain letters contain zero bytes.
    if (FileTypes::conforms(*declaredType, FileTypes::csv))
        return window.contains('\0') ? std::nullopt : std::optional<Kind>(Kind::csv);
    return std::nullopt;
}

// The one place where an attachment is put together. Size and hash are taken from the bytes as
// stored, so a redrawn picture is described by its JPEG and not by its source.
InvoiceAttachmentLoader::Loaded InvoiceAttachmentLoader::finish(
    const QByteArray& stored, InvoiceAttachment::Kind kind, const QString& fileName, const Date& addedAt)
{
    // Applies after any redrawing, so a large picture passes when its JPEG is small enough.
    if (stored.size() > storedSizeLimit)
        return Error::tooLarge;
    InvoiceAttachment attachment;
    attachment.id = QUuid::createUuid();
    attachment.name = InvoiceAttachment::sanitizedName(fileName);
    // The ending follows the stored kind, not the source: a WebP redrawn as JPEG gets the ending
    // of the JPEG kind.
    attachment.fileName = attachment.name + QLatin1Char('.') + kind.fileExtension();
    attachment.mimeCode = kind.mimeCode();
    attachment.byteSize = stored.size();
    attachment.sha256 = QString::fromLatin1(QCryptographicHash::hash(stored, QCryptographicHash::Sha256).toHex());
    attachment.addedAt = addedAt;
    attachment.data = stored;
    return attachment;
}

// Both lists keep the order of the paths, and a failure carries the file's own name.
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

// Works like loadFile for each path, but names the attachments with the localised prefix and lets
// the extension declare only picture types.
InvoiceAttachmentLoader::LoadResult InvoiceAttachmentLoader::loadPhotos(const QStringList& paths)
{
    LoadResult result;
    const QString name = photoPrefix();
    // The limit counts places in the pick, not successes: a photo that fails to load uses one up
    // as well.
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QString& path = paths.at(index);
        QFile file(path);
        const QFileInfo info(path);
        // Said by their own names: every photo carries the prefix, which would not tell them apart.
        if (index >= photoPickLimit) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(info.fileName(), Error::overPickLimit));
            continue;
        }
        // A missing file reports size 0 and passes this test; opening it then gives the unreadable
        // error.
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
        // The photo's own extension declares its type; the prefix carries none.
        const std::optional<QString> declared = typeOfName(info.fileName());
        // An extension that names no picture is withheld, so a CSV file among the photos does not
        // become a table. A PDF is still taken, as its content is recognised without a
        // declaration.
        Loaded loaded = make(data, name,
            declared && FileTypes::isConcreteImage(*declared) ? declared : std::optional<QString>(), Date::now());
        if (loaded.ok())
            result.attachments.append(std::move(loaded).value());
        else
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, loaded.error()));
    }
    return result;
}

// Looks only at what the drop offers and reads no file, so a yes does not promise an attachment: a
// folder is accepted here and refused by loadDropped.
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
    // These are the same formats that loadDropped reads; a change to one test needs the same
    // change in the other.
    for (const QString& format : data.formats()) {
        if (format.startsWith(QStringLiteral("image/")) || format == QStringLiteral("application/pdf"))
            return true;
    }
    return false;
}

// Tries local files first, then raw picture or PDF bytes, then a decoded picture, and stops at the
// first that gives something. Web addresses alone leave the path list empty, so such a drop goes
// on to its bytes.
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
        // A format offered without bytes is passed over, so that the next one gets its turn.
        if (bytes.isEmpty())
            continue;
        if (bytes.size() > fileSizeLimit) {
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, Error::tooLarge));
            return result;
        }
        Loaded loaded = make(bytes, name, typeOfMime(format), Date::now());
        if (loaded.ok())
            result.attachments.append(std::move(loaded).value());
        else
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, loaded.error()));
        // A source commonly offers one content in several formats, so going on could add it twice.
        // The first format with bytes decides, even when it fails.
        return result;
    }
    if (data.hasImage()) {
        // An image the source offers only as a decoded picture: stored through the same path.
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        // PNG loses nothing, so make receives the picture exactly as it was offered.
        if (!image.isNull() && image.save(&out, "PNG")) {
            Loaded loaded = make(png, name, FileTypes::png, Date::now());
            if (loaded.ok())
                result.attachments.append(std::move(loaded).value());
            else
                result.failures.append(InvoiceAttachmentLoadFailure::make(name, loaded.error()));
        } else {
            result.failures.append(InvoiceAttachmentLoadFailure::make(name, Error::unreadable));
        }
    }
    // With both lists empty, the drop held nothing that could be tried.
    return result;
}
