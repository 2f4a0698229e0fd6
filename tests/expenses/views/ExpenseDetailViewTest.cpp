// The expense detail offscreen: its layouts, notices and cards, the original preview and thumbnail
// loading off the interface thread (and dropping what an earlier original delivers), the actions
// with their confirmations, failed saves and the company the detail works in. Pictures of the
// screen land in the build folder.
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseNoticeCard.h"
#include "expenses/views/ExpenseOriginalPreview.h"
#include "expenses/views/ExpenseOriginalThumbnail.h"
#include "expenses/views/ExpenseOriginalViewer.h"

#include "einvoice_reading/views/EInvoiceReadableView.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "export/views/ExportService.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/Motion.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QPdfWriter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>

#include "LayoutCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Expected texts come from the same string table as the interface, so rewording an entry does not
// break these tests.
QString detailKey(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Builds a real one-page PDF in memory. The given line is the only part that varies, which lets a
// test tell two originals apart.
QByteArray receiptPDF(const QString& line)
{
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dpi one device unit is one point, so the text positions below are points on a page
    // about 595 wide.
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(QPointF(60, 80), QStringLiteral("Bürobedarf Muster GmbH"));
    painter.drawText(QPointF(60, 110), line);
    painter.drawText(QPointF(60, 160), QStringLiteral("Gesamt 119,00 EUR"));
    // Ending the painter writes the rest of the PDF into the buffer. Returning the bytes before
    // that would give an incomplete file.
    painter.end();
    return pdf;
}

// Draws a receipt-like JPEG of the given size. Font and text positions scale with it, for instance
// 30 points at a height of 900, so portrait and landscape pictures both work.
QByteArray photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(245, 240, 225));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), height / 30));
    painter.drawText(QRect(0, height / 6, width, height / 10), Qt::AlignCenter, QStringLiteral("TANKSTELLE"));
    painter.drawText(QRect(0, height / 3, width, height / 10), Qt::AlignCenter, QStringLiteral("SUMME 58,40"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A small invoice in the CII syntax: number, date, the two parties, the currency and the totals.
// The date 20260305 is in year, month, day order. Tests look for its number RE-2026-0042 in the
// reading.
const QByteArray ciiInvoice = R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
  xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
  xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">
  <rsm:ExchangedDocument><ram:ID>RE-2026-0042</ram:ID><ram:TypeCode>380</ram:TypeCode>
    <ram:IssueDateTime><udt:DateTimeString format="102">20260305</udt:DateTimeString></ram:IssueDateTime>
  </rsm:ExchangedDocument>
  <rsm:SupplyChainTradeTransaction>
    <ram:ApplicableHeaderTradeAgreement>
      <ram:SellerTradeParty><ram:Name>Cloud Hosting AG</ram:Name></ram:SellerTradeParty>
      <ram:BuyerTradeParty><ram:Name>Muster Design</ram:Name></ram:BuyerTradeParty>
    </ram:ApplicableHeaderTradeAgreement>
    <ram:ApplicableHeaderTradeSettlement><ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
      <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
        <ram:TaxBasisTotalAmount>100.00</ram:TaxBasisTotalAmount>
        <ram:GrandTotalAmount>119.00</ram:GrandTotalAmount>
      </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
    </ram:ApplicableHeaderTradeSettlement>
  </rsm:SupplyChainTradeTransaction>
</rsm:CrossIndustryInvoice>)";

// A reader that reads every original as an e-invoice, for the paths that need one.
ExpenseEInvoiceSupport readingEverything()
{
    // Starts from the standard support and replaces only the reading step, so everything else
    // behaves as in the application.
    ExpenseEInvoiceSupport support = ExpenseEInvoiceSupport::standard();
    // Both arguments are ignored. That is how a plain receipt PDF, which carries no invoice data,
    // can stand in for an e-invoice PDF.
    support.read = [](const QByteArray&, const std::optional<QString>&) {
        EInvoiceDocument document;
        document.number = QStringLiteral("RE-1");
        return ExpenseEInvoiceSupport::Reading(
            std::make_shared<const EInvoiceReading>(EInvoiceReading::make(document)));
    };
    return support;
}

// Makes every later UPDATE of an expense fail. The trigger is part of the database file, so it
// also hits the store's own connection, while inserts still succeed. An ASSERT in here leaves only
// this helper, not the calling test.
void failWritesOfExpenses(const QString& storePath)
{
    auto connection = SqliteConnection::open(storePath, {});
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(connection.value()
                    ->exec(QStringLiteral("CREATE TRIGGER refuse_expense_update BEFORE UPDATE ON \"Expense\" BEGIN "
                                          "SELECT RAISE(ABORT, 'gesperrt'); END"))
                    .ok());
}

class ExpenseDetailViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        // Failed saves are collected as "title|message" instead of being presented. The function
        // captures the fixture, which is why TearDown has to take it back.
        setSaveFailureAlertPresenter(
            [this](const QString& title, const QString& message) { alerts << title + "|" + message; });
        // The German main company is saved before each test; expense() files its expenses under it
        // and show() uses it as the current profile.
        main = view().insert<CompanyProfile>();
        main->setCountry(QStringLiteral("DE"));
        main->setCompanyName(QStringLiteral("Muster Design"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // Both overrides are global and hold references into this fixture or into a test's locals,
        // so they must be gone before the next test runs.
        setSaveFailureAlertPresenter({});
        ExportService::overrideSavePanel({});
        // The details work on objects of the store, so their windows have to be destroyed before
        // the store is.
        windows.clear();
        // Loads still running read the store: they end before it goes.
        QThreadPool::globalInstance()->waitForDone();
        // Finished workers may have posted their results to this thread; they are handled here
        // while the store still exists.
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // Returns an expense that is already reviewed, still open for payment and not yet saved. Being
    // reviewed keeps the review notice away, and the caller saves once its own changes are made.
    Expense* expense(const QString& seller = QStringLiteral("Bürobedarf Muster GmbH"))
    {
        Expense* e = Expense::create(QStringLiteral("pdf"), main, view());
        e->setSellerName(seller);
        e->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))));
        e->setReceivedDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(12, 0))));
        e->setSupplierInvoiceNumber(QStringLiteral("R-4711"));
        e->setCategoryKey(QStringLiteral("office"));
        e->setPaymentStatusRaw(QStringLiteral("open"));
        e->setReviewedAt(Date::now());
        // Rate, net and tax: 0.19 of 100 is 19, which matches the total of 119,00 printed on the
        // receipt.
        EXPECT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, 100, 19) }).ok());
        return e;
    }
    // Stores the bytes as the expense's original without saving the view. On failure it records
    // the error and returns null, so a caller that dereferences the result relies on success.
    ExpenseDocument* attach(Expense& e, const QByteArray& bytes, const QString& name, const QString& type)
    {
        auto stored = ExpenseDocument::storeOriginal(e, bytes, name, type);
        EXPECT_TRUE(stored);
        return stored ? stored.value() : nullptr;
    }
    ExpenseDetailView* show(Expense& e, ExpenseDetailView::Services services = {}, QSize size = { 1100, 760 })
    {
        // A test that passes its own services can leave the profile out and still gets the German
        // main company.
        if (!services.currentProfile)
            services.currentProfile = main;
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The detail becomes a child of the window through the layout. The returned pointer is
        // therefore valid only until the windows are cleared in TearDown.
        auto* detail = new ExpenseDetailView(view(), e, std::move(services));
        layout->addWidget(detail);
        window->resize(size);
        window->show();
        windows.push_back(std::move(window));
        // Lets the pending show and layout events run, so a test can read widths and visible cards
        // right away.
        QCoreApplication::processEvents();
        return detail;
    }
    static bool loaded(ExpenseDetailView* detail)
    {
        // The preview may not exist yet, so its presence is part of the condition. A detail
        // without an original would wait the full ten seconds and then give false.
        return TestSupport::waitUntil([detail] { return detail->preview() && !detail->preview()->isLoading(); }, 10000);
    }
    void picture(QWidget* widget, const QString& name)
    {
        // Takes the whole window around the widget, not the widget alone. The layout check returns
        // a list of findings, and an empty list is the pass.
        EXPECT_THAT(LayoutCheck::picture(widget->window(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    CompanyProfile* main = nullptr;
    QStringList alerts;
    std::vector<std::unique_ptr<QWidget>> windows;
};

} // namespace

// ---- Preview and thumbnail -----------------------------------------------------------------------------

TEST_F(ExpenseDetailViewTest, PreviewShowsEachKindOfOriginal)
{
    QFile slow(QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"));
    ASSERT_TRUE(slow.open(QIODevice::ReadOnly));
    const QByteArray slowPDF = slow.readAll();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString type;
        const char* sourceKind;
        bool pdf;
        bool reading;
        bool picker;
    };
    // The last three columns are what the preview must show: a page, a readable e-invoice, and the
    // picker between both. The photo expects a page because pictures are shown through the PDF
    // view too. Where page and reading are both false, the text without a preview has to appear.
    const QList<Case> cases = {
        { "plain PDF", receiptPDF("Rechnung R-4711"), "com.adobe.pdf", "pdf", true, false, false },
        { "photo", photo(600, 900), "public.jpeg", "image", true, false, false },
        { "XML e-invoice", ciiInvoice, "public.xml", "eInvoiceXML", false, true, false },
        { "unreadable XML", "<html/>", "public.xml", "eInvoiceXML", false, false, false },
        { "broken PDF", "%PDF-1.4 nothing", "com.adobe.pdf", "pdf", false, false, false },
        { "PDF too slow to open", slowPDF, "com.adobe.pdf", "pdf", false, false, false },
        { "e-invoice PDF", receiptPDF("Rechnung"), "com.adobe.pdf", "eInvoicePDF", true, false, true },
    };
    for (const Case& c : cases) {
        Expense* e = expense();
        e->setSourceKindRaw(QString::fromLatin1(c.sourceKind));
        ExpenseDocument* document = attach(*e, c.bytes, QStringLiteral("Beleg"), c.type);
        ASSERT_SAVED(view());
        // Only the row with the picker gets the reader that accepts everything, because its
        // receipt PDF would give the standard one nothing to read.
        ExpenseOriginalPreview preview(ExpenseOriginalSource::stored(*document), std::nullopt,
            c.picker ? readingEverything() : ExpenseEInvoiceSupport::standard());
        preview.resize(500, 700);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !preview.isLoading(); }, 10000)) << c.name;
        EXPECT_EQ(preview.showsPDF(), c.pdf) << c.name;
        EXPECT_EQ(preview.showsReading(), c.reading) << c.name;
        EXPECT_EQ(preview.showsNoPreview(), !c.pdf && !c.reading) << c.name;
        // An e-invoice the reader refused says why in the reader's words; other files keep the
        // general text.
        if (QByteArray(c.name) == "unreadable XML") {
            EXPECT_TRUE(preview.noPreviewText().startsWith(u"Das Format \u201Ehtml\u201C wird nicht unterstützt."_qs))
                << qPrintable(preview.noPreviewText());
            picture(&preview, QStringLiteral("expense-preview-refused-einvoice"));
        } else if (QByteArray(c.name) == "broken PDF") {
            EXPECT_EQ(preview.noPreviewText(), u"Die Datei kann nicht angezeigt werden."_qs);
        } else if (QByteArray(c.name) == "PDF too slow to open") {
            // A stored original that poppler would take seconds to repair says so.
            EXPECT_TRUE(preview.noPreviewText().startsWith(u"Die PDF-Datei lässt sich nicht in angemessener Zeit öffnen"_qs))
                << qPrintable(preview.noPreviewText());
            picture(&preview, QStringLiteral("expense-preview-pdf-too-slow"));
        }
        EXPECT_EQ(preview.picker() != nullptr, c.picker) << c.name;
        if (c.picker && preview.picker()) {
            EXPECT_EQ(preview.picker()->currentIndex(), 0) << "PDF first";
            // The second segment is the reading. Choosing it must replace the page, not show both
            // together.
            preview.picker()->segment(1)->click();
            EXPECT_TRUE(preview.showsReading());
            EXPECT_FALSE(preview.showsPDF());
        }
    }
}

