// Received files turned into pending originals.
#include "receipts/ReceiptFileLoader.h"

#include "receipts/EInvoiceReading.h"
#include "receipts/FileContentSniffer.h"
#include "receipts/FileTypes.h"
#include "receipts/ReceiptTempFile.h"
#include "receipts/opening/PDFOpeningCheck.h"

#include "Murello/ImageLoader.h"
#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/PDFEmbeddedFileReader.h"
#include "store/BoundedRead.h"
#include "model/ExpenseDocument.h"
#include "store/LocalizedStrings.h"

#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

namespace ReceiptFileLoader {

namespace {

using Kind = ReceiptLoadError::Kind;

ReceiptLoadError fail(Kind kind)
{
    return ReceiptLoadError(kind);
}

QString defaultName()
{
    return LocalizedStrings::text(QStringLiteral("expense.file.defaultName"));
}

// The declared type of a file name: the type its extension names, when there is one.
std::optional<QString> typeOfName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? std::nullopt : FileTypes::typeForExtension(suffix);
}

bool isReceiptType(const QString& type)
{
    // The abstract image type is not enough here, while PDF and XML are accepted as they are.
    return FileTypes::conforms(type, FileTypes::pdf) || FileTypes::isConcreteImage(type)
        || FileTypes::conforms(type, FileTypes::xml);
}

} // namespace

ReceiptFileLoader::Reading Reading::forIdentity(ReceiptRecognition::OwnIdentity identity)
{
    Reading reading;
    // Whether recognition runs is read once, when the reading is made; loads that use this object
    // do not ask again.
    reading.recognizes = ReceiptRecognition::recognizesReceipts();
    reading.identity = std::move(identity);
    return reading;
}

const QStringList& importableTypes()
{
    // The image entry is abstract and stands for all concrete image types, so a type must be
    // tested against this list with `conforms`, not by equality.
    static const QStringList types { FileTypes::pdf, FileTypes::image, FileTypes::xml };
    return types;
}

const QStringList& droppableTypes()
{
    static const QStringList types { FileTypes::fileURL, FileTypes::pdf, FileTypes::image, FileTypes::xml };
    return types;
}

