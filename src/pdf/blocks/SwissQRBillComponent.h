// The Swiss QR bill at the foot of an invoice's or reminder's last page: the separation lines
// with scissors, the receipt on the left and the payment part with the QR code.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "pdf/blocks/SwissQRPayload.h"
#include "pdf/design/PDFFont.h"
#include "pdf/design/PDFRect.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class PDFCanvas;

// Draws at fixed positions in the bottom 105 mm of the page (PDF user space, origin bottom-left);
// the caller keeps that zone free, and with a letterhead paints it white first.
class SwissQRBillComponent
{
public:
    // The ten fixed label texts: German, French, or English for every other language.
    struct Labels
    {
        QString paymentPart;
        QString receipt;
        QString account;
        QString reference;
        QString additionalInformation;
        QString payableBy;
        QString payableByNameAddress;
        QString currency;
        QString amount;
        QString acceptancePoint;

        bool operator==(const Labels&) const = default;

        static Labels forLanguage(DocumentLanguage language);
    };

    // Dark modules row by row, the top row first.
    using ModuleMatrix = QList<QList<bool>>;

    static constexpr double mm = 2.83465;
    static constexpr double marginMM = 5;
    static constexpr double billHeightMM = 105;

    // Without a language the labels follow the application's language.
    explicit SwissQRBillComponent(
        const SwissQRPayload& payload, std::optional<DocumentLanguage> language = std::nullopt);

    // ---- Drawing --------------------------------------------------------------------------------
    // The dashed lines above the bill and between its parts, with the two scissors.
    void drawSeparation(PDFCanvas& canvas, double pageWidth) const;
    void drawReceipt(PDFCanvas& canvas) const;
    // The payment part with the QR code; without a code (text that cannot be encoded) the rest.
    void drawPaymentPart(PDFCanvas& canvas) const;

    // ---- What is drawn --------------------------------------------------------------------------
    const SwissQRPayload& payload() const { return m_payload; }
    const Labels& labels() const { return m_labels; }
    const std::optional<ModuleMatrix>& modules() const { return m_modules; }

    // The QR code symbol of the text's UTF-8 bytes at error-correction level M; none when the text
    // cannot be encoded.
    static std::optional<ModuleMatrix> qrModules(const QString& text);
    // "1 234.50"; none when the payload carries no printable amount.
    std::optional<QString> amountText() const;
    // The grouped IBAN, the name, the street line when there is a street, the town line.
    QStringList creditorLines() const;
    // Empty without a payer.
    QStringList debtorLines() const;
    // A QR reference in groups of five from the right, a creditor reference in groups of four from
    // the left; none for the type NON or an empty reference.
    std::optional<QString> formattedReference() const;
    // Country prefixes ("CH-8000") are printed as soon as one party is outside Switzerland.
    bool showsCreditorCountryPrefix() const;
    static std::optional<QString> streetLine(const QString& street, const QString& buildingNumber);

private:
    // One column of the bill: where it stands, how wide its values may be, its fonts, the step
    // between value lines and the gap before a further section.
    struct Part
    {
        double x;
        double width;
        PDFFont heading;
        PDFFont value;
        double lineStep;
        double gap;
    };

    // The heading a cap height below y, then each value line a line step lower, cut with "…" to
    // the part's width; returns the last baseline.
    static double drawSection(
        PDFCanvas& canvas, const Part& part, double y, const QString& heading, const QStringList& lines);
    // Currency and amount at their fixed height; without an amount the amount heading moves to the
    // offset and the empty field gets corner marks.
    void drawAmount(PDFCanvas& canvas, const Part& part, double emptyAmountOffset, const PDFRect& emptyField) const;
    void drawQRCode(PDFCanvas& canvas, const PDFRect& rect) const;
    static void drawSwissCross(PDFCanvas& canvas, double centerX, double centerY);
    static void drawCornerMarks(PDFCanvas& canvas, const PDFRect& rect);
    static void drawScissors(PDFCanvas& canvas, double x, double y, double angle);

    SwissQRPayload m_payload;
    Labels m_labels;
    std::optional<ModuleMatrix> m_modules;
};