TEST_F(ExpenseDetailViewTest, AnEarlierOriginalsResultNeverReplacesTheNewerOne)
{
    // Holds the slow reader back until the test allows it to finish. It is declared before the
    // guard, so it still exists when the guard releases the waiting loads.
    QSemaphore release;
    // The two held loads must not take every worker: on a two-core machine they would, and the
    // newer original could never load. Whatever happens, the held loads end before the test does.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // Two workers are held by the slow preview and thumbnail, and four leave room for the newer
    // pair.
    pool->setMaxThreadCount(std::max(threads, 4));
    // Also runs when an ASSERT ends the test early. Without the release here the held loads would
    // never return and waitForDone would block forever. On the normal path these two permits are
    // simply left over.
    const auto finish = qScopeGuard([&] {
        release.release(2);
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
    });
    // The first original is slow (a huge file); the second comes while it still loads.
    const PendingOriginal slow = PendingOriginal::withReader(
        [&release] {
            // Blocks the worker, not the interface thread. Preview and thumbnail each run this
            // reader once, hence the two permits released later.
            release.acquire();
            // A landscape picture, so that its shape alone tells it apart from the portrait A4
            // page of the newer original.
            return Result<QByteArray>(photo(300, 150));
        },
        QStringLiteral("langsam.jpg"), QStringLiteral("public.jpeg"), 1, QString(), ExpenseSourceKind::image);
    const PendingOriginal quick = PendingOriginal::inMemory(
        receiptPDF("Zweites Original"), "zweites.pdf", "com.adobe.pdf", ExpenseSourceKind::pdf);

    ExpenseOriginalPreview preview(ExpenseOriginalSource::pending(slow), std::nullopt);
    ExpenseOriginalThumbnail thumbnail(ExpenseOriginalSource::pending(slow), 160);
    EXPECT_TRUE(preview.isLoading());
    EXPECT_TRUE(thumbnail.isLoading());
    // The source changes while the first load is still blocked, which creates the race that this
    // test is about.
    preview.setSource(ExpenseOriginalSource::pending(quick));
    thumbnail.setSource(ExpenseOriginalSource::pending(quick));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return preview.showsPDF() && !thumbnail.isLoading(); }, 10000));
    const QString key = ExpenseOriginalSource::pending(quick).id();
    EXPECT_EQ(preview.loadedKey(), key);
    // Kept to compare with the image after the late result has arrived.
    const QImage quickThumbnail = thumbnail.image();

    // Now the first finishes: what it delivers is dropped.
    release.release(2);
    // Waits until the old loads have really ended; otherwise the checks below could pass merely
    // because nothing had come in yet.
    QThreadPool::globalInstance()->waitForDone();
    // Results reach the widgets through the event loop. The second pass picks up whatever the
    // first one queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.loadedKey(), key);
    ASSERT_NE(preview.document(), nullptr);
    // A4 is 210 mm wide, and 210 / 25.4 * 72 gives about 595 points.
    EXPECT_NEAR(preview.document()->page(0)->pageSizeF().width(), 595, 2) << "still the A4 page, not the photo";
    EXPECT_EQ(thumbnail.image(), quickThumbnail);
    EXPECT_GT(thumbnail.image().height(), thumbnail.image().width()) << "the portrait page, not the landscape photo";
}

