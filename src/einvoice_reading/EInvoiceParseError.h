// Why a received file gave no e-invoice, with the text the user reads.
#pragma once

#include <QString>

struct EInvoiceParseError
{
    // In the order a PDF meets them: damaged, encrypted, no XML, XML error, unknown root.
    // The last three: the embedded e-invoice passed its size limit, the invoice its count of lines,
    // and a root of a readable name (Invoice, CreditNote) in a namespace of no format read here.
    enum class Kind {
        unreadableFile,
        xmlSyntax,
        unknownRoot,
        noXMLInPDF,
        encryptedPDF,
        damagedPDF,
        embeddedFileTooLarge,
        tooManyLines,
        foreignNamespace
    };
    Kind kind = Kind::damagedPDF;
    // The file system's reason, the XML tree's description, the name of the foreign format or of the
    // embedded file.
    QString payload;
    // The limit that was passed: bytes of an embedded file, or lines.
    qint64 limit = 0;
    // The root's namespace, for `foreignNamespace`.
    QString namespaceURI;

    static EInvoiceParseError unreadableFile(QString reason)
    {
        return { Kind::unreadableFile, std::move(reason), 0, {} };
    }
    static EInvoiceParseError xmlSyntax(QString description)
    {
        return { Kind::xmlSyntax, std::move(description), 0, {} };
    }
    static EInvoiceParseError unknownRoot(QString formatName)
    {
        return { Kind::unknownRoot, std::move(formatName), 0, {} };
    }
    static EInvoiceParseError noXMLInPDF() { return { Kind::noXMLInPDF, {}, 0, {} }; }
    static EInvoiceParseError encryptedPDF() { return { Kind::encryptedPDF, {}, 0, {} }; }
    static EInvoiceParseError damagedPDF() { return { Kind::damagedPDF, {}, 0, {} }; }
    static EInvoiceParseError embeddedFileTooLarge(QString fileName, qint64 limitBytes)
    {
        return { Kind::embeddedFileTooLarge, std::move(fileName), limitBytes, {} };
    }
    static EInvoiceParseError tooManyLines(qint64 limit) { return { Kind::tooManyLines, {}, limit, {} }; }
    static EInvoiceParseError foreignNamespace(QString rootName, QString namespaceURI)
    {
        return { Kind::foreignNamespace, std::move(rootName), 0, std::move(namespaceURI) };
    }

    QString errorDescription() const;
    bool operator==(const EInvoiceParseError&) const = default;
};
