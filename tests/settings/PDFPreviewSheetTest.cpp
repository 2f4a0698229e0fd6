// The PDF preview sheet on screen: the actions its item enables, the empty state, closing, export,
// and pages that are drawn sharp at the present zoom and only where they are seen.
#include "settings/views/PDFPreviewSheet.h"
#include "LayoutCheck.h"
#include "NestedPageTree.h"
#include "TestSupport.h"
#include "settings/views/DocumentPDFPreview.h"
#include "settings/views/PDFPagesView.h"

#include "export/MailComposer.h"
#include "export/views/ExportService.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/ModernActionButton.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

// An A4 document whose pages each carry a large page number and a black bar across the top.
QByteArray samplePDF(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRectF(40, 40, 500, 30), Qt::black);
        QFont font = painter.font();
        font.setPointSize(48);
        painter.setFont(font);
        painter.drawText(QRectF(40, 200, 500, 200), Qt::AlignCenter, QStringLiteral("Seite %1").arg(page + 1));
    }
    painter.end();
    return bytes;
}

void keep(QWidget& widget, const QString& name)
{
    widget.grab().save(QStringLiteral(SETTINGS_TEST_OUTPUT_DIR) + QLatin1Char('/') + name + QStringLiteral(".png"));
    EXPECT_THAT(LayoutCheck::problems(&widget), testing::IsEmpty()) << qPrintable(name);
}

// The pages in sight are drawn, or given up, so that the picture shows what a user sees.
void waitForPagesInSight(const PDFPagesView& pages)
{
    const QRectF sight(0, pages.verticalScrollBar()->value(), pages.viewport()->width(), pages.viewport()->height());
    for (int page = 0; pages.pageRect(page).isValid() && pages.pageRect(page).top() < sight.bottom(); ++page) {
        if (pages.pageRect(page).intersects(sight)) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !pages.renderedPage(page).isNull() || pages.pageNotDrawnInTime(page); }))
                << "page " << page + 1 << " is not drawn";
        }
    }
}

// The bytes are opened beside the interface; the sheet's state follows once they are.
void waitForOpening(const DocumentPDFPreview& preview)
{
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !preview.isOpening(); })) << "the PDF is not opened";
}

bool shown(QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

class PDFPreviewSheetTest : public ::testing::Test
{
protected:
    void SetUp() override { MailComposer::overrideCanComposeMail(true); }
    void TearDown() override { MailComposer::overrideCanComposeMail(std::nullopt); }
};

} // namespace

