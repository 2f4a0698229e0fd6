// The catalog price list: a head with the logo, title and date, then one table of every item grouped
// under its catalog group, with article number, unit, unit price and VAT rate. It drives the page
// renderer itself; the line-item table breaks its pages.
#include "pdf/render/PDFGenerator.h"

#include "pdf/render/PDFNumberFormat.h"

#include "format/DateFormatting.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/TaxMode.h"

#include <QLocale>

#include <algorithm>

namespace {

// Lays out the catalog as a price list and returns it as PDF bytes. catalogRows() flattens the
// grouped items into table rows, with headings as rows of their own, and makeCatalogPDF() sets up
// the table, head and formatters around them. The drawing is a closure that can run twice on the
// same renderer, because the total number of pages is known only after a first run. Company,
// design and country come from the generator, and a missing company is allowed for.
QString appText(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Without a company, or with a tax mode that cannot be read, VAT is shown as in the regular mode.
bool companyShowsVAT(const CompanyProfile* company)
{
    if (!company)
        return true;
    return TaxMode::fromRawValue(company->taxModeRaw()).value_or(TaxMode::regular) == TaxMode::regular;
}

} // namespace

QList<PDFLineItemData> PDFGenerator::catalogRows(const QList<CatalogItem*>& items) const
{
    const QList<CatalogItem::GroupSection> sections = CatalogItem::groupSections(items);
    // One titled section is enough to give the untitled items a heading too; when no section has a
    // title, the list stays plain.
    const bool headings
        = std::any_of(sections.cbegin(), sections.cend(), [](const auto& section) { return section.title.has_value(); });
    QList<PDFLineItemData> rows;
    for (const CatalogItem::GroupSection& section : sections) {
        if (headings) {
            PDFLineItemData heading;
            heading.name = section.title ? *section.title : appText("Ohne Gruppe");
            heading.itemType = QStringLiteral("groupHeading");
            rows.append(heading);
        }
        for (const CatalogItem* item : section.items) {
            PDFLineItemData row;
            row.name = item->name();
            row.description = item->itemDescription();
            row.quantity = 1;
            row.unit = item->unit();
            row.unitPrice = item->unitPrice();
            row.vatRate = item->vatRate();
            row.itemType = item->itemType();
            // The position column carries the article number here. A missing number becomes an
            // empty text, which the column test in makeCatalogPDF() treats like none.
            row.positionLabel = item->articleNumber().value_or(QString()).trimmed();
            // Exempt items get a short label in addition to their stored rate.
            if (item->vatCategoryRaw() == QStringLiteral("E"))
                row.vatLabel = appText("vat.exempt.short");
            rows.append(row);
        }
    }
    return rows;
}

Result<QByteArray> PDFGenerator::makeCatalogPDF(const QList<CatalogItem*>& items, const Date& date) const
{
    const CompanyCountry country = companyCountry();
    const bool showsVAT = companyShowsVAT(company);
    const QString moneyLocale
        = country == CompanyCountry::switzerland ? QStringLiteral("de_CH") : QStringLiteral("de_DE");

    PDFLineItemTable table;
    table.items = catalogRows(items);
    table.showVATColumn = showsVAT;
    table.country = country;
    table.pricesIncludeVat = false;
    // One row with an article number is enough to show the column; heading rows do not set a label
    // themselves.
    table.visibleColumns.showPosition = std::any_of(table.items.cbegin(), table.items.cend(),
        [](const PDFLineItemData& row) { return row.positionLabel && !row.positionLabel->isEmpty(); });
    table.visibleColumns.showQuantity = false;
    table.visibleColumns.showUnit = true;
    table.visibleColumns.showUnitPrice = true;
    // Asked for in any tax mode; whether the company shows VAT goes in separately through
    // showVATColumn.
    table.visibleColumns.showVat = true;
    table.visibleColumns.order = DesignSettings::TableColumns::Order::descriptionFirst;
    table.showsPrices = true;
    table.showsTotal = false;
    table.columnTitles.insert(PDFLineItemTable::ColumnKind::position, appText("pdf.header.articleNumber"));
    table.continuedHeadingFormat = appText("pdf.catalog.groupContinued");
    // Net or gross has a meaning only where VAT is shown, so other tax modes keep the table's own
    // title.
    if (showsVAT)
        table.columnTitles.insert(PDFLineItemTable::ColumnKind::unitPrice,
            appText(company && company->entersGrossPrices() ? "Einzelpreis (brutto)" : "Einzelpreis (netto)"));
    table.numberFormatter = PDFNumberFormatter::decimal(moneyLocale, 2, 2);
    table.unitPriceFormatter = PDFNumberFormatter::decimal(moneyLocale, 2, 4);
    // Has to match the last argument of the unit price formatter above.
    table.unitPriceMaximumFractionDigits = 4;
    table.quantityFormatter = PDFNumberFormatter::decimal(QStringLiteral("de_DE"), 0, 4);

    PDFHeaderComponent header;
    if (company)
        header = PDFHeaderComponent::forDocument(*company, design, QString(), QString());
    // Set after the company's header is built, since that assignment replaces the whole object.
    header.showSenderLine = false;

    PDFMetadataBlock metadata;
    metadata.title = QLocale().toUpper(appText("Katalog"));
    metadata.numberKind = PDFMetadataBlock::NumberKind::receipt;
    metadata.documentDate = date;
    metadata.country = country;

    // The count is of the items and not of the rows: 12 items under 3 headings are 12 positions,
    // though the table has 15 rows.
    const QString subtitle = LocalizedStrings::format(QStringLiteral("pdf.catalog.asOf"),
                                 { DateFormatting::localDate(date) })
        + QStringLiteral(" \u00B7 ") + LocalizedStrings::plural(QStringLiteral("%lld Positionen"), items.size());

    const std::unique_ptr<PDFTemplateRenderer> renderer = makeRenderer(std::nullopt);
    // Draws the whole document once. The renderer is captured by reference, so a second call sees
    // the page total set in between. An error at the start ends the run before a page is begun.
    const auto pass = [&]() -> Result<QByteArray> {
        Result<PDFCanvas*> canvas = renderer->beginDocument();
        if (!canvas)
            return canvas.error();
        renderer->beginPage();
        const double y = renderer->drawCatalogHead(header, metadata, subtitle, design.letterhead.enabled, **canvas);
        // The table works on the layout and style as they stand now; it breaks pages through the renderer.
        const PDFPageLayout layoutNow = renderer->layout;
        const PDFStyleConfiguration styleNow = renderer->style;
        (void)table.draw(**canvas, layoutNow, styleNow, *renderer, y);
        // The table may have moved on to further pages, so this footer belongs to the page on
        // which it ended.
        renderer->drawFooter();
        renderer->endPage();
        return renderer->endDocument();
    };
    renderer->totalPagesOverride.reset();
    Result<QByteArray> result = pass();
    // A single page, a failed run or a design without a footer needs no second run. Otherwise the
    // first PDF is thrown away and drawn again: after a first run of 3 pages, the second one
    // starts with 3 as the total.
    if (result && renderer->pageCount() > 1 && renderer->footerMode != PDFTemplateRenderer::FooterMode::none) {
        renderer->totalPagesOverride = renderer->pageCount();
        result = pass();
    }
    // Cleared after the last run, also when that run failed.
    renderer->totalPagesOverride.reset();
    return result;
}
