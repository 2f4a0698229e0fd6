// Everything a document hands to the document flow: the head, the blocks in their fixed order, the
// free texts, the extras and the Swiss QR bill. Absent blocks are skipped without a trace.
#pragma once

#include "pdf/blocks/PDFHeaderComponent.h"
#include "pdf/blocks/PDFLineItemTable.h"
#include "pdf/blocks/PDFMetadataBlock.h"
#include "pdf/blocks/PDFPaymentInfo.h"
#include "pdf/blocks/PDFPaymentsBlock.h"
#include "pdf/blocks/PDFReceiptBox.h"
#include "pdf/blocks/PDFSignatureBlock.h"
#include "pdf/blocks/PDFTotalsBlock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class PDFCanvas;

// The optional delivery-address line and the two note lists of a document.
struct PDFDocumentExtras
{
    // (label, address)
    std::optional<std::pair<QString, QString>> deliveryAddressLine;
    QStringList notesAfterPayments;
    QStringList notesAfterPaymentInfo;

    static PDFDocumentExtras none() { return {}; }
};

// Draws a Swiss QR bill (separation lines, receipt, payment part) into the bottom 105 mm of the
// page; the flow reserves the room and calls it on the last page.
using SwissQRBillDrawer = std::function<void(PDFCanvas& canvas, double pageWidth)>;

struct PDFDocumentBody
{
    PDFHeaderComponent header;
    PDFMetadataBlock metadata;
    std::optional<PDFLineItemTable> lineItemTable;
    std::optional<PDFReceiptBox> receiptBox;
    std::optional<PDFTotalsBlock> totals;
    std::optional<PDFPaymentsBlock::Deductions> depositDeductions;
    std::optional<PDFPaymentsBlock> payments;
    std::optional<QString> laborCostNote;
    std::optional<PDFPaymentInfo> paymentInfo;
    QString headerText;
    QString closingText;
    std::optional<QString> attachmentsNote;
    PDFDocumentExtras extras;
    std::optional<PDFSignatureBlock> signature;
    SwissQRBillDrawer swissQRBill;
};
