// The typography of a document: fonts, sizes, colours, spacings, table rows and the look switches.
#pragma once

#include "pdf/design/PDFColor.h"
#include "pdf/design/PDFFont.h"
#include "pdf/settings/DesignSettings.h"

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;

struct PDFStyleConfiguration
{
    enum class TableHeaderStyle { filledAccent, line };
    enum class TitleStyle { accentBold, plainBold, subduedGray };
    enum class RowSeparatorStyle { line, none };

    double titleFontSize = 20;
    double headingFontSize = 10;
    double bodyFontSize = 9;
    double smallFontSize = 7.5;
    double tinyFontSize = 6.5;
    double footerFontSize = 6.5;
    QString fontName = QStringLiteral("Helvetica Neue");
    QString boldFontName = QStringLiteral("HelveticaNeue-Bold");
    TableHeaderStyle tableHeaderStyle = TableHeaderStyle::filledAccent;
    TitleStyle titleStyle = TitleStyle::accentBold;
    RowSeparatorStyle rowSeparatorStyle = RowSeparatorStyle::line;
    PDFColor primaryColor { 0, 0.47, 0.98, 1 };
    PDFColor textColor = PDFColor::grey(0.1);
    PDFColor secondaryTextColor = PDFColor::grey(0.4);
    PDFColor lightGrayColor = PDFColor::grey(0.95);
    PDFColor lineColor = PDFColor::grey(0.8);
    double lineSpacing = 4;
    double sectionSpacing = 16;
    double tableRowHeight = 20;
    double tableHeaderHeight = 24;
    QList<double> tableColumnWidths { 0.05, 0.4, 0.07, 0.1, 0.13, 0.07, 0.18 };
    QList<double> tableColumnWidthsNoVAT { 0.05, 0.43, 0.09, 0.12, 0.14, 0.17 };
    double logoMaxWidth = 150;
    double logoMaxHeight = 60;
    bool showAlternatingRows = true;

    // The starting point of every style.
    static PDFStyleConfiguration base();
    // The base style in the company's accent colour, when its text is a colour.
    static PDFStyleConfiguration make(const std::optional<QString>& accentColorHex);
    static PDFStyleConfiguration make(const CompanyProfile& company);
    // The style of a document of the company in a design.
    static PDFStyleConfiguration make(const std::optional<QString>& accentColorHex, const DesignSettings& design);
    static PDFStyleConfiguration make(const CompanyProfile& company, const DesignSettings& design);

    PDFFont regular(double size) const { return { fontName, size }; }
    PDFFont bold(double size) const { return { boldFontName, size }; }

    bool operator==(const PDFStyleConfiguration&) const = default;
};
