// The file-type table: lookups by identifier, MIME type and extension, and conformance.
#include "receipts/FileTypes.h"

#include <gtest/gtest.h>

// Goes round in a circle: the identifier finds the type, and the type's own MIME type and
// extension must lead back to the same identifier. Two types sharing a MIME type or an extension
// would break the circle for one of them.
TEST(FileTypes, EveryConcreteTypeIsFoundByItsMIMETypeAndExtension)
{
    const QStringList expected = { "com.adobe.pdf", "public.jpeg", "public.png", "public.heic", "public.heif",
        "public.tiff", "com.compuserve.gif", "org.webmproject.webp", "com.microsoft.bmp", "public.avif", "public.xml",
        "public.comma-separated-values-text", "org.openxmlformats.spreadsheetml.sheet",
        "org.oasis-open.opendocument.spreadsheet" };
    for (const QString& identifier : expected) {
        const std::optional<FileType> type = FileTypes::find(identifier);
        // Stops the test here, since the following lines dereference the result.
        ASSERT_TRUE(type) << qPrintable(identifier);
        EXPECT_FALSE(type->mimeType.isEmpty()) << qPrintable(identifier);
        ASSERT_FALSE(type->preferredExtension.isEmpty()) << qPrintable(identifier);
        // The lookup has to ignore case and drop parameters: "APPLICATION/PDF; charset=x" still
        // means com.adobe.pdf.
        EXPECT_EQ(
            FileTypes::fromMIMEType(type->mimeType.toUpper() + QStringLiteral("; charset=x"))->identifier, identifier);
        // A leading dot and capitals are accepted too, as in ".PDF".
        EXPECT_EQ(
            FileTypes::fromExtension(QLatin1Char('.') + type->preferredExtension.toUpper())->identifier, identifier);
    }
    // Every type the table names as a parent is in the table itself.
    for (const FileType& type : FileTypes::all())
        for (const QString& parent : type.conformsTo)
            EXPECT_TRUE(FileTypes::find(parent)) << qPrintable(type.identifier) << " → " << qPrintable(parent);
}

TEST(FileTypes, LookupsOfOtherNames)
{
    EXPECT_EQ(FileTypes::fromFileName(QStringLiteral("Beleg.JPG"))->identifier, FileTypes::jpeg);
    // An XML file may arrive under more than one MIME type, and this one must lead to the same
    // entry.
    EXPECT_EQ(FileTypes::fromMIMEType(QStringLiteral("text/xml"))->identifier, FileTypes::xml);
    // Without a dot there is no extension to look up, so the result is empty and not some general
    // type.
    EXPECT_FALSE(FileTypes::fromFileName(QStringLiteral("Beleg")));
    EXPECT_FALSE(FileTypes::fromExtension(QStringLiteral("exe")));
    EXPECT_FALSE(FileTypes::fromMIMEType(QString()));
    EXPECT_FALSE(FileTypes::find(QStringLiteral("PUBLIC.JPEG"))) << "identifiers compare exactly";
}

TEST(FileTypes, Conformance)
{
    struct Case
    {
        QString type;
        QString parent;
        bool conforms;
    };
    // Conformance runs upwards only: HEIC conforms to HEIF, but HEIF does not conform to HEIC. A
    // known type conforms to itself, as PDF does, while an identifier missing from the table
    // conforms to nothing, not even to its equal.
    const QList<Case> cases = {
        { FileTypes::heic, FileTypes::image, true },
        { FileTypes::heic, FileTypes::heif, true },
        { FileTypes::heif, FileTypes::heic, false },
        { FileTypes::xml, FileTypes::text, true },
        { FileTypes::xml, FileTypes::data, true },
        { FileTypes::pdf, FileTypes::pdf, true },
        { FileTypes::pdf, FileTypes::image, false },
        { FileTypes::jpeg, FileTypes::xml, false },
        { QStringLiteral("public.comma-separated-values-text"), FileTypes::xml, false },
        { QStringLiteral("com.example.unknown"), QStringLiteral("com.example.unknown"), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTypes::conforms(c.type, c.parent), c.conforms)
            << qPrintable(c.type) << " " << qPrintable(c.parent);
}
