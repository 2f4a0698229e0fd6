// The Swiss QR bill drawing.
#include "pdf/blocks/SwissQRBillComponent.h"

#include "model/IBANChecks.h"
#include "pdf/blocks/SwissQRBillData.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFNumberFormatter.h"
#include "pdf/render/PDFTextFrame.h"
#include "pdf/render/PDFTypesetter.h"
#include "store/LocalizedStrings.h"

#include <QHash>

#include <cairo.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <qrencode.h>

#include <cmath>
#include <numbers>

namespace {

// Draws the receipt, the payment part and the separation lines of a Swiss QR bill at the foot of a
// page, with y measured upwards from the lower edge. The constructor fixes the labels and the QR
// modules once; the drawing methods only read them and the payload. Sections run downwards from
// the bill's top edge, each handing its last baseline to the next, while the amount row and the QR
// code sit at fixed heights. Lines and shapes are drawn with cairo inside a saved and restored
// state, so nothing set for one drawing reaches the next.
constexpr double millimetre = SwissQRBillComponent::mm;
constexpr double margin = SwissQRBillComponent::marginMM * millimetre;
constexpr double billTop = SwissQRBillComponent::billHeightMM * millimetre;
constexpr double receiptWidth = 62 * millimetre;
constexpr double receiptContentWidth = receiptWidth - 2 * margin;
constexpr double paymentLeft = receiptWidth + margin;
constexpr double paymentRight = 118 * millimetre;
// What remains of the 210 mm page width to the right of the 118 mm column, less the margin.
// drawPaymentPart uses it for its left column too.
constexpr double paymentRightWidth = 210 * millimetre - margin - paymentRight;
constexpr PDFColor black = PDFColor::grey(0);

PDFFont regular(double size)
{
    return { QStringLiteral("Helvetica"), size };
}

PDFFont bold(double size)
{
    return { QStringLiteral("Helvetica-Bold"), size };
}

// Both values are positive distances from the baseline, for one font at one size.
struct FontMetrics
{
    double capHeight = 0;
    double descent = 0;
};

// Cap height (OS/2 table) and descent (horizontal header) of the face the text engine loads for
// the font, in points.
FontMetrics metricsOf(const PDFFont& font)
{
    // One cache per thread, so no lock is needed. The key joins name and size, as in
    // "Helvetica@8", because the stored values are already scaled to the size.
    thread_local QHash<QString, FontMetrics> known;
    const QString key = font.name + QLatin1Char('@') + QString::number(font.size);
    if (auto found = known.constFind(key); found != known.constEnd())
        return *found;
    // Estimates that stay in force when the face cannot be read: 7 and 2.1 for a size of 10. They
    // are cached like measured values.
    FontMetrics metrics { 0.7 * font.size, 0.21 * font.size };
    PangoLayout* layout = PDFTypesetter::createLayout({ { QStringLiteral("H"), font } });
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    // An empty line has no runs. The shaped font obtained below belongs to Pango and is not
    // released here.
    if (line && line->runs) {
        auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
        if (hb_font_t* shaped = pango_font_get_hb_font(run->item->analysis.font)) {
            hb_face_t* face = hb_font_get_face(shaped);
            const unsigned int unitsPerEm = hb_face_get_upem(face);
            // A font newly created from the face is scaled to its units per em, so the metrics
            // arrive in font units; the shaped font carries Pango's own scale.
            hb_font_t* unscaled = hb_font_create(face);
            hb_position_t capHeight = 0;
            hb_position_t descender = 0;
            // Both metrics must be found, otherwise both estimates stay, so the two never mix.
            if (unitsPerEm > 0 && hb_ot_metrics_get_position(unscaled, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)
                && hb_ot_metrics_get_position(unscaled, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender)) {
                metrics.capHeight = double(capHeight) / unitsPerEm * font.size;
                // Descenders normally lie below the baseline as negative numbers: -212 of 1000
                // units at size 10 becomes 2.12.
                metrics.descent = std::abs(double(descender)) / unitsPerEm * font.size;
            }
            hb_font_destroy(unscaled);
        }
    }
    // The layout owns the line and its runs, so it is released only after they have been read.
    g_object_unref(layout);
    known.insert(key, metrics);
    return metrics;
}

double capHeight(const PDFFont& font)
{
    return metricsOf(font).capHeight;
}

double descent(const PDFFont& font)
{
    return metricsOf(font).descent;
}

// Runs the drawing in PDF user space (y upwards) between a save and a restore.
template <typename Draw> void inUserSpace(PDFCanvas& canvas, Draw draw)
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    // Cairo's y grows downwards. Moving the origin to the lower edge and mirroring y puts a point
    // at height 100 on a page 842 high at 742 from the top.
    cairo_translate(cr, 0, canvas.pageHeight());
    cairo_scale(cr, 1, -1);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr);
    // Brings back transform, colour, dash and line width. The current path is not part of the
    // saved state, so each drawing has to stroke or fill its own.
    cairo_restore(cr);
}