TEST_F(ExpenseDetailViewTest, ThumbnailsByKind)
{
    Expense* e = expense();
    e->setSourceKindRaw(QStringLiteral("eInvoicePDF"));
    ExpenseDocument* pdf = attach(*e, receiptPDF("E-Rechnung"), "a.pdf", "com.adobe.pdf");
    ASSERT_SAVED(view());
    ExpenseOriginalThumbnail eInvoice(ExpenseOriginalSource::stored(*pdf), 180);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !eInvoice.isLoading(); }, 10000));
    EXPECT_TRUE(eInvoice.showsBadge());
    EXPECT_NEAR(eInvoice.image().height(), 900, 1) << "drawn at 900 pixels";

    // The document stays the same and only the source kind of the expense changes, so the badge
    // follows that kind and not the bytes.
    e->setSourceKindRaw(QStringLiteral("pdf"));
    ExpenseOriginalThumbnail plain(ExpenseOriginalSource::stored(*pdf), 180);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !plain.isLoading(); }, 10000));
    EXPECT_FALSE(plain.showsBadge());

    // An XML e-invoice needs no bytes: a reader that would block is never run.
    const PendingOriginal xml = PendingOriginal::withReader(
        [] {
            // Reached only if the thumbnail runs the reader, which turns the unwanted read into a
            // test failure.
            ADD_FAILURE() << "the XML placeholder read the file";
            return Result<QByteArray>(QByteArray());
        },
        "x.xml", "public.xml", 10, QString(), ExpenseSourceKind::eInvoiceXML);
    ExpenseOriginalThumbnail placeholder(ExpenseOriginalSource::pending(xml), 180);
    EXPECT_TRUE(placeholder.showsXMLPlaceholder());
    // Checked directly after construction, without waiting: the placeholder is there from the
    // start and no load was begun.
    EXPECT_FALSE(placeholder.isLoading());
    placeholder.resize(240, 180);
    placeholder.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/expense-thumbnail-xml.png"));
    eInvoice.resize(240, 180);
    eInvoice.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/expense-thumbnail-einvoice.png"));
}

