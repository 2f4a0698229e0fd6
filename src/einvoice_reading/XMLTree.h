// Builds the element tree of an XML file received from outside, within fixed limits.
#pragma once

#include "einvoice_reading/EInvoiceLimits.h"
#include "einvoice_reading/XMLTreeNode.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>

// Why an XML file gave no tree; the description is what the user reads.
struct XMLTreeError
{
    // `noContent`: no byte but white space; `empty`: no element.
    enum class Kind { syntax, empty, noContent };
    Kind kind = Kind::empty;
    qint64 line = 0;
    QString message;
    // The element whose children passed their limit; empty for every other error.
    QString crowdedElement;

    static XMLTreeError syntax(qint64 line, QString message) { return { Kind::syntax, line, std::move(message), {} }; }
    static XMLTreeError empty() { return { Kind::empty, 0, {}, {} }; }
    static XMLTreeError noContent() { return { Kind::noContent, 0, {}, {} }; }
    QString errorDescription() const;
};

// The file is hostile input: no external entity or DTD is ever read, a document type that declares
// entities is refused before any is expanded, and everything else that could make a small file cost
// much memory or time has a limit, checked before the work. A file beyond one fails as a syntax error
// whose message names the limit.
class XMLTree
{
public:
    struct Limits
    {
        // The limit of a received e-invoice, its attachments included.
        qint64 maxInputBytes = EInvoiceLimits::maxFileBytes;
        // E-invoices nest about a dozen levels.
        int maxDepth = 256;
        qint64 maxElements = 1'000'000;
        // Children of one element: a hundred thousand invoice lines and their few neighbours. A flood
        // of siblings is refused as it comes, not after a million of them were built.
        qint64 maxChildren = 100'016;
        // Entities are refused at their declaration; this only backs the parser's own limit.
        int maxEntityExpansion = 4096;
        // Character data and attribute values of the whole tree.
        qint64 maxTextCharacters = 64LL * 1024 * 1024;
    };

    using Result = std::variant<std::unique_ptr<XMLTreeNode>, XMLTreeError>;

    static Result parse(const QByteArray& bytes);
    static Result parse(const QByteArray& bytes, const Limits& limits);
};