TEST_F(PDFPreviewSheetTest, ADocumentWithFileNameOffersExportMailPrintAndClose)
{
    PDFPreviewItem item;
    item.data = samplePDF(2);
    item.title = QStringLiteral("Katalog");
    item.fileName = QStringLiteral("Katalog.pdf");
    int mailed = 0;
    item.email = [&mailed] { ++mailed; };
    PDFPreviewSheet sheet(item, {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // Until the bytes are found readable, nothing hands them on.
    EXPECT_TRUE(sheet.preview()->isOpening());
    EXPECT_FALSE(sheet.mailButton()->isEnabled());
    waitForOpening(*sheet.preview());
    EXPECT_FALSE(sheet.preview()->showsEmptyState());
    EXPECT_TRUE(shown(sheet.actionBar()));
    EXPECT_FALSE(shown(sheet.toolbarCloseButton()));
    EXPECT_TRUE(shown(sheet.exportButton()));
    EXPECT_TRUE(shown(sheet.printButton()));
    EXPECT_TRUE(shown(sheet.closeButton()));
    ASSERT_TRUE(shown(sheet.mailButton()));
    sheet.mailButton()->click();
    EXPECT_EQ(mailed, 1);
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("Katalog"));
    // The close button stands at the right edge, after the others.
    EXPECT_GT(sheet.closeButton()->x(), sheet.printButton()->x() + sheet.printButton()->width());
    waitForPagesInSight(*sheet.preview()->pagesView());
    keep(sheet, QStringLiteral("pdf-preview-sheet"));
}

TEST_F(PDFPreviewSheetTest, ActionsFollowTheItem)
{
    {
        PDFPreviewItem item;
        item.data = samplePDF(1);
        item.printJobTitle = QStringLiteral("RE-2026-0042");
        item.email = [] { };
        PDFPreviewSheet sheet(item, {});
        sheet.show();
        EXPECT_TRUE(shown(sheet.printButton()));
        EXPECT_TRUE(shown(sheet.closeButton()));
        EXPECT_FALSE(sheet.exportButton());
        EXPECT_FALSE(sheet.mailButton());
    }
    {
        PDFPreviewItem item;
        item.data = samplePDF(1);
        PDFPreviewSheet sheet(item, {});
        sheet.show();
        EXPECT_FALSE(sheet.actionBar());
        EXPECT_TRUE(shown(sheet.toolbarCloseButton()));
        EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("PDF-Vorschau"));
    }
    {
        // Without a mail action there is no mail button, mail program or not.
        PDFPreviewItem item;
        item.data = samplePDF(1);
        item.fileName = QStringLiteral("Quittung.pdf");
        PDFPreviewSheet sheet(item, {});
        sheet.show();
        EXPECT_TRUE(shown(sheet.exportButton()));
        EXPECT_FALSE(sheet.mailButton());
    }
    {
        // A quote's own PDF: only opened elsewhere, the open action first in the bar.
        PDFPreviewItem item;
        item.data = samplePDF(1);
        item.openFileName = QStringLiteral("AN-2026-0012.pdf");
        PDFPreviewSheet sheet(item, {});
        sheet.show();
        ASSERT_TRUE(shown(sheet.openButton()));
        EXPECT_FALSE(sheet.exportButton());
        EXPECT_FALSE(sheet.printButton());
        EXPECT_LT(sheet.openButton()->x(), sheet.closeButton()->x());
        EXPECT_FALSE(shown(sheet.toolbarCloseButton()));
    }
    {
        MailComposer::overrideCanComposeMail(false);
        PDFPreviewItem item;
        item.data = samplePDF(1);
        item.fileName = QStringLiteral("Quittung.pdf");
        item.email = [] { };
        PDFPreviewSheet sheet(item, {});
        sheet.show();
        EXPECT_FALSE(sheet.mailButton());
    }
}

TEST_F(PDFPreviewSheetTest, MissingOrUnreadableBytesShowTheEmptyStateAndOnlyClose)
{
    for (const std::optional<QByteArray>& data :
        { std::optional<QByteArray>(), std::optional<QByteArray>(QByteArray("kein PDF, nur Text")) }) {
        PDFPreviewItem item;
        item.data = data;
        item.fileName = QStringLiteral("Katalog.pdf");
        item.printJobTitle = QStringLiteral("Katalog");
        PDFPreviewSheet sheet(item, {});
        sheet.show();
        waitForOpening(*sheet.preview());
        EXPECT_TRUE(sheet.preview()->showsEmptyState());
        if (!data) {
            EXPECT_FALSE(sheet.actionBar());
            EXPECT_TRUE(shown(sheet.toolbarCloseButton()));
        }
        const QList<QLabel*> labels = sheet.preview()->findChildren<QLabel*>();
        const bool titled = std::any_of(
            labels.begin(), labels.end(), [](QLabel* label) { return label->text() == QStringLiteral("Keine Vorschau"); });
        EXPECT_TRUE(titled);
        if (data) {
            // The bar is there, but nothing readable can be exported or printed.
            ASSERT_TRUE(sheet.exportButton());
            ASSERT_TRUE(sheet.printButton());
            EXPECT_FALSE(sheet.exportButton()->isEnabled());
            EXPECT_FALSE(sheet.printButton()->isEnabled());
            EXPECT_TRUE(sheet.closeButton()->isEnabled());
            keep(sheet, QStringLiteral("pdf-preview-sheet-empty"));
        }
    }
}

