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
// Whether the type is the parent or conforms to it through the table; an unknown type conforms to
// nothing, not even to itself.
bool conforms(const QString& identifier, const QString& parentIdentifier);

} // namespace FileTypes
