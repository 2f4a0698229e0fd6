// The delivery note as a PDF: what was delivered, in quantities and units, without prices.
#pragma once

#include "quotes/DeliveryNoteContent.h"

#include "pdf/render/PDFDocumentBody.h"
#include "store/Result.h"

#include <QByteArray>

class PDFGenerator;

namespace DeliveryNoteDocument {

// Quantities and units without any price, with the goods-received signature when the generator's
// design asks for it.
PDFDocumentBody body(const PDFGenerator& generator, const DeliveryNoteContent& content);
Result<QByteArray> pdf(const PDFGenerator& generator, const DeliveryNoteContent& content);

} // namespace DeliveryNoteDocument