TEST_F(PDFPreviewSheetTest, EscapeAndTheCloseButtonCallOnCloseOnce)
{
    PDFPreviewItem item;
    item.data = samplePDF(1);
    item.fileName = QStringLiteral("Katalog.pdf");
    int closed = 0;
    {
        PDFPreviewSheet sheet(item, [&closed] { ++closed; });
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(sheet.isVisible());
    }
    {
        PDFPreviewSheet sheet(item, [&closed] { ++closed; });
        sheet.show();
        sheet.closeButton()->click();
        EXPECT_EQ(closed, 2);
    }
}

TEST_F(PDFPreviewSheetTest, ExportWritesTheBytesUnchanged)
{
    QTemporaryDir folder;
    PDFPreviewItem item;
    item.data = samplePDF(1);
    item.fileName = QStringLiteral("Katalog.pdf");
    PDFPreviewSheet sheet(item, {});
    const QString path = folder.filePath(QStringLiteral("Katalog.pdf"));
    ASSERT_TRUE(sheet.writeFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), *item.data);
}

TEST_F(PDFPreviewSheetTest, ExportPrintAndMailAreHandedToTheExportService)
{
    PDFPreviewItem item;
    item.data = samplePDF(1);
    item.fileName = QStringLiteral("LS/2026/7.pdf");
    item.printJobTitle = QStringLiteral("LS-2026-7");
    item.email = PDFPreviewSheet::attachmentMail(*item.data, QStringLiteral("LS-2026-7.pdf"), nullptr);
    std::optional<ExportFile> offered;
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        offered = file;
        return std::nullopt;
    });
    std::optional<ExportService::PrintJob> printed;
    ExportService::overridePrinter([&](const ExportService::PrintJob& job) { printed = job; });
    std::optional<MailDraft> mailed;
    ExportService::overrideMail([&](const MailDraft& draft) { mailed = draft; });

    PDFPreviewSheet sheet(item, {});
    sheet.show();
    waitForOpening(*sheet.preview());
    sheet.exportButton()->click();
    sheet.printButton()->click();
    sheet.mailButton()->click();
    ExportService::overrideSavePanel({});
    ExportService::overridePrinter({});
    ExportService::overrideMail({});

    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->fileName, QStringLiteral("LS-2026-7.pdf")) << "the save panel offers the cleaned name";
    EXPECT_EQ(offered->data, *item.data);
    EXPECT_EQ(offered->contentType, ExportContentType::pdf);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->title, QStringLiteral("LS-2026-7"));
    EXPECT_EQ(printed->pdf, *item.data);
    ASSERT_TRUE(mailed.has_value());
    ASSERT_EQ(mailed->attachments.size(), 1);
    EXPECT_EQ(mailed->attachments.first().fileName, QStringLiteral("LS-2026-7.pdf"));
    EXPECT_EQ(mailed->attachments.first().data, *item.data);
}

