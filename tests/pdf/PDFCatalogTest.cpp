// The catalog price list: groups and their order, the article-number column, exemption labels,
// the unit-price title by tax mode and price entry, the subtitle's count and the paged table.
#include "PDFDocumentTestSupport.h"

#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"

namespace {

// Fills a catalog with items, has the generator lay them out, and checks both the row data and the
// text read back from the finished PDF. The item() helper creates entries through the view and
// collects them in the fixture's list, which is then handed to catalogRows() or makeCatalogPDF().
// That list only grows within a test, so a later PDF of the same test also holds the earlier
// items. The generator is asked for again after each change to the company, so the next PDF shows
// the new settings.
class PDFCatalogTest : public PDFDocumentTest
{
protected:
    CatalogItem* item(const QString& name, std::optional<QString> group = std::nullopt,
        std::optional<QString> articleNumber = std::nullopt, double price = 10)
    {
        auto* entry = view().insert<CatalogItem>();
        entry->setName(name);
        entry->setGroupName(group);
        entry->setArticleNumber(articleNumber);
        entry->setUnitPrice(price);
        entry->setUnit(QStringLiteral("Stück"));
        items.append(entry);
        return entry;
    }

    // Flattens the generated rows to one string each, in their order. Headings get the prefix "#
    // ", so a single expected list proves grouping and order together.
    QStringList rowNames() const
    {
        QStringList names;
        for (const PDFLineItemData& row : generator().catalogRows(items))
            names.append(row.itemType == QStringLiteral("groupHeading") ? QStringLiteral("# ") + row.name : row.name);
        return names;
    }

    QList<CatalogItem*> items;
};

} // namespace

TEST_F(PDFCatalogTest, WithoutGroupsThereAreNoHeadings)
{
    item(QStringLiteral("Schraube"));
    item(QStringLiteral("Dübel"));
    EXPECT_EQ(rowNames(), QStringList({ "Schraube", "Dübel" }));
}

TEST_F(PDFCatalogTest, GroupsSortedByNameUngroupedLastSpellingsMerged)
{
    item(QStringLiteral("Schraube"));
    item(QStringLiteral("Fliese"), QStringLiteral("Material 10"));
    item(QStringLiteral("Beratung"), QStringLiteral(" leistungen "));
    item(QStringLiteral("Kleber"), QStringLiteral("Material 2"));
    item(QStringLiteral("Montage"), QStringLiteral("Leistungen"));
    // " leistungen " and "Leistungen" form one group under the trimmed spelling of the item added
    // first. Material 2 stands before Material 10, so digits compare as numbers; a plain character
    // comparison would put "10" first. Schraube was added first but has no group, so it goes last,
    // under a heading that appears only when other groups exist.
    EXPECT_EQ(rowNames(),
        QStringList({ "# leistungen", "Beratung", "Montage", "# Material 2", "Kleber", "# Material 10", "Fliese",
            "# Ohne Gruppe", "Schraube" }));
}

