// PDF inputs for the injector and embedder tests: files assembled object by object with a correct
// cross-reference table, a small invoice page drawn with cairo, and read-back through qpdf and
// poppler's command-line tools.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace HybridPDF {

// A classic PDF of the given objects ("<number> 0 obj" is added; objects are numbered 1..n in the
// order given), with a trailer of the given entries (without /Size, which is n + 1 unless `size`
// says otherwise) and an xref table at the right offsets.
QByteArray assemble(const QList<QByteArray>& objects, const QByteArray& trailerEntries = "/Root 1 0 R",
    std::optional<int> size = std::nullopt);
// The smallest sound document: catalog, pages, one empty page.
QByteArray minimalDocument(const QByteArray& extraCatalogEntries = {}, const QList<QByteArray>& extraObjects = {});

// One A4 page with a heading, a line of text and an interpolated raster image, as cairo writes it.
QByteArray cairoInvoicePage(const QString& heading);

// zlib data (header, deflate, checksum) as a FlateDecode stream holds it.
QByteArray deflated(const QByteArray& data);

// The exit code and the combined output of a program.
struct ToolRun
{
    int exitCode = -1;
    QString output;
};
ToolRun run(const QString& program, const QStringList& arguments);
// Where the tests keep the hybrid files for other tools: build/tests/einvoice/hybrid (with the
// locale appended when the program runs under another one, so two runs never share files). Only
// hybrid PDFs of the realistic invoices as the application exports them go there.
QString hybridDirectory();
// Where the embedder tests keep their hybrids of hand-drawn pages and of the EN 16931 examples:
// build/tests/einvoice/embedder, likewise per locale.
QString embedderDirectory();
// Writes the bytes to a file in a temporary place and returns its path (kept for the test's life).
QString writeTemporary(const QByteArray& bytes, const QString& name);

} // namespace HybridPDF