TEST_F(PDFPreviewSheetTest, PagesAreRenderedSharpAtEveryZoomAndOnlyWhereSeen)
{
    DocumentPDFPreview preview;
    preview.resize(700, 800);
    preview.setPdfData(samplePDF(40));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    waitForOpening(preview);
    PDFPagesView* pages = preview.pagesView();
    ASSERT_FALSE(preview.showsEmptyState());

    // The widest page fills the width less the margins.
    EXPECT_NEAR(pages->pageRect(0).width(), pages->viewport()->width() - 2 * PDFPagesView::outerMargin, 1.0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pages->renderedPage(0).isNull(); }));
    QImage first = pages->renderedPage(0);
    EXPECT_NEAR(first.width() / first.devicePixelRatio(), pages->pageRect(0).width(), 1.5);

    pages->setZoom(2.5);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pages->renderedPage(0).isNull(); }));
    first = pages->renderedPage(0);
    EXPECT_NEAR(first.width() / first.devicePixelRatio(), pages->pageRect(0).width(), 1.5);
    EXPECT_GT(first.width(), 1500);

    // Scrolled to the end, the last page comes into sight; the first pages are let go.
    pages->setZoom(1);
    pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
    TestSupport::waitUntil([&] {
        return pages->pageRect(39).bottom() <= pages->verticalScrollBar()->value() + pages->viewport()->height();
    });
    const QRectF last = pages->pageRect(39);
    EXPECT_LE(last.bottom(), pages->verticalScrollBar()->value() + pages->viewport()->height());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pages->renderedPage(39).isNull(); }));
    const QImage lastImage = pages->renderedPage(39);
    // The first pages, out of sight, gave their memory back.
    EXPECT_TRUE(pages->renderedPage(0).isNull());
    // The top bar of the page is black where it was drawn, and the margin beside it white.
    const double perPoint = lastImage.width() / 595.0;
    EXPECT_EQ(QColor(lastImage.pixel(int(100 * perPoint), int(55 * perPoint))), QColor(Qt::black));
    EXPECT_EQ(QColor(lastImage.pixel(int(20 * perPoint), int(55 * perPoint))), QColor(Qt::white));
}

// A received page of a flood of drawing operators is drawn beside the interface and given up: the
// window answers meanwhile, and the page says in its place that it could not be drawn.
TEST_F(PDFPreviewSheetTest, APageTooSlowToDrawSaysSoWhileTheWindowKeepsAnswering)
{
    QFile flood(QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf"));
    ASSERT_TRUE(flood.open(QIODevice::ReadOnly));
    const QByteArray slow = flood.readAll();
    for (const QSize& size : { QSize(420, 480), QSize(700, 800), QSize(700, 1400) }) {
        SCOPED_TRACE(size.height());
        DocumentPDFPreview preview;
        preview.resize(size);
        preview.setPdfData(slow);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        waitForOpening(preview);
        PDFPagesView* pages = preview.pagesView();
        ASSERT_FALSE(preview.showsEmptyState());
        // An event posted once the drawing has begun is handled before the drawing is given up.
        std::optional<bool> givenUpWhenAnswered;
        QTimer::singleShot(0, pages, [&] { givenUpWhenAnswered = pages->pageNotDrawnInTime(0); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return givenUpWhenAnswered.has_value(); }));
        EXPECT_FALSE(*givenUpWhenAnswered);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return pages->pageNotDrawnInTime(0); }, 20000));
        EXPECT_TRUE(pages->renderedPage(0).isNull());

        // The page shows the text in grey on its white.
        const QImage shot = pages->viewport()->grab().toImage();
        const QRect frame = pages->pageRect(0).toAlignedRect().intersected(shot.rect());
        int ink = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                ink += qGray(shot.pixel(x, y)) < 160 ? 1 : 0;
        EXPECT_GT(ink, 50);
        keep(preview, QStringLiteral("pdf-preview-page-not-drawn-%1").arg(size.height()));
    }
}

TEST_F(PDFPreviewSheetTest, AHighlightIsDrawnOverItsPage)
{
    DocumentPDFPreview preview;
    preview.resize(600, 700);
    preview.setPdfData(samplePDF(3));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    waitForOpening(preview);
    PDFHighlight highlight;
    highlight.areas = { { 2, QRectF(0.05, 0.04, 0.9, 0.06) } };
    preview.pagesView()->setHighlight(highlight);
    // The view scrolled down to page 3, whose top is now in sight.
    const QRectF third = preview.pagesView()->pageRect(2);
    const int top = preview.pagesView()->verticalScrollBar()->value();
    EXPECT_GE(third.top() + 0.04 * third.height(), top);
    EXPECT_LE(third.top(), top + preview.pagesView()->viewport()->height());
    ASSERT_EQ(preview.pagesView()->coordinator().annotations().size(), 1);
    waitForPagesInSight(*preview.pagesView());
    keep(preview, QStringLiteral("pdf-preview-highlight"));
}

