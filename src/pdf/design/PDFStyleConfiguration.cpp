// The typography of a document.
#include "pdf/design/PDFStyleConfiguration.h"

#include "pdf/design/HexColor.h"
#include "pdf/design/PDFFonts.h"

#include "model/CompanyProfile.h"

// Builds the fonts, sizes and colours of a document in layers. The base style comes first, then
// the accent colour, then the settings of the design, and the overloads taking a company only
// fetch its accent colour and pass it on. Within a design the template sets its sizes before the
// text size scales them, so that order must stay.
PDFStyleConfiguration PDFStyleConfiguration::base()
{
    return PDFStyleConfiguration {};
}

PDFStyleConfiguration PDFStyleConfiguration::make(const std::optional<QString>& accentColorHex)
{
    PDFStyleConfiguration style = base();
    if (accentColorHex && !accentColorHex->isEmpty()) {
        // A text that is no colour is ignored, and the default primary colour stays.
        if (const std::optional<PDFColor> accent = HexColor::makeColor(*accentColorHex))
            style.primaryColor = *accent;
    }
    return style;
}

PDFStyleConfiguration PDFStyleConfiguration::make(const CompanyProfile& company)
{
    return make(company.accentColorHex());
}

PDFStyleConfiguration PDFStyleConfiguration::make(
    const std::optional<QString>& accentColorHex, const DesignSettings& design)
{
    PDFStyleConfiguration style = make(accentColorHex);
    // Documents without a design of their own keep the look they always had.
    if (design == DesignSettings::fallback())
        return style;

    // A font family that is not available here falls back to Helvetica Neue, so the style does not
    // name a missing font.
    const DesignSettings::FontFamily family
        = PDFFonts::isAvailable(design.fontFamily) ? design.fontFamily : DesignSettings::FontFamily::helveticaNeue;
    const auto [regular, bold] = PDFFonts::postScriptNames(family);
    style.fontName = regular;
    style.boldFontName = bold;

    // The footer has its own setting and is left out of the scaling below, so large document text
    // does not enlarge it.
    switch (design.footerTextSize) {
    case DesignSettings::FooterTextSize::standard:
        style.footerFontSize = 6.5;
        break;
    case DesignSettings::FooterTextSize::medium:
        style.footerFontSize = 7.5;
        break;
    case DesignSettings::FooterTextSize::large:
        style.footerFontSize = 8.5;
        break;
    }

    switch (design.templateKind) {
    // Classic is the look of the base style, so nothing changes.
    case DesignSettings::Template::classic:
        break;
    case DesignSettings::Template::serif:
        style.titleStyle = TitleStyle::plainBold;
        style.tableHeaderStyle = TableHeaderStyle::line;
        break;
    case DesignSettings::Template::minimal:
        style.titleStyle = TitleStyle::subduedGray;
        style.tableHeaderStyle = TableHeaderStyle::line;
        style.rowSeparatorStyle = RowSeparatorStyle::none;
        style.showAlternatingRows = false;
        break;
    case DesignSettings::Template::compact:
        style.titleFontSize = 17;
        style.bodyFontSize = 8;
        style.smallFontSize = 7;
        style.lineSpacing = 3;
        style.sectionSpacing = 12;
        style.tableRowHeight = 16;
        style.tableHeaderHeight = 20;
        break;
    }

    double factor = 1;
    switch (design.documentTextSize) {
    case DesignSettings::DocumentTextSize::small:
        factor = 0.9;
        break;
    case DesignSettings::DocumentTextSize::standard:
        factor = 1;
        break;
    case DesignSettings::DocumentTextSize::medium:
        factor = 1.1;
        break;
    case DesignSettings::DocumentTextSize::large:
        factor = 1.2;
        break;
    }
    // Multiplies the fields in place through their addresses. Compact with large text gives a body
    // of 8 × 1.2 = 9.6 and rows of 16 × 1.2 = 19.2, so rows grow with their text. The section
    // spacing, the tiny size and the footer size keep their values.
    for (double* size : { &style.titleFontSize, &style.headingFontSize, &style.bodyFontSize, &style.smallFontSize,
             &style.lineSpacing, &style.tableRowHeight, &style.tableHeaderHeight })
        *size *= factor;
    return style;
}

PDFStyleConfiguration PDFStyleConfiguration::make(const CompanyProfile& company, const DesignSettings& design)
{
    return make(company.accentColorHex(), design);
}