// Puts a blank between groups of `size` characters. Counted from the right, the short group comes
// first: "1234567" by 5 gives "12 34567". Counted from the left it comes last: by 4 the result is
// "1234 567".
QString grouped(const QString& text, int size, bool fromRight)
{
    QString result;
    const qsizetype lead = fromRight ? text.size() % size : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype offset = i - lead;
        // With no short first group `lead` is 0, and without the test for i > 0 the text would
        // start with a blank.
        if (i > 0 && (i == lead || (offset > 0 && offset % size == 0)))
            result.append(QLatin1Char(' '));
        result.append(text.at(i));
    }
    return result;
}

} // namespace

// ---- Labels -------------------------------------------------------------------------------------

SwissQRBillComponent::Labels SwissQRBillComponent::Labels::forLanguage(DocumentLanguage language)
{
    // The texts are matched to the labels by position, so all three lists must keep the same
    // order.
    switch (language) {
    case DocumentLanguage::german:
        return { QStringLiteral("Zahlteil"), QStringLiteral("Empfangsschein"), QStringLiteral("Konto / Zahlbar an"),
            QStringLiteral("Referenz"), QStringLiteral("Zusätzliche Informationen"), QStringLiteral("Zahlbar durch"),
            QStringLiteral("Zahlbar durch (Name/Adresse)"), QStringLiteral("Währung"), QStringLiteral("Betrag"),
            QStringLiteral("Annahmestelle") };
    case DocumentLanguage::french:
        return { QStringLiteral("Section paiement"), QStringLiteral("Récépissé"), QStringLiteral("Compte / Payable à"),
            QStringLiteral("Référence"), QStringLiteral("Informations supplémentaires"), QStringLiteral("Payable par"),
            QStringLiteral("Payable par (nom/adresse)"), QStringLiteral("Monnaie"), QStringLiteral("Montant"),
            QStringLiteral("Point de dépôt") };
    // Polish and Dutch share the English labels.
    case DocumentLanguage::english:
    case DocumentLanguage::polish:
    case DocumentLanguage::dutch:
        break;
    }
    return { QStringLiteral("Payment part"), QStringLiteral("Receipt"), QStringLiteral("Account / Payable to"),
        QStringLiteral("Reference"), QStringLiteral("Additional information"), QStringLiteral("Payable by"),
        QStringLiteral("Payable by (name/address)"), QStringLiteral("Currency"), QStringLiteral("Amount"),
        QStringLiteral("Acceptance point") };
}

// ---- Making -------------------------------------------------------------------------------------

SwissQRBillComponent::SwissQRBillComponent(const SwissQRPayload& payload, std::optional<DocumentLanguage> language)
    : m_payload(payload)
    , m_labels(Labels::forLanguage(SwissQRBillData::labelLanguage(language, { LocalizedStrings::interfaceLanguage() })))
    , m_modules(qrModules(payload.payloadText()))
{ }