// ---- Layout ---------------------------------------------------------------------------------------------

TEST_F(ExpenseDetailViewTest, SplitLayoutBesideTheOriginalOtherwiseOneColumn)
{
    // The pane takes 0.45 of the width, kept between 300 and 560. 500 would give 225 and is raised
    // to 300, 1000 gives 450, and 2000 would give 900 and is cut to 560.
    EXPECT_EQ(ExpenseDetailView::originalPaneWidth(500), 300);
    EXPECT_EQ(ExpenseDetailView::originalPaneWidth(1000), 450);
    EXPECT_EQ(ExpenseDetailView::originalPaneWidth(2000), 560);

    Expense* e = expense();
    ExpenseDetailView* detail = show(*e);
    EXPECT_FALSE(detail->showsSplitLayout());
    // The card named Original belongs to the single column. In the split layout the pane takes its
    // place, and the card is gone.
    ASSERT_NE(detail->card(QStringLiteral("Original")), nullptr);
    EXPECT_EQ(detail->card(QStringLiteral("Original"))->findChild<StyledLabel*>("noOriginal")->text(),
        detailKey("expense.original.none"));
    picture(detail, QStringLiteral("expense-detail-without-original.png"));

    // Adding an original elsewhere switches to the split layout.
    attach(*e, receiptPDF("Rechnung R-4711"), QStringLiteral("Rechnung R-4711.pdf"), QStringLiteral("com.adobe.pdf"));
    // The open detail is not told anything directly; it follows the saved change by itself, so the
    // test waits for the new layout.
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([detail] { return detail->showsSplitLayout(); }));
    EXPECT_EQ(detail->card(QStringLiteral("Original")), nullptr);
    EXPECT_EQ(detail->originalPane()->width(), 495) << "0.45 of the 1100 points";
    ASSERT_TRUE(loaded(detail));
    EXPECT_TRUE(detail->preview()->showsPDF());
    // Eight years for the German company. The Swiss expense further down expects ten from the same
    // text.
    EXPECT_EQ(detail->retentionNote()->text(),
        LocalizedStrings::plural(QStringLiteral("expense.original.retention %lld"), 8));
    picture(detail, QStringLiteral("expense-detail-pdf.png"));
}

TEST_F(ExpenseDetailViewTest, PhotoAndXMLOriginals)
{
    Expense* fuel = expense(QStringLiteral("Tankstelle Nord"));
    fuel->setSourceKindRaw(QStringLiteral("image"));
    fuel->setDocumentKindRaw(QStringLiteral("receipt"));
    attach(*fuel, photo(900, 1400), QStringLiteral("IMG_2041.jpg"), QStringLiteral("public.jpeg"));
    ASSERT_SAVED(view());
    ExpenseDetailView* detail = show(*fuel);
    ASSERT_TRUE(loaded(detail));
    // A photo also counts as showing a PDF, since the preview puts pictures on a page of their
    // own.
    EXPECT_TRUE(detail->preview()->showsPDF());
    picture(detail, QStringLiteral("expense-detail-photo.png"));

    Expense* hosting = expense(QStringLiteral("Cloud Hosting AG"));
    hosting->setSourceKindRaw(QStringLiteral("eInvoiceXML"));
    attach(*hosting, ciiInvoice, QStringLiteral("RE-2026-0042.xml"), QStringLiteral("public.xml"));
    ASSERT_SAVED(view());
    ExpenseDetailView* xml = show(*hosting);
    ASSERT_TRUE(loaded(xml));
    EXPECT_TRUE(xml->preview()->showsReading());
    // The supplier's e-invoice reads as a document, with its number in the head and its tabs below.
    auto* readable = xml->findChild<EInvoiceReadableView*>();
    ASSERT_TRUE(readable);
    EXPECT_EQ(readable->reading().document.number, QStringLiteral("RE-2026-0042"));
    EXPECT_EQ(readable->currentTab(), EInvoiceReadableView::Tab::overview);
    picture(xml, QStringLiteral("expense-detail-xml-einvoice.png"));
}

