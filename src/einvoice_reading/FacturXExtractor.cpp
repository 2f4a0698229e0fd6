// The embedded files of a received PDF and the choice of the one that holds the e-invoice.
#include "einvoice_reading/FacturXExtractor.h"

#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <algorithm>

namespace {

// Accepts the same roots that EInvoiceParser::mapTree() hands to a mapping. The two have to change
// together: a root accepted only here would be chosen from the PDF and then refused as a foreign
// format.
bool isEInvoiceRoot(const XMLTreeNode& root)
{
    return root.name() == u"CrossIndustryInvoice" || root.name() == u"CrossIndustryDocument"
        || UBLMapper::isUBLRoot(root);
}

} // namespace

const QStringList& FacturXExtractor::preferredNames()
{
    // The order is the rank chooseEInvoiceFile() tries the names in. The list is built once and
    // lives on, so the returned reference stays valid.
    static const QStringList names { QStringLiteral("factur-x.xml"), QStringLiteral("zugferd-invoice.xml"),
        QStringLiteral("ZUGFeRD-invoice.xml"), QStringLiteral("xrechnung.xml"), QStringLiteral("order-x.xml") };
    return names;
}

bool FacturXExtractor::isPDF(const QByteArray& bytes)
{
    // first() needs a length within the view, hence the minimum for inputs shorter than 1024
    // bytes. The marker must lie wholly inside that window, and empty input is no PDF.
    return QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 1024)).indexOf("%PDF-") >= 0;
}

FacturXExtractor::Listing FacturXExtractor::embeddedFiles(const QByteArray& pdf)
{
    return embeddedFiles(pdf, Limits {});
}

// Keeps only the files of read(); a caller that must tell an oversized e-invoice from a missing
// one needs read() itself.
FacturXExtractor::Listing FacturXExtractor::embeddedFiles(const QByteArray& pdf, const Limits& limits)
{
    Reading reading = read(pdf, limits);
    if (auto* error = std::get_if<EInvoiceParseError>(&reading))
        return *error;
    return std::move(std::get<Contents>(reading).files);
}

FacturXExtractor::Reading FacturXExtractor::read(const QByteArray& pdf, const Limits& limits)
{
    PDFEmbeddedFileReader::Result read = PDFEmbeddedFileReader::read(pdf, limits);
    if (const auto* failure = std::get_if<PDFEmbeddedFileReader::Failure>(&read)) {
        // Any failure but encryption becomes damagedPDF, the one kind after which
        // EInvoiceParser::parse() tries the bytes as XML.
        return *failure == PDFEmbeddedFileReader::Failure::encrypted ? EInvoiceParseError::encryptedPDF()
                                                                     : EInvoiceParseError::damagedPDF();
    }
    PDFEmbeddedFileReader::Listing& listing = std::get<PDFEmbeddedFileReader::Listing>(read);
    Contents contents;
    contents.oversized = std::move(listing.oversized);
    for (PDFEmbeddedFileReader::File& file : listing.files) {
        EmbeddedFile record;
        record.name = std::move(file.name);
        record.data = std::move(file.data);
        record.mimeType = std::move(file.mimeType);
        record.description = std::move(file.description);
        contents.files.append(std::move(record));
    }
    return contents;
}

// Judges by name alone and returns the first match in the order of the list, not by the rank of
// the preferred names. EInvoiceParser::parse() asks only after no readable file could be chosen.
std::optional<PDFEmbeddedFileReader::Oversized> FacturXExtractor::oversizedCandidate(
    const QList<PDFEmbeddedFileReader::Oversized>& oversized)
{
    for (const PDFEmbeddedFileReader::Oversized& file : oversized) {
        const bool preferred = std::any_of(preferredNames().cbegin(), preferredNames().cend(),
            [&file](const QString& name) { return file.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (preferred || file.name.toLower().endsWith(u".xml"))
            return file;
    }
    return std::nullopt;
}

// A PDF that can't be read and one without embedded files both give an empty list; embeddedFiles()
// tells them apart.
QList<FacturXExtractor::EmbeddedFile> FacturXExtractor::embeddedFilesOrEmpty(const QByteArray& pdf)
{
    Listing listing = embeddedFiles(pdf);
    if (auto* files = std::get_if<QList<EmbeddedFile>>(&listing))
        return std::move(*files);
    return {};
}

std::optional<FacturXExtractor::EmbeddedFile> FacturXExtractor::eInvoiceFile(const QList<EmbeddedFile>& files)
{
    std::optional<Choice> choice = chooseEInvoiceFile(files);
    if (!choice)
        return std::nullopt;
    return std::move(choice->file);
}

// Tries the preferred names by rank, then other files that look like XML by name or MIME type, and
// takes the first with an e-invoice root. With a broken "factur-x.xml" beside a UBL invoice
// "rechnung.xml", the second is chosen.
std::optional<FacturXExtractor::Choice> FacturXExtractor::chooseEInvoiceFile(const QList<EmbeddedFile>& files)
{
    // The pointers refer to elements of the caller's list, which must stay unchanged until the
    // choice is made.
    QList<const EmbeddedFile*> preferred;
    for (const QString& name : preferredNames()) {
        for (const EmbeddedFile& file : files) {
            // The names are compared without case, so one file can match two entries of the list;
            // contains() keeps it from being added twice.
            if (file.name.compare(name, Qt::CaseInsensitive) == 0 && !preferred.contains(&file))
                preferred.append(&file);
        }
    }
    QList<const EmbeddedFile*> candidates = preferred;
    for (const EmbeddedFile& file : files) {
        if (preferred.contains(&file))
            continue;
        if (file.name.toLower().endsWith(u".xml") || (file.mimeType && file.mimeType->toLower().contains(u"xml")))
            candidates.append(&file);
    }
    // The first preferred file comes first among the candidates; its tree is kept for the fallback.
    std::optional<XMLTree::Result> firstPreferredTree;
    for (const EmbeddedFile* candidate : std::as_const(candidates)) {
        XMLTree::Result tree = XMLTree::parse(candidate->data);
        if (const auto* root = std::get_if<std::unique_ptr<XMLTreeNode>>(&tree)) {
            // The tree goes along with the file, so that the caller maps it without parsing the
            // XML again.
            if (isEInvoiceRoot(**root))
                return Choice { *candidate, std::move(tree) };
        }
        if (!preferred.isEmpty() && candidate == preferred.first())
            firstPreferredTree = std::move(tree);
    }
    // No candidate had an e-invoice root: the first preferred file is returned all the same, even
    // if its tree is an error, so the user hears what is wrong with it instead of that there is
    // none. The optional is filled here, since that file was the loop's first candidate.
    if (!preferred.isEmpty())
        return Choice { *preferred.first(), std::move(*firstPreferredTree) };
    return std::nullopt;
}

std::optional<QString> FacturXExtractor::pdfText(const QByteArray& raw)
{
    return PDFEmbeddedFileReader::pdfText(raw);
}
