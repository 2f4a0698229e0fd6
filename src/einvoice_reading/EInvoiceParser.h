// The entry of the e-invoice reader: any received file, bare XML or hybrid PDF, to one document.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/EInvoiceLimits.h"
#include "einvoice_reading/EInvoiceParseError.h"
#include "einvoice_reading/XMLTree.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Stateless; any thread, several calls at once. A failure is one error whose text the user reads
// unchanged; no partial document comes with it.
class EInvoiceParser
{
public:
    using Result = std::variant<EInvoiceDocument, EInvoiceParseError>;

    // A received e-invoice, bare or hybrid, larger than this is refused before it is read, whichever
    // way it came: by path or as bytes in hand; the XML inside a PDF has the same limit. A tree of the
    // largest costs about five times its size.
    static constexpr qint64 maxFileBytes = EInvoiceLimits::maxFileBytes;
    // An invoice of more lines is refused before it is mapped: each mapped line holds its values,
    // so that a few kilobytes of deflated XML in a PDF could otherwise fill gigabytes.
    static constexpr qint64 maxLines = 100'000;

    // A PDF when "%PDF-" stands within the first 1024 bytes, otherwise XML. Bytes beyond the size
    // limit are refused unread. A file that merely
    // mentions "%PDF-" there (an XML comment) and does not open as a PDF is read as the XML it is.
    static Result parse(const QByteArray& bytes, const std::optional<QString>& fileName = std::nullopt);
    // Reads the whole file; the file name is the path's last component.
    static Result parseContentsOf(const QString& path);
    static Result parseXML(const QByteArray& xml);
    // The name of a foreign format for its refusal: ebInterface, a ZUGFeRD draft, FatturaPA, Order-X
    // or the root's name.
    static QString unsupportedFormatName(const XMLTreeNode& root);
    // The refusal of a root no mapping reads: the format by its name, or a root of a readable name in
    // a namespace of no known format as such.
    static EInvoiceParseError foreignFormat(const XMLTreeNode& root);

private:
    // parseXML() on a tree (or its error) already built of the bytes.
    static Result mapTree(XMLTree::Result tree, const QByteArray& xml);
};
