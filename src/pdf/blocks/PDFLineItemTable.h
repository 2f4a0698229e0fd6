// The line-item table of priced and itemised documents: resolved and fitted columns, the column
// header, priced rows, text rows, group headings and page breaks. The only block that ends pages by
// itself: it repeats its header on every continuation page and splits rows taller than a page.
#pragma once

#include "pdf/blocks/PDFLineItemData.h"
#include "pdf/render/PDFNumberFormatter.h"
#include "pdf/render/PDFTextFrame.h"
#include "pdf/settings/DesignSettings.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class PDFCanvas;
class PDFTemplateRenderer;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFLineItemTable
{
    using LineItemData = PDFLineItemData;

    enum class ColumnKind { position, description, quantity, unit, unitPrice, vat, total };

    struct Column
    {
        ColumnKind kind = ColumnKind::description;
        // A fraction of the content width.
        double width = 0;
        bool operator==(const Column&) const = default;
    };

    struct CellTexts
    {
        QString quantity;
        QString unitPrice;
        QString vat;
        QString total;
        bool operator==(const CellTexts&) const = default;
    };

    // The minimum content widths the fitting keeps free, in points.
    struct MinimumWidths
    {
        double unit = 0;
        double position = 0;
        double vat = 0;
    };

    QList<LineItemData> items;
    bool showVATColumn = true;
    CompanyCountry country = CompanyCountry::germany;
    bool pricesIncludeVat = false;
    std::optional<DocumentLanguage> language;
    DesignSettings::TableColumns visibleColumns;
    // False removes unit price, VAT and total and the line-discount texts (delivery notes).
    bool showsPrices = true;
    bool showsTotal = true;
    // Titles that replace the standard ones.
    QHash<ColumnKind, QString> columnTitles;
    // When set, a group that runs over a page break repeats its heading on the new page with this
    // text, its "%@" standing for the heading.
    std::optional<QString> continuedHeadingFormat;
    PDFNumberFormatter numberFormatter;
    PDFNumberFormatter unitPriceFormatter = PDFNumberFormatter::decimal(QStringLiteral("de_DE"), 2, 4);
    int unitPriceMaximumFractionDigits = 4;
    PDFNumberFormatter quantityFormatter = PDFNumberFormatter::decimal(QStringLiteral("de_DE"), 0, 4);

    // Draws the header at y and every row, breaking pages through the renderer; returns the y below
    // the closing rule less the section spacing.
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style,
        PDFTemplateRenderer& renderer, double y) const;

    QList<Column> resolvedColumns(const PDFStyleConfiguration& style) const;
    QList<Column> fittedColumns(const QList<Column>& columns, const PDFStyleConfiguration& style,
        const MinimumWidths& minimumWidths, double contentWidth) const;
    MinimumWidths minimumWidths(const PDFStyleConfiguration& style) const;
    // Returns the header's bottom.
    double drawColumnHeader(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style,
        const QList<Column>& columns, double y) const;
    QString columnTitle(ColumnKind kind) const;
    CellTexts cellTexts(const LineItemData& row) const;
    std::optional<QString> discountText(const LineItemData& row) const;
    // Name in the body font; description and discount text on lines of their own in the small font.
    static std::pair<QList<PDFTextRun>, QList<PDFColor>> descriptionText(const QString& name,
        const std::optional<QString>& description, const std::optional<QString>& discount,
        const PDFStyleConfiguration& style);

private:
    struct Pass;
};
