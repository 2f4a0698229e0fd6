// The paragraph that tells the client how and when to pay: one payment sentence (terms, due at
// once, paid, or a direct-debit notice), the early-payment discount lines and the payment notes;
// and, drawn on its own, the EPC payment QR code with its title and hint.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class PDFCanvas;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFPaymentInfo
{
    struct EPCQRDisplay
    {
        QImage image;
        QString title;
        QString hint;
    };

    Date dueDate;
    int paymentTermDays = 0;
    std::optional<QString> notes;
    CompanyCountry country = CompanyCountry::germany;
    bool isPaid = false;
    std::optional<Date> paidDate;
    bool paidInCash = false;
    bool dueImmediately = false;
    // Replaces every other payment sentence.
    std::optional<QString> directDebitText;
    QStringList skontoLines;
    std::optional<EPCQRDisplay> epcQR;
    std::optional<DocumentLanguage> language;
    bool showsPaymentTerms = true;
    // The formatted amount still open, when only a rest is due.
    std::optional<QString> remainingAmountText;

    // The payment sentence that applies; none when the document prints none.
    std::optional<QString> sentence() const;
    // Sentence, discount lines and notes from baseline y; returns the y below the last line.
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const;
    // The QR panel at y; returns the bottom of its square whatever the hint's length.
    static double drawEPCQR(const EPCQRDisplay& display, PDFCanvas& canvas, const PDFPageLayout& layout,
        const PDFStyleConfiguration& style, double y);
};
