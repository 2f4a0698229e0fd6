// The German texts of the reasons a received file gave no e-invoice.
#include "einvoice_reading/EInvoiceParseError.h"

#include "einvoice_reading/Formatters.h"

QString EInvoiceParseError::errorDescription() const
{
    switch (kind) {
    case Kind::unreadableFile:
        return QStringLiteral("Die Datei konnte nicht gelesen werden: ") + payload;
    case Kind::xmlSyntax:
        return QStringLiteral("Die XML-Datei ist fehlerhaft: ") + payload;
    case Kind::unknownRoot:
        return QStringLiteral("Das Format \u201E") + payload
            + QStringLiteral("\u201C wird nicht unterstützt. Lesbar sind UN/CEFACT CII (Factur-X, ZUGFeRD, "
                             "XRechnung) und UBL (Invoice, CreditNote).");
    case Kind::noXMLInPDF:
        return QStringLiteral(
            "In diesem PDF steckt keine E-Rechnung. Es enthält keine eingebettete XML-Rechnung (Factur-X/ZUGFeRD).");
    case Kind::encryptedPDF:
        return QStringLiteral("Dieses PDF ist mit einem Kennwort geschützt. Eine eingebettete E-Rechnung lässt sich "
                              "deshalb nicht lesen.");
    case Kind::damagedPDF:
        return QStringLiteral("Die PDF-Datei ist beschädigt und lässt sich nicht öffnen.");
    case Kind::embeddedFileTooLarge:
        return QStringLiteral("Die eingebettete E-Rechnung \u201E") + payload
            + QStringLiteral("\u201C ist größer als %1 und wird deshalb nicht gelesen.")
                  .arg(Formatters::binaryByteCount(limit));
    case Kind::tooManyLines:
        return QStringLiteral("Die Rechnung hat mehr als %1 Positionen und wird deshalb nicht gelesen.")
            .arg(Formatters::count(limit));
    }
    return {};
}
