// The three e-invoice XML formats: CII of EN 16931 (Factur-X/ZUGFeRD), CII of XRechnung, UBL of Peppol BIS.
#pragma once

#include <QString>

enum class EInvoiceFormat : quint8 { cii, xrechnung, peppol };

// "cii", "xrechnung", "peppol": the key under which an archive keeps the file of the format.
inline QString archiveKey(EInvoiceFormat format)
{
    switch (format) {
    case EInvoiceFormat::cii: return QStringLiteral("cii");
    case EInvoiceFormat::xrechnung: return QStringLiteral("xrechnung");
    case EInvoiceFormat::peppol: return QStringLiteral("peppol");
    }
    return QString();
}
