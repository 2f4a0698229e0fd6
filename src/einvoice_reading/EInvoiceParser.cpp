// Telling PDF from XML, choosing the mapping by the root element and completing the source fields.
#include "einvoice_reading/EInvoiceParser.h"

#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/FacturXExtractor.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString fileSizeText(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg((bytes + 1024 * 1024 - 1) / (1024 * 1024));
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

} // namespace

EInvoiceParser::Result EInvoiceParser::parse(const QByteArray& bytes, const std::optional<QString>& fileName)
{
    if (!FacturXExtractor::isPDF(bytes)) {
        Result result = parseXML(bytes);
        if (auto* document = std::get_if<EInvoiceDocument>(&result))
            document->sourceFileName = fileName;
        return result;
    }

    FacturXExtractor::Listing listing = FacturXExtractor::embeddedFiles(bytes);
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
    const QList<FacturXExtractor::EmbeddedFile>& files = std::get<QList<FacturXExtractor::EmbeddedFile>>(listing);
    const std::optional<FacturXExtractor::EmbeddedFile> chosen = FacturXExtractor::eInvoiceFile(files);
    if (!chosen)
        return EInvoiceParseError::noXMLInPDF();
    Result result = parseXML(chosen->data);
    if (auto* document = std::get_if<EInvoiceDocument>(&result)) {
        document->sourceFileName = fileName;
        document->containerPDF = bytes;
        for (const FacturXExtractor::EmbeddedFile& file : files) {
            if (file.id != chosen->id)
                document->extraEmbeddedFiles.append(file);
        }
    }
    return result;
}

EInvoiceParser::Result EInvoiceParser::parseContentsOf(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (info.isFile() && info.size() > maxFileBytes) {
        return EInvoiceParseError::unreadableFile(QStringLiteral("Die Datei ist mit %1 größer als die erlaubten %2.")
                                                      .arg(fileSizeText(info.size()), fileSizeText(maxFileBytes)));
    }
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return EInvoiceParseError::unreadableFile(readFailureReason(info, file));
    // A file that grew after the size was taken is still read no further than the limit.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return EInvoiceParseError::unreadableFile(readFailureReason(info, file));
    if (bytes.size() > maxFileBytes) {
        return EInvoiceParseError::unreadableFile(
            QStringLiteral("Die Datei ist größer als die erlaubten %1.").arg(fileSizeText(maxFileBytes)));
    }
    return parse(bytes, info.fileName());
}

EInvoiceParser::Result EInvoiceParser::parseXML(const QByteArray& xml)
{
    XMLTree::Result tree = XMLTree::parse(xml);
    if (const auto* error = std::get_if<XMLTreeError>(&tree))
        return EInvoiceParseError::xmlSyntax(error->errorDescription());
    const XMLTreeNode& root = *std::get<std::unique_ptr<XMLTreeNode>>(tree);
    EInvoiceDocument document;
    if (root.name() == u"CrossIndustryInvoice" || root.name() == u"CrossIndustryDocument")
        document = CIIMapper::map(root);
    else if (UBLMapper::isUBLRoot(root))
        document = UBLMapper::map(root);
    else
        return EInvoiceParseError::unknownRoot(unsupportedFormatName(root));
    document.sourceXML = xml;
    return document;
}

QString EInvoiceParser::unsupportedFormatName(const XMLTreeNode& root)
{
    if (root.namespaceURI().toLower().contains(u"ebinterface"))
        return QStringLiteral("ebInterface");
    if (root.name() == u"FatturaElettronica")
        return QStringLiteral("FatturaPA");
    if (root.name() == u"SCRDMCCBDACIOMessageStructure")
        return QStringLiteral("Order-X");
    return root.name();
}
