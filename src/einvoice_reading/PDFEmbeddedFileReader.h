// The embedded files of a PDF's catalog as qpdf reads them, before they become document records.
#pragma once

#include "einvoice_reading/EInvoiceLimits.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Kept apart from the document model so that qpdf's headers meet nothing but Qt here.
class PDFEmbeddedFileReader
{
public:
    struct Limits
    {
        // One embedded file, decoded: the e-invoice in it may be as large as a bare one, and a file
        // beside it as large as the file it would be on its own.
        qint64 maxFileBytes = EInvoiceLimits::maxFileBytes;
        // All embedded files of one PDF together, decoded: they are all held at once.
        qint64 maxTotalBytes = 96LL * 1024 * 1024;
        // Name-tree levels read: depths 0 to 31.
        int maxDepth = 32;
    };

    struct File
    {
        QString name;
        QByteArray data;
        std::optional<QString> mimeType;
        std::optional<QString> description;
    };

    // A file whose decoded bytes passed a limit: not read further, named with the limit it passed.
    struct Oversized
    {
        QString name;
        qint64 limitBytes = 0;
    };

    struct Listing
    {
        QList<File> files;
        QList<Oversized> oversized;
    };

    enum class Failure { damaged, encrypted };
    using Result = std::variant<Listing, Failure>;

    // The name tree "EmbeddedFiles", then the "AF" array; a file named in both is listed once.
    static Result read(const QByteArray& pdf, const Limits& limits);
    // Why qpdf cannot open the file, none when it opens (rebuilding a broken cross-reference table
    // where it must). qpdf does that in time linear in the file; poppler's rebuild takes time
    // quadratic in the size of some damaged files (minutes for half a megabyte), so a file qpdf
    // cannot open at all is refused before poppler sees it.
    static std::optional<Failure> openingFailure(const QByteArray& pdf);
    // A PDF string's bytes as text: UTF-16BE after FE FF (absent when invalid), UTF-8 after EF BB BF,
    // otherwise PDFDocEncoding.
    static std::optional<QString> pdfText(const QByteArray& raw);
};