QString fileDialogFilter()
{
    QStringList patterns;
    for (const FileType& type : FileTypes::all()) {
        bool importable = false;
        for (const QString& parent : importableTypes())
            importable = importable || FileTypes::conforms(type.identifier, parent);
        // The abstract image type conforms to an importable type but has no extension, so it adds
        // no pattern.
        if (!importable || type.preferredExtension.isEmpty())
            continue;
        // Each extension is listed in lower and upper case: the JPEG row gives "*.jpeg *.JPEG
        // *.jpg *.JPG *.jpe *.JPE". The patterns end up in brackets behind the label, the form
        // Qt's file dialogs expect.
        for (const QString& extension : QStringList(type.preferredExtension) + type.otherExtensions)
            patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    }
    return LocalizedStrings::text(QStringLiteral("receipt.import.filter"))
        + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

Loaded load(const QString& path, const Reading& reading, const std::optional<QString>& fileName,
    const std::optional<ExpenseSourceKind>& sourceKind)
{
    const QFileInfo info(path);
    // A name passed in replaces only the name the original will carry. The declared type below
    // still comes from the extension in the path.
    const QString name = fileName.value_or(info.fileName());
    if (info.isDir())
        return fail(Kind::unsupported);
    if (!info.exists())
        return ReceiptLoadError::missingFile(name);
    // A quick refusal by the size the file system states. A pipe need not state a useful one, so
    // the read below enforces the same limit on the bytes that really arrive.
    if (info.size() > maximumFileSize)
        return fail(Kind::tooLarge);
    // Files handed over from outside may be pipes or FIFOs that stall or never end: read within a
    // size and a time, and to their end rather than to their first piece.
    BoundedRead::Result read = BoundedRead::readPath(path, maximumFileSize, pathReadMilliseconds);
    if (const BoundedRead::Failure* failure = std::get_if<BoundedRead::Failure>(&read)) {
        switch (*failure) {
        case BoundedRead::Failure::tooLarge:
            return fail(Kind::tooLarge);
        case BoundedRead::Failure::tooSlow:
            return ReceiptLoadError::tooSlowToRead(pathReadMilliseconds);
        case BoundedRead::Failure::unreadable:
        case BoundedRead::Failure::stopped:
            break;
        }
        // The file existed a moment ago but may have vanished during the read; looking again tells
        // a missing file from an unreadable one.
        return QFileInfo::exists(path) ? fail(Kind::unreadable) : ReceiptLoadError::missingFile(name);
    }
    const QByteArray data = std::move(std::get<QByteArray>(read));
    return makePendingOriginal(data, name, typeOfName(info.fileName()), sourceKind, reading);
}

LoadResult load(const QStringList& paths, const Reading& reading, const std::optional<ExpenseSourceKind>& sourceKind,
    const std::function<void()>& progress)
{
    LoadResult result;
    for (const QString& path : paths) {
        // A file that fails does not stop the ones after it. With three paths of which the second
        // fails, the result has two files and one failure, and `progress` is called three times.
        Loaded loaded = load(path, reading, std::nullopt, sourceKind);
        if (loaded.ok())
            result.files.append(std::move(loaded).value());
        else
            result.failures.append(ReceiptLoadFailure::make(QFileInfo(path).fileName(), loaded.error()));
        if (progress)
            progress();
    }
    return result;
}

std::optional<QString> preferredReceiptType(const QMimeData& data)
{
    // The first offered format that the table knows as a receipt type wins, so the order in which
    // the source lists its formats decides.
    for (const QString& format : data.formats()) {
        const std::optional<FileType> type = FileTypes::fromMIMEType(format);
        if (type && isReceiptType(type->identifier))
            return type->identifier;
    }
    return std::nullopt;
}

QStringList localFiles(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        // Links to the web are left out; only paths on this machine can be loaded as files.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

LoadResult load(const QMimeData& data, const Reading& reading, const std::optional<ExpenseSourceKind>& sourceKind)
{
    // Local files take precedence: if there is at least one, the data carried alongside is not
    // looked at.
    const QStringList paths = localFiles(data.urls());
    if (!paths.isEmpty())
        return load(paths, reading, sourceKind);
    LoadResult result;
    const std::optional<QString> type = preferredReceiptType(data);
    const QByteArray bytes = type ? data.data(FileTypes::find(*type)->mimeType) : QByteArray();
    // Having no receipt type on offer and getting no bytes for the type both end in this one
    // failure, under the default name because there is no file name to show.
    if (bytes.isEmpty()) {
        result.failures.append(ReceiptLoadFailure::make(defaultName(), fail(Kind::unreadable)));
        return result;
    }
    Loaded loaded = makePendingOriginal(bytes, defaultName(), type, sourceKind, reading);
    if (loaded.ok())
        result.files.append(std::move(loaded).value());
    else
        result.failures.append(ReceiptLoadFailure::make(defaultName(), loaded.error()));
    return result;
}

QString providedFileName(const QString& ownName, const std::optional<QString>& suggestedName)
{
    if (!suggestedName || suggestedName->isEmpty())
        return ownName;
    const QString suffix = QFileInfo(ownName).suffix();
    // The suffix and its dot are cut off: "tmpA1.pdf" has 9 characters, and 9 - 3 - 1 leaves the 5
    // of "tmpA1".
    const QString stem = suffix.isEmpty() ? ownName : ownName.left(ownName.size() - suffix.size() - 1);
    // `QUuid` also parses the form in braces, which has 38 characters; requiring 36 accepts only
    // the plain form of 32 digits and 4 hyphens.
    const bool madeUp = !QUuid::fromString(stem).isNull() && stem.size() == 36;
    // Names that look like those of temporary files give way to the suggested name, which is
    // returned unchanged, even without an extension. The test for "tmp" ignores letter case.
    if (madeUp || stem.startsWith(QLatin1Char('.')) || stem.toLower().startsWith(QLatin1String("tmp")))
        return *suggestedName;
    return ownName;
}

Loaded makePendingOriginal(const QByteArray& data, const QString& fileName, const std::optional<QString>& declaredType,
    const std::optional<ExpenseSourceKind>& sourceKind, const Reading& reading)
{
    if (data.isEmpty())
        return fail(Kind::empty);
    // Repeated here because dropped or pasted bytes arrive without the size checks that `load`
    // makes for a path.
    if (data.size() > maximumFileSize)
        return fail(Kind::tooLarge);
    // From here on the resolved type counts and the declared one is no longer used. The content
    // has to pass validation before anything is parsed or recognised.
    const std::optional<QString> type = resolveContentType(data, declaredType);
    if (!type)
        return fail(Kind::unsupported);
    if (const std::optional<ReceiptLoadError> invalid = validateContent(data, *type))
        return *invalid;
    const QString name = normalizedFileName(fileName, *type);
    const bool isPDF = FileTypes::conforms(*type, FileTypes::pdf);
    const bool isXML = FileTypes::conforms(*type, FileTypes::xml);

    std::optional<EInvoiceExpenseDraft> eInvoice;
    bool hasUnreadableEInvoiceData = false;
    QString unreadableEInvoiceReason;
    Result<std::optional<EInvoiceExpenseDraft>, ReceiptLoadError> read = readEInvoice(data, name, *type);
    // Success covers two cases: a draft, or no draft because the file holds no e-invoice. Failure
    // means that e-invoice data was there or expected but could not be used.
    if (read.ok()) {
        eInvoice = std::move(read).value();
    } else if (isPDF) {
        // A PDF can still be kept as an ordinary receipt, so it is loaded with a flag and the
        // reason. An XML file has nothing else to offer, so its error refuses the file.
        hasUnreadableEInvoiceData = true;
        unreadableEInvoiceReason = read.error().message();
    } else {
        return read.error();
    }

    // A draft that was read outranks the source the caller states: a PDF passed in with a source
    // of its own still becomes `eInvoicePDF` when it holds an e-invoice. Without a draft the
    // caller's source counts, and without that the content type decides.
    ExpenseSourceKind kind = ExpenseSourceKind::image;
    if (eInvoice)
        kind = isXML ? ExpenseSourceKind::eInvoiceXML : ExpenseSourceKind::eInvoicePDF;
    else if (!sourceKind)
        kind = isXML ? ExpenseSourceKind::eInvoiceXML : isPDF ? ExpenseSourceKind::pdf : ExpenseSourceKind::image;
    else
        kind = *sourceKind;

    // The digest the stored original carries, taken once: a photo runs to megabytes.
    QString digest = ExpenseDocument::sha256Hex(data);
    std::optional<ReceiptRecognitionDraft> recognition;
    const bool isImage = FileTypes::conforms(*type, FileTypes::image);
    // A draft from structured data makes recognition needless. A PDF whose e-invoice data was
    // unreadable has no draft and is therefore recognised like any other; XML never is.
    if (!eInvoice && reading.recognizes && (isPDF || isImage)) {
        // Read once: the draft goes with the pending original to the batch, the review and the editor.
        recognition = ReceiptRecognition::recognize(data, reading.identity, reading.extraction);
    }

    // The temporary file is the last step, so a file that fails never leaves one behind; when it cannot
    // be written the bytes stay in memory.
    Result<std::shared_ptr<const ReceiptTempFile>> stored
        = ReceiptTempFile::write(data, FileTypes::preferredExtension(*type));
    // Only the chosen branch is evaluated, so `digest` is moved once although both branches name
    // it. A failed write is not reported to the caller.
    PendingOriginal original = stored.ok()
        ? PendingOriginal::inTemporaryFile(stored.value(), data, name, *type, kind, std::move(digest))
        : PendingOriginal::inMemory(data, name, *type, kind, std::move(digest));
    original.eInvoice = std::move(eInvoice);
    original.hasUnreadableEInvoiceData = hasUnreadableEInvoiceData;
    original.unreadableEInvoiceReason = std::move(unreadableEInvoiceReason);
    original.recognition = std::move(recognition);
    return original;
}

std::optional<QString> resolveContentType(const QByteArray& data, const std::optional<QString>& declaredType)
{
    // Only a concrete image type can influence the result; a declared PDF or XML type is never
    // taken on its word.
    const bool declaresImage = declaredType && FileTypes::isConcreteImage(*declaredType);
    if (const std::optional<QString> sniffed = FileContentSniffer::sniffContentType(data)) {
        // For anything but images the signature outranks the name: a file called "scan.jpg" that
        // begins with "%PDF-" is loaded as a PDF.
        if (!FileTypes::conforms(*sniffed, FileTypes::image))
            return sniffed;
        // Among images a declared concrete type is kept even if the signature names another; a
        // merely generic or missing declaration gives way to the signature.
        return declaresImage ? declaredType : sniffed;
    }
    // Covers image formats without a signature hit: the declaration counts only if a decoder can
    // really read the bytes. Text named "x.pdf" gets no type here and is refused as unsupported.
    if (declaresImage && FileContentSniffer::isDecodableImage(data))
        return declaredType;
    return std::nullopt;
}

std::optional<ReceiptLoadError> validateContent(const QByteArray& data, const QString& contentType)
{
    if (FileTypes::conforms(contentType, FileTypes::pdf)) {
        // What qpdf cannot open is refused at once, without starting the opener helper; a file locked
        // with a password qpdf cannot open either, and poppler says which.
        if (PDFEmbeddedFileReader::openingFailure(data) == PDFEmbeddedFileReader::Failure::damaged)
            return fail(Kind::damaged);
        // Poppler's repair of some files that qpdf opens still takes seconds: the helper opens the file
        // first, within its limits.
        switch (PDFOpeningCheck::check(data)) {
        case PDFOpeningCheck::Verdict::opens:
            return std::nullopt;
        case PDFOpeningCheck::Verdict::locked:
            return fail(Kind::passwordProtected);
        case PDFOpeningCheck::Verdict::tooSlow:
            return fail(Kind::tooSlowToOpen);
        case PDFOpeningCheck::Verdict::tooMuchMemory:
            return fail(Kind::tooLargeToOpen);
        case PDFOpeningCheck::Verdict::notChecked:
            return fail(Kind::notCheckable);
        // Both verdicts leave the switch and are reported as damaged, since a PDF without pages
        // shows nothing to keep as a receipt.
        case PDFOpeningCheck::Verdict::damaged:
        case PDFOpeningCheck::Verdict::noPages:
            break;
        }
        return fail(Kind::damaged);
    }
    // The checks run from cheap to costly: stated size, end of the data, then decoding. The
    // product is taken in 64 bits because 50,000 × 50,000 is 2,500,000,000, beyond a 32-bit int. A
    // picture whose size cannot be read from the header goes on to the later checks.
    if (FileTypes::conforms(contentType, FileTypes::image)) {
        // The size a picture states is read from its header, before any pixel is decoded.
        if (const std::optional<QSize> stated = Murello::ImageLoader::statedSize(data);
            stated && stated->width() > 0 && stated->height() > 0
            && qint64(stated->width()) * stated->height() > Murello::ImageLoader::maximumPixels)
            return ReceiptLoadError::tooManyPixels(stated->width(), stated->height());
        // Tested before decoding, so that a picture cut short is reported as truncated instead of
        // damaged or, if a decoder puts up with the gap, accepted.
        if (FileContentSniffer::isTruncatedImage(data))
            return fail(Kind::truncated);
        if (FileContentSniffer::isDecodableImage(data))
            return std::nullopt;
        return fail(Kind::damaged);
    }
    // No syntax is checked here; for XML `readEInvoice` does the parsing, and its error refuses
    // the file.
    if (FileTypes::conforms(contentType, FileTypes::xml))
        return std::nullopt;
    return fail(Kind::unsupported);
}

QString normalizedFileName(const QString& name, const QString& contentType)
{
    QString cleaned = name;
    // Slashes and colons would act as separators in paths, so "Mai 3/4" becomes "Mai 3-4".
    cleaned.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    cleaned = cleaned.trimmed();
    // A name such as ".pdf" would be all extension and hidden on Unix systems; the default name is
    // put in front of it, and the dot then separates the two.
    if (cleaned.isEmpty() || cleaned.startsWith(QLatin1Char('.')))
        cleaned.prepend(defaultName());
    const QString extension = FileTypes::preferredExtension(contentType);
    if (extension.isEmpty())
        return cleaned;
    const QString current = QFileInfo(cleaned).suffix();
    if (current.isEmpty())
        return cleaned + QLatin1Char('.') + extension;
    const std::optional<QString> currentType = FileTypes::typeForExtension(current);
    // An unknown extension is taken as part of the name: for a PDF, "Rechnung 12.2024" becomes
    // "Rechnung 12.2024.pdf" and keeps its year.
    if (!currentType || FileTypes::isDynamic(*currentType))
        return cleaned + QLatin1Char('.') + extension;
    // Tested in both directions, so a more general or more specific extension stays: "foto.heif"
    // with HEIC content keeps its name, and so does "beleg.txt" with XML content.
    if (FileTypes::conforms(*currentType, contentType) || FileTypes::conforms(contentType, *currentType))
        return cleaned;
    // A known but contradicting extension is replaced. For a PDF named "scan.png", 8 - 3
    // characters leave "scan." with its dot, and "pdf" is appended.
    return cleaned.left(cleaned.size() - current.size()) + extension;
}

Result<std::optional<EInvoiceExpenseDraft>, ReceiptLoadError> readEInvoice(
    const QByteArray& data, const QString& fileName, const QString& contentType)
{
    using Drafted = std::optional<EInvoiceExpenseDraft>;
    // An image holds no e-invoice to parse, which is a success without a draft and not an error.
    if (!FileTypes::conforms(contentType, FileTypes::xml) && !FileTypes::conforms(contentType, FileTypes::pdf))
        return Drafted();
    EInvoiceParser::Result parsed = EInvoiceParser::parse(data, fileName);
    if (const EInvoiceParseError* error = std::get_if<EInvoiceParseError>(&parsed)) {
        // The reader's own text goes with the failure: the user learns the line, the limit or the format.
        switch (error->kind) {
        case EInvoiceParseError::Kind::unknownRoot:
        case EInvoiceParseError::Kind::foreignNamespace:
            return ReceiptLoadError::withReason(Kind::notAnEInvoice, error->errorDescription());
        // None of these is an error: the PDF simply brings no e-invoice and is loaded as an
        // ordinary receipt.
        case EInvoiceParseError::Kind::noXMLInPDF:
        case EInvoiceParseError::Kind::encryptedPDF:
        case EInvoiceParseError::Kind::damagedPDF:
            return Drafted();
        // What these errors lead to is decided by `makePendingOriginal`: a PDF is kept with the
        // reason noted, an XML file is refused.
        case EInvoiceParseError::Kind::unreadableFile:
        case EInvoiceParseError::Kind::xmlSyntax:
        case EInvoiceParseError::Kind::embeddedFileTooLarge:
        case EInvoiceParseError::Kind::tooManyLines:
            return ReceiptLoadError::withReason(Kind::invalidXML, error->errorDescription());
        }
        // The switch has no default, so compilers can warn about a kind it does not list; such a
        // kind would be reported here as invalid XML.
        return ReceiptLoadError::withReason(Kind::invalidXML, error->errorDescription());
    }
    const EInvoiceReading reading = EInvoiceReading::make(std::get<EInvoiceDocument>(std::move(parsed)));
    return Drafted(EInvoiceExpenseDraft::make(reading));
}

QString timestampedFileName(const QString& prefix, const QDateTime& date, const QString& contentType)
{
    // The time is written with dots because `normalizedFileName` would turn colons into hyphens.
    // In "Scan 2024-07-05 14.03.09" the seconds look like an extension; as no type is known for
    // "09", the real extension is appended after them.
    const QString stamp = date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    return normalizedFileName(prefix + QLatin1Char(' ') + stamp, contentType);
}

void clearTemporaryFolder()
{
    ReceiptTempFile::clearFolder();
}

} // namespace ReceiptFileLoader