TEST_F(ExpenseDetailViewTest, NoticesReviewFirstAndTheLockWithItsDate)
{
    Expense* e = expense();
    ExpenseDetailView* detail = show(*e);
    EXPECT_EQ(detail->reviewNotice(), nullptr);
    EXPECT_EQ(detail->lockNotice(), nullptr);

    // Review and lock change in one save, so both notices have to appear and their order can be
    // compared.
    e->setReviewedAt(std::nullopt);
    e->lock(Date::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(10, 0))));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([detail] { return detail->lockNotice() && detail->reviewNotice(); }));
    QLayout* column = detail->reviewNotice()->parentWidget()->layout();
    // Positions can be compared only within one layout, so both notices must first be shown to
    // share it.
    ASSERT_EQ(detail->lockNotice()->parentWidget()->layout(), column);
    EXPECT_LT(column->indexOf(detail->reviewNotice()), column->indexOf(detail->lockNotice()));
    EXPECT_EQ(detail->lockNotice()->title()->text(),
        LocalizedStrings::format(QStringLiteral("expense.locked.title %@"), { QStringLiteral("05.03.2025") }));
    // The German company has its own wording for the lock; other companies get the general text.
    EXPECT_EQ(detail->lockNotice()->message()->text(), detailKey("expense.locked.message.de"));
    // Without an editor there is nothing the review notice could open.
    EXPECT_EQ(detail->reviewNotice()->actionButton(), nullptr);
}

// ---- Actions --------------------------------------------------------------------------------------------

TEST_F(ExpenseDetailViewTest, LockingIsConfirmedFinalAndCompletesTheSeller)
{
    auto* supplier = view().insert<Supplier>();
    // The blanks and the line break around the name check that locking copies it trimmed.
    supplier->setName(QStringLiteral("  Bürobedarf Muster GmbH \n"));
    supplier->setVatID(QStringLiteral("DE123456789"));
    // A seller made only of blanks counts as empty, so the lock may fill it from the supplier.
    Expense* e = expense(QStringLiteral(" "));
    e->setSupplier(supplier);
    attach(*e, receiptPDF("R"), QStringLiteral("r.pdf"), QStringLiteral("com.adobe.pdf"));
    ASSERT_SAVED(view());
    ExpenseDetailView* detail = show(*e);

    // Only opens the question. The expense is locked after the confirm button has been clicked.
    detail->requestLock();
    ASSERT_NE(detail->openAlert(), nullptr);
    EXPECT_EQ(detail->openAlert()->informativeText(), detailKey("expense.lock.confirm.de"));
    // "Abbrechen" changes nothing.
    detail->openAlert()->button(QMessageBox::NoButton);
    // The cancel button is found by its visible text, unlike the confirm button, which has an
    // object name.
    for (QAbstractButton* button : detail->openAlert()->buttons())
        if (button->text() == detailKey("Abbrechen"))
            button->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e->isLocked());

    detail->requestLock();
    detail->openAlert()->findChild<QPushButton*>(QStringLiteral("confirmLock"))->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(e->isLocked());
    EXPECT_FALSE(view().hasChanges()) << "saved";
    EXPECT_EQ(e->sellerName(), QStringLiteral("Bürobedarf Muster GmbH"));
    EXPECT_EQ(e->sellerVATID(), QStringLiteral("DE123456789"));
    // Counts successful locks: the cancelled attempt added nothing, and a failed one leaves it at
    // 0.
    EXPECT_EQ(detail->lockFeedback(), 1);
    // The spoken message arrives a little later than the lock, so it is awaited rather than read
    // at once.
    EXPECT_TRUE(
        TestSupport::waitUntil([] { return Motion::lastAnnouncement() == detailKey("announce.expenseLocked"); }));
    ASSERT_TRUE(TestSupport::waitUntil([detail] { return detail->lockNotice() != nullptr; }));
    QStringList entries;
    for (QAction* action : detail->menu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("—") : action->text());
    // A locked expense can still be marked as paid, duplicated and have its original saved.
    // Separators would appear as a dash, so the comparison also shows that none is left over.
    EXPECT_EQ(entries,
        QStringList({ detailKey("Als bezahlt markieren"), detailKey("Duplizieren"), detailKey("Original sichern …") }));
    picture(detail, QStringLiteral("expense-detail-locked.png"));

    // Once locked, neither the lock nor the trash acts.
    const std::optional<Date> first = e->lockedAt();
    // Locking again reports success but keeps the first date, so a repeated call cannot move the
    // time of the lock.
    EXPECT_TRUE(detail->lockExpense());
    EXPECT_EQ(e->lockedAt(), first);
    detail->moveToTrash();
    EXPECT_FALSE(e->trashedAt().has_value());
}

