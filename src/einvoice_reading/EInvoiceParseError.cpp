// The German texts of the reasons a received file gave no e-invoice.
#include "einvoice_reading/EInvoiceParseError.h"

#include "einvoice_reading/Formatters.h"

namespace {

// What is read, said the same in every refusal of a format: the first ZUGFeRD version is 1.0, its
// drafts are not read.
QString readableFormats()
{
    // Both refusals of a root, unknownRoot and foreignNamespace, end with this sentence, so a
    // mapping added to the parser needs its format named here once.
    return QStringLiteral("Lesbar sind UN/CEFACT CII (Factur-X, ZUGFeRD ab Version 1.0, XRechnung) und UBL (Invoice, "
                          "CreditNote).");
}

// Puts a name that comes from the received file between German quotation marks, low before and
// high after, once Formatters::quotedName() has treated it.
QString quoted(const QString& name)
{
    return QStringLiteral("\u201E") + Formatters::quotedName(name) + QStringLiteral("\u201C");
}

} // namespace

QString EInvoiceParseError::errorDescription() const
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points at a
    // kind added without a text.
    switch (kind) {
    case Kind::unreadableFile:
        // Nothing follows the payload: the reasons EInvoiceParser passes are whole sentences with
        // their own full stop.
        return QStringLiteral("Die Datei konnte nicht gelesen werden: ") + payload;
    case Kind::xmlSyntax:
        return QStringLiteral("Die XML-Datei ist fehlerhaft: ") + payload;
    case Kind::unknownRoot:
        return QStringLiteral("Das Format ") + quoted(payload) + QStringLiteral(" wird nicht unterstützt. ")
            + readableFormats();
    case Kind::foreignNamespace:
        return QStringLiteral("Die XML-Datei hat das Wurzelelement ") + quoted(payload)
            + QStringLiteral(" im Namensraum ") + quoted(namespaceURI)
            + QStringLiteral(", den Quorvel nicht kennt: Sie ist in keinem lesbaren Format. ") + readableFormats();
    case Kind::noXMLInPDF:
        return QStringLiteral(
            "In diesem PDF steckt keine E-Rechnung. Es enthält keine eingebettete XML-Rechnung (Factur-X/ZUGFeRD).");
    case Kind::encryptedPDF:
        return QStringLiteral("Dieses PDF ist mit einem Kennwort geschützt. Eine eingebettete E-Rechnung lässt sich "
                              "deshalb nicht lesen.");
    case Kind::damagedPDF:
        return QStringLiteral("Die PDF-Datei ist beschädigt und lässt sich nicht öffnen.");
    case Kind::embeddedFileTooLarge:
        // arg() binds to the second literal alone, before the joining, so a "%1" inside the
        // embedded file's name stays as it is.
        return QStringLiteral("Die eingebettete E-Rechnung ") + quoted(payload)
            + QStringLiteral(" ist größer als %1 und wird deshalb nicht gelesen.")
                  .arg(Formatters::binaryByteCount(limit));
    // The limit itself is still allowed: with 100,000 as limit, an invoice of 100,000 lines is
    // read and one of 100,001 gets this text.
    case Kind::tooManyLines:
        return QStringLiteral("Die Rechnung hat mehr als %1 Positionen und wird deshalb nicht gelesen.")
            .arg(Formatters::count(limit));
    }
    return {};
}
