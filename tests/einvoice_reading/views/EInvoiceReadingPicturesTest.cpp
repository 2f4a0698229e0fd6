// Golden readings rendered tab by tab, wide and narrow, into the build folder, and the layout check
// of the view at the window sizes a user meets.
#include "einvoice_reading/views/EInvoiceReadableView.h"
#include "ui/views/SegmentedPicker.h"

#include "LayoutCheck.h"
#include "ReadableViewTestSupport.h"
#include "TestSupport.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace ReadableViewTestSupport;

// Feeds the readings from goldens() into EInvoiceReadableView, clicks through its tabs at two
// sizes and saves a picture of each tab into pictureFolder(). After the loop, checks on tab count,
// warnings and missing lines address goldens() by position, so the list's order is part of the
// test. The second test hands a view of the CII example to LayoutCheck and expects an empty list
// of problems.
struct Golden
{
    QString name;
    EInvoiceReading reading;
};

// The CII example with its grand total changed, so that the sum checks warn.
EInvoiceReading withWarnings()
{
    // The replacement matches exact bytes. If the example wrote its total differently, nothing
    // would change here, and the warning count checked after the loop would have to reveal it.
    QByteArray xml = fileBytes(examplePath(QStringLiteral("cii/CII_example1.xml")));
    xml.replace(
        "<ram:GrandTotalAmount>250.33</ram:GrandTotalAmount>", "<ram:GrandTotalAmount>260.33</ram:GrandTotalAmount>");
    // A failed read turns into an empty reading, which the check on sourceXML in the rendering
    // loop then reports by name.
    return EInvoiceReading::read(xml, QStringLiteral("warnings.xml")).value_or(EInvoiceReading {});
}

QList<Golden> goldens()
{
    // Positions matter: index 2 is the hybrid PDF, 3 the invoice without lines, 4 the one with
    // warnings. New readings belong at the end.
    return {
        { QStringLiteral("cii-example1"), readFile(examplePath(QStringLiteral("cii/CII_example1.xml"))) },
        { QStringLiteral("ubl-creditnote"), readFile(examplePath(QStringLiteral("ubl/ubl-tc434-creditnote1.xml"))) },
        { QStringLiteral("hybrid-pdf"), readFile(QStringLiteral(PDF_FIXTURES_DIR "/attachments.pdf")) },
        { QStringLiteral("no-totals-no-lines"),
            EInvoiceReading::read(smallCII(), QStringLiteral("kurz.xml")).value_or(EInvoiceReading {}) },
        { QStringLiteral("warnings"), withWarnings() },
    };
}

TEST(EInvoiceReadingPicturesTest, goldenReadingsRenderEveryTabWideAndNarrow)
{
    for (const Golden& golden : goldens()) {
        // Ends the test before a reading that could not be loaded is drawn as an empty view.
        ASSERT_FALSE(golden.reading.document.sourceXML.isEmpty()) << qPrintable(golden.name);
        EInvoiceReadableView view(golden.reading);
        for (const auto& [suffix, size] : { std::pair { QStringLiteral("wide"), QSize(1100, 800) },
                 std::pair { QStringLiteral("narrow"), QSize(420, 800) } }) {
            view.resize(size);
            view.show();
            for (qsizetype index = 0; index < view.tabs().size(); ++index) {
                view.tabBar()->segment(int(index))->click();
                // The picture is taken after the click has settled; grabbing sooner could catch
                // the layout in between.
                LayoutCheck::settle(&view);
                const QString path
                    = (pictureFolder() + QStringLiteral("/einvoice-%1-%2-%3.png"))
                          .arg(golden.name, EInvoiceReadableView::rawValue(view.tabs().at(index)), suffix);
                EXPECT_TRUE(view.grab().save(path)) << qPrintable(path);
            }
            // One view serves both sizes, so it goes back to its first tab before the next resize.
            view.tabBar()->segment(0)->click();
        }
    }
    const QList<Golden> all = goldens();
    EXPECT_EQ(EInvoiceReadableView(all.at(2).reading).tabs().size(), 5);
    EXPECT_GT(all.at(4).reading.warningCount(), 0);
    EXPECT_TRUE(all.at(3).reading.document.lines.isEmpty());
}

TEST(EInvoiceReadingPicturesTest, theViewHoldsItsLayoutAtTheWindowSizes)
{
    EInvoiceReadableView view(readFile(examplePath(QStringLiteral("cii/CII_example1.xml"))));
    const QStringList problems
        = LayoutCheck::checkAtWindowSizes(&view, pictureFolder(), QStringLiteral("einvoice-readable-view"));
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(u'\n'));
}

} // namespace