TEST_F(ExpenseDetailViewTest, AFailedLockRollsBackAndSaysSo)
{
    Expense* e = expense();
    ASSERT_SAVED(view());
    ExpenseDetailView* detail = show(*e);
    // Installed after the save, so the expense exists and the lock below is the first write to be
    // refused.
    failWritesOfExpenses(storePath());
    // The last announcement is global and may come from an earlier test, so the check is that it
    // does not change, not that it is empty.
    const QString before = Motion::lastAnnouncement();
    detail->confirmLock();
    QCoreApplication::processEvents();
    // The rollback has to reach the object in memory too: it is unlocked again and the view has no
    // open changes that a later save would pick up.
    EXPECT_FALSE(e->isLocked());
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(detail->lockFeedback(), 0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return alerts.size() == 1; }));
    EXPECT_EQ(Motion::lastAnnouncement(), before);
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|")));
    EXPECT_TRUE(alerts.first().endsWith(QLatin1Char(' ') + detailKey("saveFailure.reverted")))
        << qPrintable(alerts.first());

    // The trigger is still in place, so this write fails in the same way and adds the second
    // alert.
    detail->moveToTrash();
    EXPECT_FALSE(e->trashedAt().has_value()) << "a failed trash is rolled back too";
    EXPECT_TRUE(TestSupport::waitUntil([this] { return alerts.size() == 2; }));
}

TEST_F(ExpenseDetailViewTest, TrashAfterTheConfirmationNamingThirtyDays)
{
    Expense* e = expense();
    ASSERT_SAVED(view());
    ExpenseDetailView* detail = show(*e);
    int closed = 0;
    // The detail does not close itself; it asks its host through this signal. Counting the calls
    // shows that one trashing asks exactly once.
    QObject::connect(detail, &ExpenseDetailView::closeRequested, [&closed] { ++closed; });
    detail->requestTrash();
    ASSERT_NE(detail->openAlert(), nullptr);
    EXPECT_EQ(detail->openAlert()->informativeText(), LocalizedStrings::plural(QStringLiteral("expense.trash.confirm %lld"), 30));
    EXPECT_TRUE(detail->openAlert()->informativeText().contains(QStringLiteral("30")));
    detail->openAlert()->findChild<QPushButton*>(QStringLiteral("confirmTrash"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&closed] { return closed == 1; }));
    EXPECT_TRUE(e->trashedAt().has_value());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(ExpenseDetailViewTest, ClosesWhenTrashedElsewhereButALockedOneStays)
{
    Expense* locked = expense();
    locked->lock(Date::now());
    Expense* open = expense();
    ASSERT_SAVED(view());
    ExpenseDetailView* lockedDetail = show(*locked);
    ExpenseDetailView* openDetail = show(*open);
    int lockedClosed = 0;
    int openClosed = 0;
    QObject::connect(lockedDetail, &ExpenseDetailView::closeRequested, [&] { ++lockedClosed; });
    QObject::connect(openDetail, &ExpenseDetailView::closeRequested, [&] { ++openClosed; });
    // Not saved yet: the detail already reacts to the change in memory.
    open->setTrashedAt(Date::now());
    locked->setTrashedAt(Date::now());
    QCoreApplication::processEvents();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return openClosed == 1; }));
    // Both were trashed before the events ran, so once the open one has asked to close, the locked
    // one has had its chance as well.
    EXPECT_EQ(lockedClosed, 0);
    EXPECT_NE(lockedDetail->expense(), nullptr);

    // The store itself refuses to trash a locked expense.
    locked->setTrashedAt(std::nullopt);
    view().deleteObject(open);
    Expense* deleted = expense();
    ASSERT_SAVED(view());
    ExpenseDetailView* deletedDetail = show(*deleted);
    int deletedClosed = 0;
    QObject::connect(deletedDetail, &ExpenseDetailView::closeRequested, [&] { ++deletedClosed; });
    // Deleting is the other way an expense can vanish under an open detail, and it must ask to
    // close just as trashing does.
    view().deleteObject(deleted);
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return deletedClosed == 1; }));
}

