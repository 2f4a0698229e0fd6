// Sample Swiss QR bills of the tests, and the folder where their payloads and pages are kept for
// other tools to check (build/tests/pdf/swissqr).
#pragma once

#include "pdf/blocks/SwissQRPayload.h"

#include <QByteArray>
#include <QString>

namespace SwissQRSamples {

// A QR-IBAN bill with QR reference, amount, message and payer.
SwissQRPayload qrReferenceBill();
// A regular IBAN without reference, amount, message or payer.
SwissQRPayload plainBill();

QString outputDirectory();
// Writes the payload text as <name>.txt, byte for byte.
void keepPayload(const QString& name, const SwissQRPayload& payload);
// Writes the PDF as <name>.pdf.
void keepPDF(const QString& name, const QByteArray& pdf);

} // namespace SwissQRSamples