// A page tree nested 100,000 levels deep, where poppler walks seconds for one page: the preview
// refuses it within its own limit and says why, and the window answers while it is opened.
TEST_F(PDFPreviewSheetTest, APageTreeNestedTooDeepIsRefusedByThePreviewItself)
{
    const QByteArray deep = NestedPageTree::pdf(100'000);
    DocumentPDFPreview preview;
    preview.resize(700, 800);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.setPdfData(deep);
    std::optional<bool> openingWhenAnswered;
    QTimer::singleShot(0, &preview, [&] { openingWhenAnswered = preview.isOpening(); });
    waitForOpening(preview);
    ASSERT_TRUE(openingWhenAnswered.has_value());
    EXPECT_TRUE(preview.showsEmptyState());
    EXPECT_EQ(preview.emptyReason(), DocumentPDFPreview::failureText(PDFPreviewOpening::Failure::tooSlow));
    EXPECT_TRUE(preview.emptyReason().contains(u"nicht in angemessener Zeit"_qs)) << qPrintable(preview.emptyReason());
    keep(preview, QStringLiteral("pdf-preview-too-deep"));

    // Handed over already open, past every check, the page view looks its pages up beside the
    // interface within the same limit, and says so in its place when that passes.
    PDFPagesView pages;
    pages.resize(700, 800);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    pages.setDocument(std::shared_ptr<Poppler::Document>(Poppler::Document::loadFromData(deep)));
    std::optional<bool> layingOutWhenAnswered;
    QTimer::singleShot(0, &pages, [&] { layingOutWhenAnswered = pages.isLayingOut(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pages.isLayingOut(); }, 30000));
    ASSERT_TRUE(layingOutWhenAnswered.has_value());
    EXPECT_TRUE(*layingOutWhenAnswered) << "the window answered before the lookup ended";
    EXPECT_TRUE(pages.notLaidOutInTime());
    EXPECT_FALSE(pages.pageRect(0).isValid());
    keep(pages, QStringLiteral("pdf-pages-not-laid-out"));
}

// The sheet of a refused PDF and of a readable one at the sheet's smallest, standard and a tall size
// and at the largest text size: the reason reads whole, the bar keeps its actions.
TEST_F(PDFPreviewSheetTest, ARefusalReadsWholeAtEverySizeAndTheLargestText)
{
    const struct
    {
        QSize size;
        AppTextSize text;
        const char* name;
    } cases[] = {
        { PDFPreviewSheet::minimumSheetSize, AppTextSize::Standard, "min" },
        { QSize(760, 900), AppTextSize::Standard, "standard" },
        { QSize(760, 1400), AppTextSize::Standard, "tall" },
        { QSize(760, 900), AppTextSize::Large, "largest-text" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFontScale::shared().setFactor(c.text.scale());
        for (const auto& [data, what] :
            { std::pair { NestedPageTree::pdf(100'000), "refused" }, std::pair { samplePDF(2), "read" } }) {
            PDFPreviewItem item;
            item.data = data;
            item.fileName = QStringLiteral("Lieferschein LS-2026-7.pdf");
            item.printJobTitle = QStringLiteral("LS-2026-7");
            PDFPreviewSheet sheet(item, {});
            sheet.resize(c.size);
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            waitForOpening(*sheet.preview());
            EXPECT_EQ(sheet.preview()->showsEmptyState(), QByteArray(what) == "refused");
            EXPECT_EQ(sheet.exportButton()->isEnabled(), QByteArray(what) == "read");
            if (!sheet.preview()->showsEmptyState())
                waitForPagesInSight(*sheet.preview()->pagesView());
            keep(sheet, QStringLiteral("pdf-preview-sheet-%1-%2").arg(QLatin1String(what), QLatin1String(c.name)));
        }
    }
    AppFontScale::shared().setFactor(1.0);
}