// Copies the encoder's result into rows of booleans, true for dark, so no library memory outlives
// the call.
std::optional<SwissQRBillComponent::ModuleMatrix> SwissQRBillComponent::qrModules(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Takes the length in UTF-8 bytes, not characters, as "ü" fills two. Version 0 lets the
    // library choose the smallest symbol that fits; level M leaves enough redundancy for the cross
    // drawn over the centre.
    QRcode* code = QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return std::nullopt;
    ModuleMatrix matrix;
    bool anyDark = false;
    for (int row = 0; row < code->width; ++row) {
        QList<bool> modules(code->width);
        for (int column = 0; column < code->width; ++column) {
            // Only the lowest bit holds the colour; the others describe the kind of module.
            modules[column] = (code->data[row * code->width + column] & 1) != 0;
            anyDark = anyDark || modules[column];
        }
        matrix.append(modules);
    }
    // Released before the check below, so both ways out free it.
    QRcode_free(code);
    // Also rules out an empty matrix, by whose size drawQRCode divides.
    if (!anyDark)
        return std::nullopt;
    return matrix;
}

// ---- Texts --------------------------------------------------------------------------------------

std::optional<QString> SwissQRBillComponent::amountText() const
{
    // No printable amount means none, and drawAmount then draws an empty field. Otherwise 1234.5
    // becomes "1 234.50"; should the localised text fail, the fallback keeps two decimals but has
    // no grouping.
    const std::optional<double> amount = SwissQRPayload::printableAmount(m_payload.amount);
    if (!amount)
        return std::nullopt;
    // The bill groups thousands with a blank whatever the locale's own grouping sign is.
    return PDFNumberFormatter::localizedText(*amount, QStringLiteral("de_CH"), 2, 2, QLatin1Char(' '))
        .value_or(QString::number(*amount, 'f', 2));
}

std::optional<QString> SwissQRBillComponent::streetLine(const QString& street, const QString& buildingNumber)
{
    // A building number without a street is dropped along with the line.
    if (street.isEmpty())
        return std::nullopt;
    return buildingNumber.isEmpty() ? street : street + QLatin1Char(' ') + buildingNumber;
}

// A creditor outside Switzerland always gets the prefix; a Swiss one only when there is a debtor
// from another country. A debtor without a country counts as Swiss.
bool SwissQRBillComponent::showsCreditorCountryPrefix() const
{
    const QString swiss = QStringLiteral("CH");
    if (m_payload.creditorCountry != swiss)
        return true;
    return m_payload.hasDebtor() && m_payload.debtorCountry.value_or(swiss) != swiss;
}

QStringList SwissQRBillComponent::creditorLines() const
{
    QStringList lines { ibanInGroupsOfFour(m_payload.iban),
        m_payload.creditorName };
    if (const std::optional<QString> street = streetLine(m_payload.creditorStreet, m_payload.creditorBuildingNumber))
        lines.append(*street);
    QString town = m_payload.creditorPostalCode + QLatin1Char(' ') + m_payload.creditorCity;
    if (showsCreditorCountryPrefix())
        town.prepend(m_payload.creditorCountry + QLatin1Char('-'));
    lines.append(town);
    return lines;
}

QStringList SwissQRBillComponent::debtorLines() const
{
    if (!m_payload.debtorName)
        return {};
    QStringList lines { *m_payload.debtorName };
    if (const std::optional<QString> street
        = streetLine(m_payload.debtorStreet.value_or(QString()), m_payload.debtorBuildingNumber.value_or(QString())))
        lines.append(*street);
    QString town
        = m_payload.debtorPostalCode.value_or(QString()) + QLatin1Char(' ') + m_payload.debtorCity.value_or(QString());
    // Depends on the debtor's own country alone: a Swiss debtor gets no prefix even where the
    // creditor shows one.
    if (m_payload.debtorCountry && *m_payload.debtorCountry != QLatin1String("CH"))
        town.prepend(*m_payload.debtorCountry + QLatin1Char('-'));
    lines.append(town);
    return lines;
}

