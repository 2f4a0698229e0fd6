// The one-line label of a received e-invoice's profile and syntax ("XRechnung 3.0 · UBL"): the format
// summary of the expense draft and the head of the readable e-invoice view. The other presentation
// texts, which format amounts as the expense screens do, are in einvoice_reading/views/EInvoicePresentation.h.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"

#include <QString>

namespace EInvoicePresentation {

// "CII", "UBL" or "UBL CreditNote" after the profile's name and " · "; for an unknown profile the text
// of "einvoice.profile.unknown" when the document names a specification, else the syntax alone.
QString profileLabel(const EInvoiceDocument& document);

} // namespace EInvoicePresentation
