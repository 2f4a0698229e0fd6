// The entry of the e-invoice reader: any received file, bare XML or hybrid PDF, to one document.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/EInvoiceParseError.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

class XMLTreeNode;

// Stateless; any thread, several calls at once. A failure is one error whose text the user reads
// unchanged; no partial document comes with it.
class EInvoiceParser
{
public:
    using Result = std::variant<EInvoiceDocument, EInvoiceParseError>;

    // A received file larger than this is refused before it is read.
    static constexpr qint64 maxFileBytes = 256LL * 1024 * 1024;

    // A PDF when "%PDF-" stands within the first 1024 bytes, otherwise XML. A file that merely
    // mentions "%PDF-" there (an XML comment) and does not open as a PDF is read as the XML it is.
    static Result parse(const QByteArray& bytes, const std::optional<QString>& fileName = std::nullopt);
    // Reads the whole file; the file name is the path's last component.
    static Result parseContentsOf(const QString& path);
    static Result parseXML(const QByteArray& xml);
    // The name of a foreign format for its refusal: ebInterface, FatturaPA, Order-X or the root's name.
    static QString unsupportedFormatName(const XMLTreeNode& root);
};