std::optional<QString> SwissQRBillComponent::formattedReference() const
{
    if (m_payload.referenceType == SwissQRPayload::ReferenceType::non || !m_payload.reference
        || m_payload.reference->isEmpty())
        return std::nullopt;
    QString characters;
    // Blanks and other signs in the stored reference are removed first, as they would shift the
    // groups.
    for (QChar c : *m_payload.reference) {
        if (c.isLetterOrNumber())
            characters.append(c);
    }
    // A reference of 27 digits gives one group of two and five groups of five.
    if (m_payload.referenceType == SwissQRPayload::ReferenceType::qrr)
        return grouped(characters, 5, true);
    return grouped(characters, 4, false);
}

// ---- Drawing ------------------------------------------------------------------------------------

void SwissQRBillComponent::drawSeparation(PDFCanvas& canvas, double pageWidth) const
{
    // Both dashed lines leave a gap of 4 mm, from 5 to 9 mm across and from 96 to 100 mm up, and
    // the scissors are centred in them at 7 and 98 mm.
    inUserSpace(canvas, [&](cairo_t* cr) {
        const double dashes[] = { 4, 2 };
        cairo_set_line_width(cr, 0.5);
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, 0, billTop);
        cairo_line_to(cr, 5 * millimetre, billTop);
        cairo_move_to(cr, 9 * millimetre, billTop);
        cairo_line_to(cr, pageWidth, billTop);
        cairo_move_to(cr, receiptWidth, 0);
        cairo_line_to(cr, receiptWidth, 96 * millimetre);
        cairo_move_to(cr, receiptWidth, 100 * millimetre);
        cairo_line_to(cr, receiptWidth, billTop);
        cairo_stroke(cr);
    });
    drawScissors(canvas, 7 * millimetre, billTop, 0);
    // With y upwards a negative quarter turn points the blades down along the vertical line;
    // unturned, they point right.
    drawScissors(canvas, receiptWidth, 98 * millimetre, -std::numbers::pi / 2);
}

void SwissQRBillComponent::drawScissors(PDFCanvas& canvas, double x, double y, double angle)
{
    inUserSpace(canvas, [&](cairo_t* cr) {
        // The move comes before the turn, so the scissors rotate about their own point. They reach
        // from 1.76 mm behind it to 1.9 mm ahead, which fits the gap.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, -1.04 * millimetre, 0.42 * millimetre);
        cairo_line_to(cr, 1.9 * millimetre, -0.77 * millimetre);
        cairo_move_to(cr, -1.04 * millimetre, -0.42 * millimetre);
        cairo_line_to(cr, 1.9 * millimetre, 0.77 * millimetre);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.5);
        for (const double ringY : { 0.42, -0.42 }) {
            // Without a new sub-path cairo would join the second ring to the first with a straight
            // line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, -1.4 * millimetre, ringY * millimetre, 0.36 * millimetre, 0, 2 * std::numbers::pi);
        }
        cairo_stroke(cr);
    });
}

void SwissQRBillComponent::drawCornerMarks(PDFCanvas& canvas, const PDFRect& rect)
{
    inUserSpace(canvas, [&](cairo_t* cr) {
        // Half the line width of 0.75, so the outer edge of the strokes coincides with the
        // rectangle.
        const double inset = 0.375;
        const double left = rect.x + inset;
        const double right = rect.maxX() - inset;
        const double bottom = rect.y + inset;
        const double top = rect.maxY() - inset;
        const double arm = 3 * millimetre;
        cairo_set_line_width(cr, 0.75);
        cairo_move_to(cr, left, top - arm);
        cairo_line_to(cr, left, top);
        cairo_line_to(cr, left + arm, top);
        cairo_move_to(cr, right - arm, top);
        cairo_line_to(cr, right, top);
        cairo_line_to(cr, right, top - arm);
        cairo_move_to(cr, left, bottom + arm);
        cairo_line_to(cr, left, bottom);
        cairo_line_to(cr, left + arm, bottom);
        cairo_move_to(cr, right - arm, bottom);
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, right, bottom + arm);
        cairo_stroke(cr);
    });
}