TEST_F(ExpenseDetailViewTest, SavingTheOriginalProposesASafeNameAndReportsWhatFails)
{
    QTemporaryDir folder;
    QString proposed;
    // Stands in for the file dialog: it notes the proposed name and answers with a path in the
    // temporary folder. It refers to locals of this test and is removed in TearDown.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        proposed = file.fileName;
        return folder.filePath(file.fileName);
    });
    Expense* e = expense();
    e->setInternalNumber(QStringLiteral("ER-2024/17"));
    // Without a stored file name the proposal comes from the internal number. The slash would
    // separate folders and becomes a dash, and the type adds the ending: ER-2024/17 gives
    // ER-2024-17.pdf.
    ExpenseDocument* document = attach(*e, receiptPDF("R"), QString(), QStringLiteral("com.adobe.pdf"));
    ASSERT_SAVED(view());
    ExpenseDetailView* detail = show(*e);
    detail->saveOriginal();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !proposed.isEmpty(); }));
    EXPECT_EQ(proposed, QStringLiteral("ER-2024-17.pdf"));
    QFile written(folder.filePath(proposed));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));

    // A stored name from outside never names another folder.
    proposed.clear();
    document->setFileName(QStringLiteral("../../.config/autostart/x.pdf"));
    // Saved first, because the export works with the stored document.
    ASSERT_SAVED(view());
    detail->saveOriginal();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !proposed.isEmpty(); }));
    EXPECT_FALSE(proposed.contains(QLatin1Char('/'))) << qPrintable(proposed);
    EXPECT_FALSE(proposed.startsWith(QLatin1Char('.'))) << qPrintable(proposed);

    // Bytes that cannot be read are said so.
    proposed.clear();
    // The rows are removed through a second connection, so the view still knows the document while
    // its bytes can no longer be loaded.
    auto connection = SqliteConnection::open(storePath(), {});
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(connection.value()->exec(QStringLiteral("DELETE FROM \"ExpenseDocument\"")).ok());
    detail->saveOriginal();
    ASSERT_TRUE(TestSupport::waitUntil([detail] { return detail->openAlert() != nullptr; }));
    EXPECT_EQ(detail->openAlert()->informativeText(), detailKey("expense.original.loadFailed"));
    // The bytes are read before a place is asked for, so a failed read never opens the save panel.
    EXPECT_TRUE(proposed.isEmpty());
}

TEST_F(ExpenseDetailViewTest, ASavedDuplicatesDetailIsPushed)
{
    Expense* source = expense();
    ASSERT_SAVED(view());
    QUuid created;
    ExpenseDetailView::Services services;
    // Plays the editor: it creates and saves a copy, then reports the new id at once, while
    // requestDuplicate is still running.
    services.presentDuplicate = [&](QWidget*, Expense& from, std::function<void(const QUuid&)> saved) {
        Expense* copy = expense(from.sellerName().value_or(QString()) + QStringLiteral(" (Kopie)"));
        EXPECT_TRUE(view().saveIfChanged().ok());
        created = copy->id();
        saved(copy->id());
    };
    // Builds the detail that gets pushed. It receives its own services holding only the profile.
    services.expenseDetail = [this](Expense& other) -> QWidget* {
        ExpenseDetailView::Services none;
        none.currentProfile = main;
        return new ExpenseDetailView(view(), other, none);
    };
    ExpenseDetailView* detail = show(*source, services);
    detail->requestDuplicate();
    // The id has already been reported, yet the push is put off to a later event, so nothing may
    // be there at this point.
    EXPECT_EQ(detail->pushedScreen(), nullptr) << "not while the editor still closes";
    ASSERT_TRUE(TestSupport::waitUntil([detail] { return detail->pushedScreen() != nullptr; }));
    auto* pushed = detail->pushedScreen()->findChild<ExpenseDetailView*>();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->expense()->id(), created);
}

// ---- Company --------------------------------------------------------------------------------------------

TEST_F(ExpenseDetailViewTest, WorksInTheExpensesOwnCompany)
{
    auto* swiss = view().insert<AdditionalCompany>();
    // Written in lower case on purpose: the country must be recognised whatever its case.
    swiss->setCountry(QStringLiteral("ch"));
    swiss->setCompanyName(QStringLiteral("Muster Design GmbH"));
    ASSERT_SAVED(view());
    Expense* e = Expense::create(QStringLiteral("pdf"), swiss, view());
    e->setSellerName(QStringLiteral("Papeterie Zürich AG"));
    e->setCurrencyCode(QStringLiteral("EUR"));
    // 8.1 % of 100 is 8.1, which gives the gross of 108.1 set next. The 102.1 after it is the same
    // total in the company's base currency.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.081, 100, 8.1) }).ok());
    e->setGrossTotal(108.1);
    e->setGrossInBaseCurrencyValue(102.1);
    e->setReviewedAt(Date::now());
    e->lock(Date::now());
    attach(
        *e, receiptPDF("Rechnung 2026-118"), QStringLiteral("Rechnung 2026-118.pdf"), QStringLiteral("com.adobe.pdf"));
    ASSERT_SAVED(view());
    // Opened in a window of the German main company.
    ExpenseDetailView* detail = show(*e);
    ASSERT_NE(detail->lockNotice(), nullptr);
    EXPECT_EQ(detail->lockNotice()->message()->text(), detailKey("expense.locked.message"));
    EXPECT_EQ(detail->retentionNote()->text(),
        LocalizedStrings::plural(QStringLiteral("expense.original.retention %lld"), 10));
    auto* baseAmount = detail->findChild<StyledLabel*>(QStringLiteral("headerBaseAmount"));
    ASSERT_NE(baseAmount, nullptr) << "euros are foreign to the Swiss company";
    EXPECT_TRUE(baseAmount->text().contains(QStringLiteral("CHF"))) << qPrintable(baseAmount->text());
    // Its rate is written in the Swiss company's form, as its documents write it.
    // And its tax in the Swiss word.
    const QString vatRow = QStringLiteral("MWST 8.1 %");
    QStringList texts;
    // The labels are searched by text over the whole detail, so the check does not depend on which
    // card holds the row.
    for (const QLabel* label : detail->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(vatRow)) << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("8,1 %")));
    ASSERT_TRUE(loaded(detail));
    picture(detail, QStringLiteral("expense-detail-swiss-company.png"));
}

