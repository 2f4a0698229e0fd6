// Telling PDF from XML, choosing the mapping by the root element and completing the source fields.
#include "einvoice_reading/EInvoiceParser.h"

#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/FacturXExtractor.h"
#include "einvoice_reading/Formatters.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <QFile>
#include <QFileInfo>

namespace {

EInvoiceParseError tooLarge()
{
    return EInvoiceParseError::unreadableFile(QStringLiteral("Die Datei ist größer als die erlaubten %1.")
                                                  .arg(Formatters::binaryByteCount(EInvoiceParser::maxFileBytes)));
}

// The file system's reason in German; Qt's own texts are English.
QString readFailureReason(const QFileInfo& info, const QFile& file)
{
    if (!info.exists())
        return QStringLiteral("Die Datei ist nicht vorhanden.");
    if (info.isDir())
        return QStringLiteral("Der Pfad bezeichnet einen Ordner.");
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
        return QStringLiteral("Keine Berechtigung zum Lesen.");
    return QStringLiteral("Beim Lesen ist ein Fehler aufgetreten.");
}

// The lines of either syntax, counted before any is mapped: UBL lines below the root, CII lines
// below the transaction.
qint64 lineCount(const XMLTreeNode& root)
{
    const auto isLine = [](const QString& name) {
        return name == u"IncludedSupplyChainTradeLineItem" || name == u"InvoiceLine" || name == u"CreditNoteLine";
    };
    qint64 lines = 0;
    for (const auto& child : root.children()) {
        lines += isLine(child->name()) ? 1 : 0;
        for (const auto& grandchild : child->children())
            lines += isLine(grandchild->name()) ? 1 : 0;
    }
    return lines;
}

} // namespace

EInvoiceParser::Result EInvoiceParser::parse(const QByteArray& bytes, const std::optional<QString>& fileName)
{
    if (bytes.size() > maxFileBytes)
        return tooLarge();
    if (!FacturXExtractor::isPDF(bytes)) {
        Result result = parseXML(bytes);
        if (auto* document = std::get_if<EInvoiceDocument>(&result))
            document->sourceFileName = fileName;
        return result;
    }

    FacturXExtractor::Reading listing = FacturXExtractor::read(bytes);
    if (auto* error = std::get_if<EInvoiceParseError>(&listing)) {
        // "%PDF-" in the comment of a well-formed XML file does not make it a PDF.
        if (error->kind == EInvoiceParseError::Kind::damagedPDF
            && std::holds_alternative<std::unique_ptr<XMLTreeNode>>(XMLTree::parse(bytes))) {
            Result result = parseXML(bytes);
            if (auto* document = std::get_if<EInvoiceDocument>(&result))
                document->sourceFileName = fileName;
            return result;
        }
        return *error;
    }
    const FacturXExtractor::Contents& contents = std::get<FacturXExtractor::Contents>(listing);
    const QList<FacturXExtractor::EmbeddedFile>& files = contents.files;
    std::optional<FacturXExtractor::Choice> choice = FacturXExtractor::chooseEInvoiceFile(files);
    if (!choice) {
        // An e-invoice too large to read is no missing one.
        if (const auto oversized = FacturXExtractor::oversizedCandidate(contents.oversized))
            return EInvoiceParseError::embeddedFileTooLarge(oversized->name, oversized->limitBytes);
        return EInvoiceParseError::noXMLInPDF();
    }
    const FacturXExtractor::EmbeddedFile& chosen = choice->file;
    Result result = mapTree(std::move(choice->tree), chosen.data);
    if (auto* document = std::get_if<EInvoiceDocument>(&result)) {
        document->sourceFileName = fileName;
        document->containerPDF = bytes;
        for (const FacturXExtractor::EmbeddedFile& file : files) {
            if (file.id != chosen.id)
                document->extraEmbeddedFiles.append(file);
        }
    }
    return result;
}

EInvoiceParser::Result EInvoiceParser::parseContentsOf(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (info.isFile() && info.size() > maxFileBytes)
        return tooLarge();
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return EInvoiceParseError::unreadableFile(readFailureReason(info, file));
    // A file that grew after the size was taken is still read no further than the limit.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return EInvoiceParseError::unreadableFile(readFailureReason(info, file));
    if (bytes.size() > maxFileBytes)
        return tooLarge();
    return parse(bytes, info.fileName());
}

EInvoiceParser::Result EInvoiceParser::parseXML(const QByteArray& xml)
{
    return mapTree(XMLTree::parse(xml), xml);
}

EInvoiceParser::Result EInvoiceParser::mapTree(XMLTree::Result tree, const QByteArray& xml)
{
    if (const auto* error = std::get_if<XMLTreeError>(&tree)) {
        // The tree stops a flood of siblings early; where they are lines, the user hears so.
        static const QStringList lineParents { QStringLiteral("SupplyChainTradeTransaction"),
            QStringLiteral("SpecifiedSupplyChainTradeTransaction"), QStringLiteral("Invoice"),
            QStringLiteral("CreditNote") };
        if (lineParents.contains(error->crowdedElement))
            return EInvoiceParseError::tooManyLines(maxLines);
        return EInvoiceParseError::xmlSyntax(error->errorDescription());
    }
    const XMLTreeNode& root = *std::get<std::unique_ptr<XMLTreeNode>>(tree);
    if (lineCount(root) > maxLines)
        return EInvoiceParseError::tooManyLines(maxLines);
    EInvoiceDocument document;
    if (root.name() == u"CrossIndustryInvoice" || root.name() == u"CrossIndustryDocument")
        document = CIIMapper::map(root);
    else if (UBLMapper::isUBLRoot(root))
        document = UBLMapper::map(root);
    else
        return foreignFormat(root);
    document.sourceXML = xml;
    return document;
}

EInvoiceParseError EInvoiceParser::foreignFormat(const XMLTreeNode& root)
{
    const QString name = unsupportedFormatName(root);
    // A known format by its name; a root named as UBL's but in a namespace of no format known here is
    // refused as the unknown kind it is, not as a UBL that UBL would read.
    if (name == root.name() && (name == u"Invoice" || name == u"CreditNote"))
        return EInvoiceParseError::foreignNamespace(name, root.namespaceURI());
    return EInvoiceParseError::unknownRoot(name);
}

QString EInvoiceParser::unsupportedFormatName(const XMLTreeNode& root)
{
    if (root.namespaceURI().toLower().contains(u"ebinterface"))
        return QStringLiteral("ebInterface");
    // The drafts before ZUGFeRD 1.0 wrote their invoice in a namespace of their own.
    if (root.namespaceURI().startsWith(u"urn:ferd:", Qt::CaseInsensitive))
        return QStringLiteral("ZUGFeRD-Vorabversion (vor 1.0)");
    if (root.name() == u"FatturaElettronica")
        return QStringLiteral("FatturaPA");
    if (root.name() == u"SCRDMCCBDACIOMessageStructure")
        return QStringLiteral("Order-X");
    return root.name();
}
