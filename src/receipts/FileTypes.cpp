// The file-type table.
#include "receipts/FileTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace FileTypes {

// The list is built on the first call and the same object is returned ever after; initialising a
// function-local static is thread-safe in C++. Row order matters to the lookups by MIME type and
// by extension, because they return the first row that matches.
const QList<FileType>& all()
{
    // Each row gives identifier, MIME type, preferred extension, further extensions and direct
    // parents, in that order. Every parent needs a row of its own: `conforms` looks up each step
    // with `find`, and a parent without a row would end the walk with false, even when it is the
    // very type asked for.
    static const QList<FileType> table = {
        { data, {}, {}, {}, {} },
        { content, {}, {}, {}, {} },
        { text, QStringLiteral("text/plain"), QStringLiteral("txt"), { QStringLiteral("text") }, { data, content } },
        { image, {}, {}, {}, { data, content } },
        { QStringLiteral("public.url"), {}, {}, {}, { data } },
        { fileURL, {}, {}, {}, { QStringLiteral("public.url") } },
        { QStringLiteral("public.composite-content"), {}, {}, {}, { content } },
        { QStringLiteral("public.spreadsheet"), {}, {}, {}, { content } },
        { pdf, QStringLiteral("application/pdf"), QStringLiteral("pdf"), {},
            { data, QStringLiteral("public.composite-content") } },
        { xml, QStringLiteral("application/xml"), QStringLiteral("xml"), {}, { text } },
        { jpeg, QStringLiteral("image/jpeg"), QStringLiteral("jpeg"), { QStringLiteral("jpg"), QStringLiteral("jpe") },
            { image } },
        { png, QStringLiteral("image/png"), QStringLiteral("png"), {}, { image } },
        { heif, QStringLiteral("image/heif"), QStringLiteral("heif"), { QStringLiteral("hif") }, { image } },
        { heic, QStringLiteral("image/heic"), QStringLiteral("heic"), {}, { heif } },
        { QStringLiteral("public.tiff"), QStringLiteral("image/tiff"), QStringLiteral("tiff"),
            { QStringLiteral("tif") }, { image } },
        { QStringLiteral("com.compuserve.gif"), QStringLiteral("image/gif"), QStringLiteral("gif"), {}, { image } },
        { QStringLiteral("org.webmproject.webp"), QStringLiteral("image/webp"), QStringLiteral("webp"), {}, { image } },
        { QStringLiteral("com.microsoft.bmp"), QStringLiteral("image/bmp"), QStringLiteral("bmp"), {}, { image } },
        { QStringLiteral("public.avif"), QStringLiteral("image/avif"), QStringLiteral("avif"), {}, { image } },
        { QStringLiteral("public.comma-separated-values-text"), QStringLiteral("text/csv"), QStringLiteral("csv"), {},
            { text } },
        { QStringLiteral("org.openxmlformats.spreadsheetml.sheet"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), QStringLiteral("xlsx"),
            {}, { data, QStringLiteral("public.spreadsheet") } },
        { QStringLiteral("org.oasis-open.opendocument.spreadsheet"),
            QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), QStringLiteral("ods"), {},
            { data, QStringLiteral("public.spreadsheet") } },
    };
    return table;
}

std::optional<FileType> find(const QString& identifier)
{
    // A plain scan that hands out a copy of the row, so callers hold nothing that points into the
    // table.
    for (const FileType& type : all())
        if (type.identifier == identifier)
            return type;
    return std::nullopt;
}

std::optional<FileType> fromMIMEType(const QString& mimeType)
{
    // "Application/PDF; name=x" is cut at the first semicolon, trimmed and lower-cased to
    // "application/pdf". The table's MIME types must therefore stay in lower case to be found.
    const QString bare = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // The abstract rows have an empty MIME type, so without this test an empty argument would
    // match the first of them, generic data.
    if (bare.isEmpty())
        return std::nullopt;
    // Older senders still write these for XML.
    if (bare == QLatin1String("text/xml"))
        return find(xml);
    for (const FileType& type : all())
        if (type.mimeType == bare)
            return type;
    return std::nullopt;
}

std::optional<FileType> fromExtension(const QString& extension)
{
    QString bare = extension.trimmed().toLower();
    // One leading dot is dropped: ".PDF" and "pdf" both look up "pdf".
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    // Rows without an extension store an empty string, which an empty argument would otherwise
    // match.
    if (bare.isEmpty())
        return std::nullopt;
    for (const FileType& type : all())
        if (type.preferredExtension == bare || type.otherExtensions.contains(bare))
            return type;
    return std::nullopt;
}

std::optional<FileType> fromFileName(const QString& fileName)
{
    // The suffix is what follows the last dot, so "Beleg.2024.PDF" is looked up as "PDF".
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? std::nullopt : fromExtension(suffix);
}

std::optional<QString> typeForExtension(const QString& extension)
{
    QString bare = extension.trimmed().toLower();
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    if (bare.isEmpty())
        return std::nullopt;
    // The table goes first, so "jpg" gives "public.jpeg" whatever the system's MIME database
    // holds.
    if (const std::optional<FileType> type = fromExtension(bare))
        return type->identifier;
    // The MIME database only maps the extension; what the type is and conforms to is the table's.
    const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + bare);
    // An extension may belong to several MIME types; the first one that has a row in the table
    // wins over an earlier one that has none.
    for (const QMimeType& mime : byName) {
        if (const std::optional<FileType> type = fromMIMEType(mime.name()))
            return type->identifier;
    }
    if (!byName.isEmpty())
        return mimePrefix + byName.first().name();
    // Neither source knows the extension, so it becomes the type's name: "2024" gives
    // "dyn.ext.2024". Any extension that is not empty thus gets some type, and callers that need a
    // known one must test `isDynamic`.
    return dynamicPrefix + bare;
}

bool isDynamic(const QString& identifier)
{
    return identifier.startsWith(dynamicPrefix);
}

QString preferredExtension(const QString& identifier)
{
    const std::optional<FileType> type = find(identifier);
    return type ? type->preferredExtension : QString();
}

bool isConcreteImage(const QString& identifier)
{
    return identifier != image && conforms(identifier, image);
}

bool conforms(const QString& identifier, const QString& parentIdentifier)
{
    // These made-up identifiers have no row, so they are settled before the lookup.
    // "mime.image/svg+xml" conforms to itself and to generic data but not to the image type,
    // whatever its name says.
    if (isDynamic(identifier) || identifier.startsWith(mimePrefix))
        return identifier == parentIdentifier || parentIdentifier == data;
    const std::optional<FileType> type = find(identifier);
    if (!type)
        return false;
    // This comes after the lookup, so an unknown identifier does not even conform to itself. For
    // "public.heic" against "public.image" the walk goes from heic to its parent heif, then to
    // heif's parent image, where this test succeeds.
    if (identifier == parentIdentifier)
        return true;
    // The table has no cycles, so the walk ends.
    for (const QString& direct : type->conformsTo)
        if (conforms(direct, parentIdentifier))
            return true;
    return false;
}

} // namespace FileTypes