TEST_F(PDFCatalogTest, ArticleNumbersExemptionAndColumns)
{
    item(QStringLiteral("Schraube"));
    const QByteArray plain = bytes(generator().makeCatalogPDF(items, day(2026, 3, 2)));
    // Without a single article number the column is left out; one numbered item below is enough to
    // bring it back.
    EXPECT_FALSE(allText(plain).contains(QStringLiteral("Art.-Nr.")));

    item(QStringLiteral("Versicherung"), std::nullopt, QStringLiteral("  V-100\n"))->setVatCategoryRaw(QStringLiteral("E"));
    item(QStringLiteral("Lebensmittel"))->setVatCategoryRaw(QStringLiteral("Z"));
    const QList<PDFLineItemData> rows = generator().catalogRows(items);
    // An item without a number gets an empty label, not a running position.
    EXPECT_EQ(rows.at(0).positionLabel, QString());
    // The spaces and the line break around the entered number are gone from the label.
    EXPECT_EQ(rows.at(1).positionLabel, QStringLiteral("V-100"));
    EXPECT_EQ(rows.at(1).vatLabel, QStringLiteral("steuerfrei"));
    // Category Z leaves the label unset, unlike E, which gets "steuerfrei".
    EXPECT_FALSE(rows.at(2).vatLabel);

    QString text = allText(bytes(generator().makeCatalogPDF(items, day(2026, 3, 2))));
    EXPECT_TRUE(text.contains(QStringLiteral("Art.-Nr."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Einzelpreis (netto)")));
    EXPECT_TRUE(text.contains(QStringLiteral("MwSt.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Menge")));
    EXPECT_FALSE(text.contains(QStringLiteral("Gesamt")));

    company->setDefaultPricesIncludeVat(true);
    text = allText(bytes(generator().makeCatalogPDF(items, day(2026, 3, 2))));
    EXPECT_TRUE(text.contains(QStringLiteral("Einzelpreis (brutto)")));

    company->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    text = allText(bytes(generator().makeCatalogPDF(items, day(2026, 3, 2))));
    EXPECT_FALSE(text.contains(QStringLiteral("MwSt.")));
    // The open bracket rules out both the net and the gross suffix, although prices are still set
    // to include VAT; a bare "Einzelpreis" stays allowed.
    EXPECT_FALSE(text.contains(QStringLiteral("Einzelpreis (")));
}

TEST_F(PDFCatalogTest, SubtitleCountsItemsAndLongListsCarryTheirPageTotal)
{
    // The remainder by 3 gives three groups of four items. Their headings are rows too but must
    // not be counted: 12 positions, not 15.
    for (int i = 1; i <= 12; ++i)
        item(QStringLiteral("Artikel %1").arg(i), QStringLiteral("Gruppe %1").arg(i % 3), QStringLiteral("A-%1").arg(i));
    QString text = allText(bytes(generator().makeCatalogPDF(items, day(2026, 3, 2))));
    EXPECT_TRUE(text.contains(QStringLiteral("KATALOG"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Stand: 02.03.2026 · 12 Positionen")));

    for (int i = 13; i <= 90; ++i)
        item(QStringLiteral("Artikel %1").arg(i), QStringLiteral("Gruppe %1").arg(i % 4), QStringLiteral("A-%1").arg(i),
            i * 1.25);
    const QByteArray pdf = bytes(generator().makeCatalogPDF(items, day(2026, 3, 2)));
    keep(pdf, QStringLiteral("catalog-DE"));
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 2);
    text = allText(pdf);
    // Both %1 markers take the page count, so this looks for the last page's footer without fixing
    // the number of pages.
    EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %1").arg(pages))) << qPrintable(text.right(400));

    // A Swiss company's prices in francs.
    company->setCountry(QStringLiteral("CH"));
    text = allText(bytes(generator().makeCatalogPDF(items, day(2026, 3, 2))));
    // This is the price of item 90, 90 × 1.25, written with a decimal point.
    EXPECT_TRUE(text.contains(QStringLiteral("112.50"))) << qPrintable(text.left(600));
}

TEST_F(PDFCatalogTest, AGroupRunningOverAPageBreakRepeatsItsHeading)
{
    for (int i = 1; i <= 60; ++i)
        item(QStringLiteral("Artikel %1").arg(i), QStringLiteral("Werkzeug"), QStringLiteral("A-%1").arg(i));
    const QByteArray pdf = bytes(generator().makeCatalogPDF(items, day(2026, 3, 2)));
    ASSERT_GE(pageCount(pdf), 2);
    const QString first = PDFReadBack::text(pdf, 0);
    const QString second = PDFReadBack::text(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Werkzeug"))) << qPrintable(first);
    EXPECT_FALSE(first.contains(QStringLiteral("Fortsetzung"))) << qPrintable(first);
    EXPECT_TRUE(second.contains(QStringLiteral("Werkzeug (Fortsetzung)"))) << qPrintable(second);
    // The repeated heading stands above the page's first item.
    const QList<PDFWord> words = PDFReadBack::words(pdf, 1);
    const PDFWord heading = PDFReadBack::find(words, QStringLiteral("Werkzeug"));
    const PDFWord firstItem = PDFReadBack::find(words, QStringLiteral("Artikel"));
    ASSERT_FALSE(heading.text.isEmpty());
    ASSERT_FALSE(firstItem.text.isEmpty());
    // Heights are measured from the bottom of the page, so the greater value stands higher.
    EXPECT_GT(heading.bottom, firstItem.bottom);
}
