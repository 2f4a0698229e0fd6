// The embedded files of a received PDF and the choice of the one that holds the e-invoice.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/EInvoiceParseError.h"
#include "einvoice_reading/PDFEmbeddedFileReader.h"
#include "einvoice_reading/XMLTree.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Reads only the catalog's "EmbeddedFiles" name tree and its "AF" array, never pages or annotations.
// The PDF is hostile input: every walk is bounded and decoded data has a size limit.
class FacturXExtractor
{
public:
    using EmbeddedFile = EInvoiceDocument::EmbeddedFile;
    using Listing = std::variant<QList<EmbeddedFile>, EInvoiceParseError>;
    // The files that could be read, and those that passed a size limit and were not.
    struct Contents
    {
        QList<EmbeddedFile> files;
        QList<PDFEmbeddedFileReader::Oversized> oversized;
    };
    using Reading = std::variant<Contents, EInvoiceParseError>;

    // Limits of size and depth, since a few bytes of deflated stream can expand to gigabytes.
    using Limits = PDFEmbeddedFileReader::Limits;

    // The names e-invoices are embedded under, most wanted first.
    static const QStringList& preferredNames();

    // "%PDF-" wholly within the first 1024 bytes.
    static bool isPDF(const QByteArray& bytes);
    // Fails with encryptedPDF or damagedPDF; below the catalog every broken entry is skipped.
    static Reading read(const QByteArray& pdf, const Limits& limits = {});
    // As read(), without the files over a limit.
    static Listing embeddedFiles(const QByteArray& pdf);
    static Listing embeddedFiles(const QByteArray& pdf, const Limits& limits);
    // The same without the failure: an empty list.
    static QList<EmbeddedFile> embeddedFilesOrEmpty(const QByteArray& pdf);
    // The first preferred or other XML candidate with a CII or UBL root, else the first preferred one.
    static std::optional<EmbeddedFile> eInvoiceFile(const QList<EmbeddedFile>& files);
    // As eInvoiceFile(), with the tree (or the tree's error) already built of its bytes, so that the
    // chosen file is not read twice.
    struct Choice
    {
        EmbeddedFile file;
        XMLTree::Result tree;
    };
    static std::optional<Choice> chooseEInvoiceFile(const QList<EmbeddedFile>& files);
    // The first file over a limit that would have been a candidate: a preferred name or an XML name.
    static std::optional<PDFEmbeddedFileReader::Oversized> oversizedCandidate(
        const QList<PDFEmbeddedFileReader::Oversized>& oversized);

    // A PDF string's bytes as text: UTF-16BE after FE FF (absent when invalid), UTF-8 after EF BB BF,
    // otherwise PDFDocEncoding.
    static std::optional<QString> pdfText(const QByteArray& raw);
};
