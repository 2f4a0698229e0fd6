// Why a received file gave no e-invoice, with the text the user reads.
#pragma once

#include <QString>

struct EInvoiceParseError
{
    // In the order a PDF meets them: damaged, encrypted, no XML, XML error, unknown root.
    enum class Kind { unreadableFile, xmlSyntax, unknownRoot, noXMLInPDF, encryptedPDF, damagedPDF };
    Kind kind = Kind::damagedPDF;
    // The file system's reason, the XML tree's description or the name of the foreign format.
    QString payload;

    static EInvoiceParseError unreadableFile(QString reason) { return { Kind::unreadableFile, std::move(reason) }; }
    static EInvoiceParseError xmlSyntax(QString description) { return { Kind::xmlSyntax, std::move(description) }; }
    static EInvoiceParseError unknownRoot(QString formatName) { return { Kind::unknownRoot, std::move(formatName) }; }
    static EInvoiceParseError noXMLInPDF() { return { Kind::noXMLInPDF, {} }; }
    static EInvoiceParseError encryptedPDF() { return { Kind::encryptedPDF, {} }; }
    static EInvoiceParseError damagedPDF() { return { Kind::damagedPDF, {} }; }

    QString errorDescription() const;
    bool operator==(const EInvoiceParseError&) const = default;
};
