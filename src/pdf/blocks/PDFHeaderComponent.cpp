// The top of a document's first page.
#include "pdf/blocks/PDFHeaderComponent.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTypesetter.h"

#include "model/CompanyProfile.h"
#include "settings/LogoConversion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double mm = PDFPageLayout::pointsPerMM;

QString withoutLastCharacter(const QString& text)
{
    // A character outside the basic plane takes two UTF-16 units, so both halves go together;
    // cutting between them would leave a lone surrogate. For empty text the cut is -1, and the
    // clamp below returns empty text again.
    qsizetype cut = text.size() - 1;
    if (cut > 0 && text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(std::max<qsizetype>(cut, 0));
}

double tenths(double size)
{
    // Repeated subtraction of 0.1 gathers binary error; rounding puts the size back on a tenth, so
    // 6.8999 becomes 6.9.
    return std::round(size * 10) / 10;
}

} // namespace

PDFHeaderComponent PDFHeaderComponent::forDocument(const CompanyProfile& company, const DesignSettings& design,
    const QString& clientName, const QString& clientAddress)
{
    const DesignSettings::Letterhead& letterhead = design.letterhead;
    PDFHeaderComponent header;
    // Only the address is kept, so the profile must outlive the header.
    header.company = &company;
    header.clientName = clientName;
    header.clientAddress = clientAddress;
    // The letterhead's hide flags count only while the letterhead itself is enabled. Data that
    // cannot be read leaves logoImage empty, and the page is then drawn without a logo.
    if (!(letterhead.enabled && letterhead.hideLogo) && company.logoData())
        header.logoImage = logoImageFrom(*company.logoData());
    header.showSenderLine = !(letterhead.enabled && letterhead.hideSenderLine);
    return header;
}

std::optional<PDFRect> PDFHeaderComponent::logoRect(
    const PDFPageLayout& layout, const PDFStyleConfiguration& style) const
{
    // Both sizes are divisors below, so an empty bitmap has to leave here.
    if (!logoImage || logoImage->width() <= 0 || logoImage->height() <= 0)
        return std::nullopt;
    const double pixelWidth = logoImage->width();
    const double pixelHeight = logoImage->height();
    if (!layout.logoFrame) {
        // One pixel counts as one point, and the factor 1.0 keeps small logos from being enlarged.
        // For 400 x 100 pixels with a maximum of 150 wide and 50 high, the least of 0.5, 0.375 and
        // 1 gives 150 x 37.5.
        const double scale = std::min({ style.logoMaxHeight / pixelHeight, style.logoMaxWidth / pixelWidth, 1.0 });
        const double w = pixelWidth * scale;
        const double h = pixelHeight * scale;
        return PDFRect { layout.pageWidth - layout.marginRight - w, layout.pageHeight - layout.marginTop - h, w, h };
    }
    const PDFRect frame = *layout.logoFrame;
    const double scale = std::min({ frame.width / pixelWidth, frame.height / pixelHeight, 1.0 });
    const double w = pixelWidth * scale;
    const double h = pixelHeight * scale;
    double x = frame.x;
    switch (layout.logoAlignment) {
    case PDFPageLayout::LogoAlignment::leading:
        x = frame.x;
        break;
    case PDFPageLayout::LogoAlignment::center:
        x = frame.midX() - w / 2;
        break;
    case PDFPageLayout::LogoAlignment::trailing:
        x = frame.maxX() - w;
        break;
    }
    // The y axis runs upwards, so this hangs the logo from the frame's top edge; height left over
    // stays below it.
    return PDFRect { x, frame.maxY() - h, w, h };
}

double PDFHeaderComponent::draw(
    PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style) const
{
    if (const std::optional<PDFRect> rect = logoRect(layout, style))
        canvas.drawImage(*logoImage, *rect);

    const double left = leftMM * mm;
    if (showSenderLine && company) {
        const QString address = company->street() + QStringLiteral(" \u00B7 ") + company->postalCode()
            + QLatin1Char(' ') + company->city();
        const auto [line, font] = fittedSenderLine(company->displayName(), address, style, senderLineMaxWidthMM * mm);
        const double baseline = layout.pageHeight - senderLineTopMM * mm;
        canvas.drawTextLine(line, font, style.secondaryTextColor, left, baseline);
        // The rule spans the whole permitted width, from 20 to 105 mm, however short the sender
        // line is.
        canvas.strokeLine(left, baseline - 6, (leftMM + senderLineMaxWidthMM) * mm, baseline - 6, 0.5, style.lineColor);
    }

    double baseline = layout.pageHeight - addressTopMM * mm;
    bool first = true;
    // Blank lines are skipped and take up no height, so the bold font goes to the first line that
    // has text.
    for (const QString& line : clientAddress.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const PDFFont font = first ? style.bold(style.bodyFontSize) : style.regular(style.bodyFontSize);
        canvas.drawTextLine(line, font, style.textColor, left, baseline);
        baseline -= style.bodyFontSize + style.lineSpacing;
        first = false;
    }
    return layout.pageHeight - layout.contentTopMM * mm;
}

std::pair<QString, PDFFont> PDFHeaderComponent::fittedSenderLine(
    const QString& name, const QString& address, const PDFStyleConfiguration& style, double maxWidth)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    const QString full = name + separator + address;
    PDFFont font = style.regular(style.tinyFontSize);
    const double fullWidth = PDFTypesetter::textWidth(full, font);
    if (fullWidth <= maxWidth)
        return { full, font };

    constexpr double smallest = 5;
    // Width grows nearly in step with size, so the ratio gives a first guess, rounded down to a
    // tenth: 7 pt at 280 wide for a limit of 250 gives 6.25, hence 6.2. The loop below takes off
    // further tenths where the real width does not follow the ratio.
    font.size = std::max(smallest, std::floor(style.tinyFontSize * maxWidth / fullWidth * 10) / 10);
    while (font.size > smallest && PDFTypesetter::textWidth(full, font) > maxWidth)
        font.size = std::max(smallest, tenths(font.size - 0.1));
    if (PDFTypesetter::textWidth(full, font) <= maxWidth)
        return { full, font };

    const QString ellipsis = QStringLiteral("\u2026");
    QString shortened = name;
    while (!shortened.isEmpty()) {
        // Only the name is shortened at this stage, so the address stays whole. Trimming blanks
        // after each cut makes the ellipsis follow a letter directly.
        shortened = PDFTypesetter::withoutTrailingWhiteSpace(withoutLastCharacter(shortened));
        if (shortened.isEmpty())
            break;
        const QString candidate = shortened + ellipsis + separator + address;
        if (PDFTypesetter::textWidth(candidate, font) <= maxWidth)
            return { candidate, font };
    }
    // Reached at the smallest size when even one character of the name leaves no room for the
    // address. The whole line is now cut from its end, down to a lone ellipsis if nothing else
    // fits.
    QString text = full;
    while (!text.isEmpty()) {
        text = withoutLastCharacter(text);
        if (PDFTypesetter::textWidth(text + ellipsis, font) <= maxWidth)
            break;
    }
    return { text + ellipsis, font };
}

std::optional<QImage> PDFHeaderComponent::logoImageFrom(const QByteArray& data)
{
    return LogoConversion::logoImage(data);
}
