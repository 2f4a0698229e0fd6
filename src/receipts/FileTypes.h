// The one table of file types the system knows for received files and originals: the uniform type
// identifier, the MIME type, the preferred file-name extension and the types each conforms to.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct FileType
{
    // A uniform type identifier ("com.adobe.pdf", "public.jpeg").
    QString identifier;
    // Empty for the abstract types (generic data, image, text).
    QString mimeType;
    // Without dot; empty when the type has none.
    QString preferredExtension;
    // Further extensions that name the type (lower case, without dot).
    QStringList otherExtensions;
    // The types this one conforms to directly; conformance follows them transitively.
    QStringList conformsTo;

    bool operator==(const FileType&) const = default;
};

namespace FileTypes {

// The identifiers the code names; every one of them is in the table.
inline const QString data = QStringLiteral("public.data");
inline const QString content = QStringLiteral("public.content");
inline const QString text = QStringLiteral("public.text");
inline const QString image = QStringLiteral("public.image");
inline const QString pdf = QStringLiteral("com.adobe.pdf");
inline const QString xml = QStringLiteral("public.xml");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString png = QStringLiteral("public.png");
inline const QString heic = QStringLiteral("public.heic");
inline const QString heif = QStringLiteral("public.heif");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString gif = QStringLiteral("com.compuserve.gif");
inline const QString webp = QStringLiteral("org.webmproject.webp");
inline const QString bmp = QStringLiteral("com.microsoft.bmp");
inline const QString avif = QStringLiteral("public.avif");
inline const QString csv = QStringLiteral("public.comma-separated-values-text");
inline const QString xlsx = QStringLiteral("org.openxmlformats.spreadsheetml.sheet");
inline const QString ods = QStringLiteral("org.oasis-open.opendocument.spreadsheet");
inline const QString spreadsheet = QStringLiteral("public.spreadsheet");
// A reference to a file, as a drop or a paste hands it over.
inline const QString fileURL = QStringLiteral("public.file-url");
// Made up for an extension nobody knows ("dyn.ext.2024"); conforms to generic data only.
inline const QString dynamicPrefix = QStringLiteral("dyn.ext.");
// A type the system's MIME database names but the table does not ("mime.application/msword"); known,
// not dynamic, and conforming to generic data only.
inline const QString mimePrefix = QStringLiteral("mime.");

// Every known type, abstract ones first.
const QList<FileType>& all();
// The type of an identifier, compared exactly; none for one the table does not know.
std::optional<FileType> find(const QString& identifier);
// By MIME type, letter case and parameters ignored ("application/pdf; name=x").
std::optional<FileType> fromMIMEType(const QString& mimeType);
// By file-name extension, letter case ignored, with or without the dot.
std::optional<FileType> fromExtension(const QString& extension);
// By the extension of a file name ("Beleg.PDF").
std::optional<FileType> fromFileName(const QString& fileName);
// The type an extension names: the table's own; else, through the system's MIME database, the
// table's type of that MIME type or a type named by the MIME type; else a dynamic type ("unknown
// extension"). None for an empty extension.
std::optional<QString> typeForExtension(const QString& extension);
// Whether the identifier is a dynamic type made up for an unknown extension.
bool isDynamic(const QString& identifier);
// The preferred extension of a known type; empty for abstract, dynamic and unknown types.
QString preferredExtension(const QString& identifier);
// Concrete image types: they conform to image and are not the abstract image type itself.
bool isConcreteImage(const QString& identifier);
// Whether the type is the parent or conforms to it through the table; a dynamic type conforms to
// itself and to generic data, and so does a type named by a MIME type; any other unknown type conforms to nothing, not even to itself.
bool conforms(const QString& identifier, const QString& parentIdentifier);

} // namespace FileTypes