void SwissQRBillComponent::drawReceipt(PDFCanvas& canvas) const
{
    const Part receipt { margin, receiptContentWidth, bold(6), regular(8), 9, 5 };
    canvas.drawTextLine(m_labels.receipt, bold(11), black, margin, billTop - margin - capHeight(bold(11)));

    double y = billTop - (margin + 7 * millimetre);
    // The result is a baseline; taking off the descent moves y to the bottom of the last line,
    // from where the gap is measured.
    y = drawSection(canvas, receipt, y, m_labels.account, creditorLines()) - descent(receipt.value);
    if (const std::optional<QString> reference = formattedReference())
        y = drawSection(canvas, receipt, y - receipt.gap, m_labels.reference, { *reference }) - descent(receipt.value);
    y -= receipt.gap;
    if (m_payload.hasDebtor()) {
        drawSection(canvas, receipt, y, m_labels.payableBy, debtorLines());
    } else {
        // Without lines the result is the heading's own baseline. The rectangle's origin is its
        // lower left corner, so its height is subtracted as well to put the top edge 2 below that
        // baseline.
        y = drawSection(canvas, receipt, y, m_labels.payableByNameAddress, {});
        drawCornerMarks(canvas, { margin, y - 2 - 20 * millimetre, 52 * millimetre, 20 * millimetre });
    }

    // Independent of y, so long sections above do not move the amount row.
    drawAmount(canvas, receipt, 12 * millimetre, { margin + 22 * millimetre, 27 * millimetre, 30 * millimetre, 10 * millimetre });

    const PDFFont heading = receipt.heading;
    // Shortened before it is measured, so that the right-aligned text ends exactly at the content
    // edge.
    const QString acceptance = PDFTextFrame::truncated(m_labels.acceptancePoint, heading, receiptContentWidth);
    canvas.drawTextLine(acceptance, heading, black,
        margin + receiptContentWidth - PDFTypesetter::textWidth(acceptance, heading), 23 * millimetre - capHeight(heading));
}

void SwissQRBillComponent::drawPaymentPart(PDFCanvas& canvas) const
{
    // Two columns with the same fonts and steps: the amounts stand under the QR code, the details
    // to the right of it.
    const Part amounts { paymentLeft, paymentRightWidth, bold(8), regular(10), 11, 6 };
    const Part details { paymentRight, paymentRightWidth, bold(8), regular(10), 11, 6 };
    canvas.drawTextLine(m_labels.paymentPart, bold(11), black, paymentLeft, billTop - margin - capHeight(bold(11)));

    // When encoding failed the code is left out, but the rest of the part is still drawn.
    if (m_modules)
        drawQRCode(canvas, { paymentLeft, 42 * millimetre, 46 * millimetre, 46 * millimetre });

    const double amountHeading = 37 * millimetre - capHeight(amounts.heading);
    drawAmount(canvas, amounts, 15 * millimetre, { receiptWidth + 15 * millimetre, amountHeading - 3 - 15 * millimetre, 40 * millimetre, 15 * millimetre });

    double y = billTop - margin;
    y = drawSection(canvas, details, y, m_labels.account, creditorLines()) - descent(details.value);
    if (const std::optional<QString> reference = formattedReference())
        y = drawSection(canvas, details, y - details.gap, m_labels.reference, { *reference }) - descent(details.value);
    // Message and billing information take one line each; with both empty the heading is omitted
    // too.
    QStringList information;
    for (const std::optional<QString>& line : { m_payload.message, m_payload.billingInfo }) {
        if (line && !line->isEmpty())
            information.append(*line);
    }
    if (!information.isEmpty()) {
        y = drawSection(canvas, details, y - details.gap, m_labels.additionalInformation, information)
            - descent(details.value);
    }
    // Whichever optional sections were printed, y is the bottom of the last one, so a single gap
    // follows.
    y -= details.gap;
    if (m_payload.hasDebtor()) {
        drawSection(canvas, details, y, m_labels.payableBy, debtorLines());
    } else {
        y = drawSection(canvas, details, y, m_labels.payableByNameAddress, {});
        drawCornerMarks(canvas, { paymentRight, y - 3 - 25 * millimetre, 65 * millimetre, 25 * millimetre });
    }
}

