// The profile label of received e-invoices.
#include "receipts/EInvoicePresentation.h"

#include "store/LocalizedStrings.h"

namespace EInvoicePresentation {

QString profileLabel(const EInvoiceDocument& document)
{
    // CII is tested first, so the credit note flag only tells the two UBL forms apart.
    const QString syntax = document.syntax == EInvoiceDocument::Syntax::cii ? QStringLiteral("CII")
        : document.isCreditNoteSyntax                                      ? QStringLiteral("UBL CreditNote")
                                                                           : QStringLiteral("UBL");
    QString profile;
    // The customization ID counts only when the profile is unknown: it then shows that the
    // document names some specification, which the label reports instead of staying silent.
    if (document.profile.kind() != EInvoiceProfile::Kind::unknown)
        profile = document.profile.displayName();
    else if (document.customizationID)
        profile = LocalizedStrings::text(QStringLiteral("einvoice.profile.unknown"));
    else
        return syntax;
    return profile + QStringLiteral(" \u00B7 ") + syntax;
}

} // namespace EInvoicePresentation