TEST_F(ExpenseDetailViewTest, PaymentToggleChangeLogAndTheLargeViewer)
{
    Expense* e = expense();
    attach(*e, receiptPDF("R"), QStringLiteral("r.pdf"), QStringLiteral("com.adobe.pdf"));
    ASSERT_SAVED(view());
    // Seven recorded changes of a reviewed expense.
    for (int i = 1; i <= 7; ++i) {
        // Every save of a reviewed expense with a changed value adds one entry to the log, so
        // seven rounds give seven.
        e->setPaymentReference(QStringLiteral("Kundennummer %1").arg(i));
        ASSERT_SAVED(view());
    }
    ExpenseDetailView* detail = show(*e);
    CardContainer* log = detail->card(QStringLiteral("Änderungsprotokoll"));
    ASSERT_NE(log, nullptr);
    // The card begins with six entries. The button appears because the seventh is hidden, and it
    // names the full number.
    EXPECT_EQ(log->findChildren<QWidget*>(QStringLiteral("changeEntry")).size(), 6);
    auto* all = log->findChild<QPushButton*>(QStringLiteral("showAllChanges"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), LocalizedStrings::plural(QStringLiteral("Alle %lld Einträge anzeigen"), 7));
    all->click();
    // The card is looked up again because expanding may have rebuilt it; the old pointer must not
    // be relied on.
    log = detail->card(QStringLiteral("Änderungsprotokoll"));
    EXPECT_EQ(log->findChildren<QWidget*>(QStringLiteral("changeEntry")).size(), 7);
    EXPECT_EQ(log->findChild<QPushButton*>(QStringLiteral("showAllChanges")), nullptr);

    auto* toggle = detail->card(QStringLiteral("Zahlung"))->findChild<ModernActionButton*>(QStringLiteral("paymentToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), detailKey("Als bezahlt markieren"));
    // Changes the state and saves it in one step, without a question, so no open change may
    // remain.
    toggle->click();
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_FALSE(view().hasChanges());
    // The button is fetched again in every round, since the card may be rebuilt after the save and
    // the earlier pointer could be stale.
    ASSERT_TRUE(TestSupport::waitUntil([detail] {
        auto* button
            = detail->card(QStringLiteral("Zahlung"))->findChild<ModernActionButton*>(QStringLiteral("paymentToggle"));
        return button && button->text() == detailKey("Als offen markieren");
    }));
    EXPECT_EQ(detail->menu()->actions().first()->text(), detailKey("Als offen markieren"));

    detail->originalPane()->findChild<QToolButton*>(QStringLiteral("expandOriginal"))->click();
    ExpenseOriginalViewer* viewer = nullptr;
    // The viewer is a window of its own and not a child to search for in the detail. Checking
    // visibility skips a viewer that has been closed but not yet deleted.
    ASSERT_TRUE(TestSupport::waitUntil([&viewer] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if ((viewer = qobject_cast<ExpenseOriginalViewer*>(widget)) && viewer->isVisible())
                return true;
        return false;
    }));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Bürobedarf Muster GmbH"));
    // The viewer loads the original itself, separately from the preview in the pane, so it needs
    // its own wait.
    ASSERT_TRUE(TestSupport::waitUntil([viewer] { return viewer->preview()->showsPDF(); }, 10000));
    viewer->doneButton()->click();
    EXPECT_TRUE(TestSupport::waitUntil([viewer] { return !viewer->isVisible(); }));

    // The window closes with Escape and Strg+W as well, wherever in it the focus is.
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = { { Qt::Key_Escape, Qt::NoModifier },
        { Qt::Key_W, Qt::ControlModifier } };
    // Each key gets a newly opened viewer, because the one before it has been closed.
    for (const auto& [key, modifiers] : keys) {
        detail->originalPane()->findChild<QToolButton*>(QStringLiteral("expandOriginal"))->click();
        ASSERT_TRUE(TestSupport::waitUntil([&viewer] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if ((viewer = qobject_cast<ExpenseOriginalViewer*>(widget)) && viewer->isVisible())
                    return true;
            return false;
        }));
        ASSERT_TRUE(TestSupport::waitUntil([viewer] { return viewer->preview()->showsPDF(); }, 10000));
        // Keyboard focus belongs to the active window, so the viewer must be active before its
        // focus widget is asked for.
        viewer->activateWindow();
        ASSERT_TRUE(TestSupport::waitUntil([viewer] { return QApplication::activeWindow() == viewer; }));
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget, as real typing would, so a child that swallowed it
        // would be noticed. With no focus widget the window itself receives it.
        QTest::keyClick(focus ? focus : viewer, key, modifiers);
        EXPECT_TRUE(TestSupport::waitUntil([viewer] { return !viewer->isVisible(); }))
            << key << " left the window open, the focus on " << (focus ? focus->metaObject()->className() : "none");
    }
}