// Takes y as the top edge of the heading and returns the baseline of the last line drawn. With a
// step of 9 and two lines that is y less the cap height less 18. Lines too long for the width are
// shortened, not wrapped.
double SwissQRBillComponent::drawSection(
    PDFCanvas& canvas, const Part& part, double y, const QString& heading, const QStringList& lines)
{
    y -= capHeight(part.heading);
    canvas.drawTextLine(heading, part.heading, black, part.x, y);
    for (const QString& line : lines) {
        y -= part.lineStep;
        canvas.drawTextLine(PDFTextFrame::truncated(line, part.value, part.width), part.value, black, part.x, y);
    }
    return y;
}

void SwissQRBillComponent::drawAmount(
    PDFCanvas& canvas, const Part& part, double emptyAmountOffset, const PDFRect& emptyField) const
{
    const std::optional<QString> amount = amountText();
    // Puts the top of both headings at 37 mm, whatever the heading size.
    const double h = 37 * millimetre - capHeight(part.heading);
    // With an amount, its column starts 22 mm to the right of the currency; without one the
    // caller's offset applies, 12 mm on the receipt and 15 mm in the payment part.
    const double amountX = part.x + (amount ? 22 * millimetre : emptyAmountOffset);
    canvas.drawTextLine(m_labels.currency, part.heading, black, part.x, h);
    canvas.drawTextLine(m_labels.amount, part.heading, black, amountX, h);
    const double v = h - 3 - capHeight(part.value);
    canvas.drawTextLine(m_payload.currency, part.value, black, part.x, v);
    if (amount)
        canvas.drawTextLine(*amount, part.value, black, amountX, v);
    else
        drawCornerMarks(canvas, emptyField);
}

// Needs the module matrix to be present; drawPaymentPart checks that before calling.
void SwissQRBillComponent::drawQRCode(PDFCanvas& canvas, const PDFRect& rect) const
{
    const ModuleMatrix& matrix = *m_modules;
    const double size = rect.width / double(matrix.size());
    inUserSpace(canvas, [&](cairo_t* cr) {
        for (qsizetype row = 0; row < matrix.size(); ++row) {
            // Row 0 is the top row while y grows upwards, so rows are counted down from the upper
            // edge.
            const double y = rect.maxY() - double(row + 1) * size;
            const QList<bool>& modules = matrix.at(row);
            qsizetype column = 0;
            while (column < modules.size()) {
                if (!modules.at(column)) {
                    ++column;
                    continue;
                }
                // Neighbouring dark modules become one rectangle, which avoids fine light seams
                // between them: columns 3 to 5 give a single one three modules wide.
                const qsizetype start = column;
                while (column < modules.size() && modules.at(column))
                    ++column;
                cairo_rectangle(cr, rect.x + double(start) * size, y, double(column - start) * size, size);
            }
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    });
    // Drawn last, as it has to cover the modules in the centre.
    drawSwissCross(canvas, rect.midX(), rect.y + rect.height / 2);
}

void SwissQRBillComponent::drawSwissCross(PDFCanvas& canvas, double centerX, double centerY)
{
    inUserSpace(canvas, [&](cairo_t* cr) {
        auto square = [&](double sideMM) {
            const double side = sideMM * millimetre;
            cairo_rectangle(cr, centerX - side / 2, centerY - side / 2, side, side);
            cairo_fill(cr);
        };
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The white square lies under a black one 1 mm smaller, leaving a white border of 0.5 mm
        // on each side.
        square(7);
        cairo_set_source_rgb(cr, 0, 0, 0);
        square(6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The bars measure about 3.89 by 1.17 mm. They overlap in the middle, which stays filled
        // under cairo's default winding rule; the even-odd rule would leave a hole there.
        const double length = 35.0 / 9.0 * millimetre;
        const double width = 7.0 / 6.0 * millimetre;
        cairo_rectangle(cr, centerX - length / 2, centerY - width / 2, length, width);
        cairo_rectangle(cr, centerX - width / 2, centerY - length / 2, width, length);
        cairo_fill(cr);
    });
}
