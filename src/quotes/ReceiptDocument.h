// The payment receipt as a PDF: who paid how much for which invoice, when and how, with the place
// and date of the receipt and, when the design asks for them, signature lines.
#pragma once

#include "quotes/ReceiptPayment.h"

#include "pdf/render/PDFDocumentBody.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>

class Invoice;
class PDFGenerator;

namespace ReceiptDocument {

// Everything the receipt of a payment on the invoice draws, made on the receipt date, in the
// generator's company design.
PDFDocumentBody body(
    const PDFGenerator& generator, const Invoice& invoice, const ReceiptPayment& payment, const Date& receiptDate);
Result<QByteArray> pdf(
    const PDFGenerator& generator, const Invoice& invoice, const ReceiptPayment& payment, const Date& receiptDate);

} // namespace ReceiptDocument
