// The readable e-invoice view offscreen: the frame with its header and tabs, the copy buttons, the
// overview, lines, checks, XML and attachments tabs, and the saves through the export panel.
#include "einvoice_reading/views/EInvoiceReadableView.h"
#include "einvoice_reading/views/EInvoiceAdaptiveRow.h"
#include "einvoice_reading/views/EInvoiceAttachments.h"
#include "einvoice_reading/views/EInvoiceBadge.h"
#include "einvoice_reading/views/EInvoiceChecks.h"
#include "einvoice_reading/views/EInvoiceCopyButton.h"
#include "einvoice_reading/views/EInvoiceHeader.h"
#include "einvoice_reading/views/EInvoiceLines.h"
#include "einvoice_reading/views/EInvoiceOverview.h"
#include "einvoice_reading/views/EInvoicePartyCard.h"
#include "einvoice_reading/views/EInvoiceRow.h"
#include "einvoice_reading/views/EInvoiceXMLSource.h"
#include "export/views/ExportService.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/AppFontScale.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"

#include "FontCheck.h"
#include "ReadableViewTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTimer>

#include <optional>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace ReadableViewTestSupport;

// Appends the euro sign behind a non-breaking space, the form the amount texts use; an ordinary
// blank would make the comparisons fail.
QString euro(const QString& amount)
{
    return amount + QStringLiteral("\u00A0€");
}

// Turns a document built in code into a reading, so a test can set just the fields it needs
// without writing any XML.
EInvoiceReading readingOf(const EInvoiceDocument& document)
{
    return EInvoiceReading::make(document);
}

// Keeps the order of the cards, so a single comparison covers both which sections appear and where
// they stand.
QStringList sectionTitles(const EInvoiceOverview& overview)
{
    QStringList titles;
    for (const CardContainer* card : overview.sections())
        titles << card->title()->text();
    return titles;
}

// Fixture for the widget tests, which touch state that outlives a single widget. TearDown clears
// the company's country, the replaced save panel and open message boxes. The text scale and the
// interface language are not among them: a test that changes one must set it back itself. The
// clipboard keeps what was last copied, so a test that reads it has to copy something first.
class ReadableViewTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
        // An empty function takes the replacement away. The replacements capture locals of their
        // test by reference and must not be called once that test has ended.
        ExportService::overrideSavePanel({});
        // Boxes are found by their type among the top-level windows, because they are opened from
        // inside the view and a test does not own them. deleteLater leaves the deletion to the
        // event loop, so a box is not destroyed while it still handles an event.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget))
                widget->deleteLater();
    }
};

// ---- Frame --------------------------------------------------------------------------------------

TEST_F(ReadableViewTest, offersAttachmentsOnlyForADocumentWithFiles)
{
    EInvoiceDocument document;
    // Without files there are four tabs and XML is the last, at index 3. Attachments are added
    // behind it, so the indices of the other tabs stay the same in both forms.
    EInvoiceReadableView plain(readingOf(document));
    EXPECT_EQ(plain.tabs().size(), 4);
    EXPECT_EQ(plain.tabBar()->segment(3)->text(), QStringLiteral("XML"));

    document.extraEmbeddedFiles << EInvoiceDocument::EmbeddedFile { QUuid::createUuid(), QStringLiteral("a.txt"), "x",
        {}, {} };
    EInvoiceReadableView withFile(readingOf(document));
    ASSERT_EQ(withFile.tabs().size(), 5);
    EXPECT_EQ(withFile.tabBar()->segment(4)->text(), QStringLiteral("Anhänge"));

    // An attachment stated in the invoice counts as much as a file embedded in the PDF, even if
    // none of its fields is filled.
    document.extraEmbeddedFiles.clear();
    document.attachments << EInvoiceDocument::Attachment {};
    EXPECT_EQ(EInvoiceReadableView::availableTabs(document).last(), EInvoiceReadableView::Tab::attachments);
}

TEST_F(ReadableViewTest, xmlTitleIsNeverTranslated)
{
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    // EXPECT and not ASSERT, since a failed ASSERT would leave the test before the language is set
    // back, and later tests compare German texts.
    EXPECT_EQ(EInvoiceReadableView::title(EInvoiceReadableView::Tab::xml), QStringLiteral("XML"));
    LocalizedStrings::setInterfaceLanguage(QString());
    // The raw value is compared exactly, so the title XML is not accepted in place of the
    // lower-case xml.
    EXPECT_EQ(EInvoiceReadableView::tabFromRawValue(QStringLiteral("xml")), EInvoiceReadableView::Tab::xml);
    EXPECT_EQ(EInvoiceReadableView::tabFromRawValue(QStringLiteral("XML")), std::nullopt);
}

TEST_F(ReadableViewTest, tabBarChoosesTheShownTabAndOpensOnTheOverview)
{
    EInvoiceReadableView view(readFile(examplePath(QStringLiteral("cii/CII_example1.xml"))));
    view.resize(900, 700);
    view.show();
    EXPECT_EQ(view.currentTab(), EInvoiceReadableView::Tab::overview);
    EXPECT_EQ(view.currentContent()->objectName(), QStringLiteral("eInvoiceOverview"));
    // The overview comes last in the list because the view opens on it: as the first click it
    // would change nothing and prove nothing.
    const QList<std::pair<int, QString>> choices { { 1, QStringLiteral("eInvoiceLines") },
        { 2, QStringLiteral("eInvoiceChecks") }, { 3, QStringLiteral("eInvoiceXMLSource") },
        { 0, QStringLiteral("eInvoiceOverview") } };
    for (const auto& [index, name] : choices) {
        QTest::mouseClick(view.tabBar()->segment(index), Qt::LeftButton);
        // The segments and the list of tabs must share their indices, or a click would open a
        // neighbour's page.
        EXPECT_EQ(view.currentTab(), view.tabs().at(index));
        EXPECT_EQ(view.currentContent()->objectName(), name);
        EXPECT_TRUE(view.currentContent()->isVisible());
    }
}

TEST_F(ReadableViewTest, checkBadgeCountsWarningsOnly)
{
    EInvoiceReading reading;
    CheckResult info;
    info.severity = CheckResult::Severity::info;
    CheckResult warning;
    warning.severity = CheckResult::Severity::warning;
    // Two hints and no warning still read Geprüft in green; only warnings change the text and the
    // colour.
    reading.checks = { info, info };
    // The check badge is the last in the header, so last() finds it however many badges stand
    // before it.
    EXPECT_EQ(EInvoiceHeader(reading).badges().last()->text(), QStringLiteral("Geprüft"));
    EXPECT_EQ(EInvoiceHeader(reading).badges().last()->color(), DesignTokens::green());
    reading.checks << warning << warning;
    EInvoiceHeader header(reading);
    EXPECT_EQ(header.badges().last()->text(), QStringLiteral("2 Warnungen"));
    EXPECT_EQ(header.badges().last()->color(), DesignTokens::orange());
    reading.checks = { warning };
    EXPECT_EQ(EInvoiceHeader(reading).badges().last()->text(), QStringLiteral("1 Warnung"));
}

TEST_F(ReadableViewTest, headerTitleAndPartiesLine)
{
    EInvoiceReading reading;
    EXPECT_EQ(EInvoiceHeader(reading).title()->text(), QStringLiteral("Ohne Rechnungsnummer"));
    reading.document.number = QStringLiteral("R-17");
    reading.document.buyer.name = QStringLiteral("Muster Design");
    EInvoiceHeader buyerOnly(reading);
    EXPECT_EQ(buyerOnly.title()->text(), QStringLiteral("Nr. R-17"));
    EXPECT_EQ(texts(buyerOnly.parties()), QStringList { QStringLiteral("Muster Design") });
    // The arrow needs a name on both sides. With the buyer alone here, and with the seller alone
    // at the end, it must not exist.
    EXPECT_FALSE(buyerOnly.parties()->findChild<QWidget*>(QStringLiteral("partiesArrow")));
    reading.document.seller.name = QStringLiteral("Cloud AG");
    EInvoiceHeader both(reading);
    EXPECT_EQ(texts(both.parties()), (QStringList { QStringLiteral("Cloud AG"), QStringLiteral("Muster Design") }));
    EXPECT_TRUE(both.parties()->findChild<QWidget*>(QStringLiteral("partiesArrow")));
    // reset makes the name missing again, which is the counterpart of the buyer-only case: the
    // arrow has to go although the seller is still there.
    reading.document.buyer.name.reset();
    EInvoiceHeader sellerOnly(reading);
    EXPECT_FALSE(sellerOnly.parties()->findChild<QWidget*>(QStringLiteral("partiesArrow")));
}

TEST_F(ReadableViewTest, headerAmountIsTheAmountDueElseTheGrossTotal)
{
    // The amounts are plain C strings so that a null pointer can stand for an amount the document
    // does not state.
    struct Case
    {
        const char* due;
        const char* gross;
        std::optional<QDate> dueDate;
        QString amount;
        QString caption;
    };
    // Amount and caption are chosen apart. The amount is the one due, else the gross total, else a
    // dash. The caption looks at the due date first, so the fourth case shows 200,00 under Fällig
    // am 30.04.2025 although no amount due is stated. Without a date it reads Fälliger Betrag if
    // an amount due exists, else Gesamtbetrag, even above the dash of the last case.
    const QList<Case> cases {
        { "119.00", "200.00", QDate(2025, 4, 30), euro(QStringLiteral("119,00")),
            QStringLiteral("Fällig am 30.04.2025") },
        { "119.00", "200.00", std::nullopt, euro(QStringLiteral("119,00")), QStringLiteral("Fälliger Betrag") },
        { nullptr, "200.00", std::nullopt, euro(QStringLiteral("200,00")), QStringLiteral("Gesamtbetrag") },
        { nullptr, "200.00", QDate(2025, 4, 30), euro(QStringLiteral("200,00")),
            QStringLiteral("Fällig am 30.04.2025") },
        { nullptr, nullptr, std::nullopt, QStringLiteral("–"), QStringLiteral("Gesamtbetrag") },
    };
    for (const Case& c : cases) {
        EInvoiceDocument document;
        document.currencyCode = QStringLiteral("EUR");
        // dec is called only for a given number; for a null pointer the field stays unset, which
        // is not the same as zero.
        if (c.due)
            document.totals.due = dec(c.due);
        if (c.gross)
            document.totals.grossTotal = dec(c.gross);
        document.dueDate = c.dueDate;
        EInvoiceHeader header(readingOf(document));
        EXPECT_EQ(header.amount()->text(), c.amount);
        EXPECT_EQ(header.caption()->text(), c.caption);
    }
}

TEST_F(ReadableViewTest, amountsWithoutCurrencyFollowTheCompanysCountry)
{
    EInvoiceDocument document;
    document.totals.grossTotal = dec("1234.50");
    document.currencyCode = QStringLiteral("USD");
    EXPECT_EQ(EInvoiceHeader::amountText(document), QStringLiteral("1.234,50\u00A0$"));
    // Without a currency of its own the document is shown in euros, and in francs as soon as the
    // company is Swiss. The same document gives both texts, so only the setting can cause the
    // difference.
    document.currencyCode.reset();
    EXPECT_EQ(EInvoiceHeader::amountText(document), euro(QStringLiteral("1.234,50")));
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    // startsWith, because CHF stands before the number, whereas the euro and dollar signs stand
    // behind it.
    EXPECT_TRUE(EInvoiceHeader::amountText(document).startsWith(QStringLiteral("CHF")));
    // The overview must use the same fallback, or header and table would name two currencies for
    // one amount.
    EInvoiceOverview overview(readingOf(document));
    EXPECT_TRUE(texts(&overview).contains(EInvoiceHeader::amountText(document)));
}

TEST_F(ReadableViewTest, aSwissCompanyReadsTheTaxAsMWST)
{
    EInvoiceDocument document;
    // The document stays in francs through all three runs and only the company's country changes,
    // so the word for the tax cannot come from the currency.
    document.currencyCode = QStringLiteral("CHF");
    document.totals.vatTotal = dec("8.10");
    document.totals.grossTotal = dec("108.10");
    // An entry with nothing but its type code has no rate or category to show, so its title is the
    // bare word for the tax.
    EInvoiceDocument::VATBreakdownEntry plain;
    plain.taxTypeCode = QStringLiteral("VAT");
    document.vatBreakdown << plain;
    struct Case
    {
        const char* country;
        QString word;
        QString breakdown;
    };
    for (const Case& c : { Case { "DE", QStringLiteral("Umsatzsteuer"), QStringLiteral("Umsatzsteuer-Aufschlüsselung") },
             Case { "AT", QStringLiteral("Umsatzsteuer"), QStringLiteral("Umsatzsteuer-Aufschlüsselung") },
             Case { "CH", QStringLiteral("MWST"), QStringLiteral("MWST-Aufschlüsselung") } }) {
        CurrencyStore::setActiveCompanyCountry(QString::fromLatin1(c.country));
        EInvoiceOverview overview(readingOf(document));
        const QStringList shown = texts(&overview);
        // The total's row and the breakdown's only entry both carry the word.
        EXPECT_EQ(shown.count(c.word), 2) << c.country << ": " << qPrintable(shown.join(u'|'));
        EXPECT_TRUE(shown.contains(c.breakdown)) << c.country;
        // Works in both directions: for Switzerland no text may contain Umsatzsteuer, not even
        // inside a longer word, while for the other two countries at least one must.
        EXPECT_EQ(c.word != QStringLiteral("MWST"), shown.join(u'|').contains(QStringLiteral("Umsatzsteuer"))) << c.country;
    }
}

TEST_F(ReadableViewTest, headerStacksTheAmountUnderTheIdentityWhenNarrow)
{
    EInvoiceReadableView view(readFile(examplePath(QStringLiteral("cii/CII_example1.xml"))));
    // At 1000 pixels identity and amount fit side by side; at the 330 used further down they do
    // not.
    view.resize(1000, 600);
    view.show();
    EInvoiceHeader* header = view.header();
    // Laid out wide: the amount at the far side of the identity.
    TestSupport::waitUntil([&] {
        // The mode alone is not enough, as the widgets move only when the layout has run, so the
        // wait asks for mode and position together. Positions are mapped to the header because the
        // labels may sit in nested widgets with coordinates of their own.
        return header->arrangement()->isWide() && header->amount()->mapTo(header, QPoint()).x() > header->width() / 2;
    });
    // The result of the wait is not used. The expectations state the condition again, so a timeout
    // still tells which part of it failed.
    EXPECT_TRUE(header->arrangement()->isWide());
    EXPECT_GT(header->amount()->mapTo(header, QPoint()).x(), header->width() / 2);
    view.resize(330, 600);
    // Laid out narrow: the amount under the title, at the leading edge.
    TestSupport::waitUntil([&] {
        return !header->arrangement()->isWide()
            && header->amount()->mapTo(header, QPoint()).y() > header->title()->mapTo(header, QPoint()).y()
            && header->amount()->mapTo(header, QPoint()).x() < 40;
    });
    EXPECT_FALSE(header->arrangement()->isWide());
    EXPECT_GT(header->amount()->mapTo(header, QPoint()).y(), header->title()->mapTo(header, QPoint()).y());
    // Less than 40 pixels from the left edge counts as leading, which leaves room for a margin.
    EXPECT_LT(header->amount()->mapTo(header, QPoint()).x(), 40);
}

TEST_F(ReadableViewTest, pagesAreACentredColumnOfAtMost820Points)
{
    EInvoiceOverview overview(readFile(examplePath(QStringLiteral("cii/CII_example1.xml"))));
    overview.resize(1400, 800);
    overview.show();
    // At 1400 pixels the window is wider than the limit, so the column has to stop growing at
    // maximumColumnWidth.
    TestSupport::waitUntil([&] { return overview.column()->width() == EInvoiceScroll::maximumColumnWidth; });
    const QRect column = overview.column()->geometry();
    EXPECT_EQ(column.width(), EInvoiceScroll::maximumColumnWidth);
    // Two pixels of tolerance absorb rounding: QRect::center gives whole numbers, and half of an
    // odd width loses its fraction as well.
    EXPECT_NEAR(column.center().x(), overview.viewport()->width() / 2, 2);
    overview.resize(500, 800);
    // Below the limit the column takes the room there is, less 32 pixels in all. It is measured
    // against the viewport and not the 500 pixels of the window, since a scroll bar may take part
    // of those.
    TestSupport::waitUntil([&] { return overview.column()->width() == overview.viewport()->width() - 32; });
    EXPECT_EQ(overview.column()->width(), overview.viewport()->width() - 32);
}

TEST_F(ReadableViewTest, everyTextFollowsTheApplicationsTextSize)
{
    // This PDF carries embedded files, so the view gets its attachments tab too and the texts
    // there are covered.
    EInvoiceReadableView view(readFile(QStringLiteral(PDF_FIXTURES_DIR "/attachments.pdf")));
    view.resize(900, 700);
    view.show();
    // Every tab built, so that its texts exist.
    for (qsizetype index = view.tabs().size() - 1; index >= 0; --index)
        view.setCurrentTab(view.tabs().at(index));
    // Only widgets that show text or a symbol are collected. A plain container has a font as well,
    // but its size would say nothing about what the reader sees.
    QList<QWidget*> texts;
    for (QWidget* widget : view.findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(widget) || qobject_cast<EInvoiceBadge*>(widget)
            || qobject_cast<EInvoiceCopyButton*>(widget) || qobject_cast<QToolButton*>(widget)
            || qobject_cast<QPlainTextEdit*>(widget))
            texts << widget;
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(texts.size(), 50);
    // Holds the sizes in the order of the widget list; both are read with one index, so neither
    // may change until the comparison is done.
    QList<double> before;
    for (const QWidget* widget : texts)
        before << widget->font().pointSizeF();
    AppFontScale::shared().setFactor(1.3);
    // Failures are gathered first and reported together, so one run names each text that kept its
    // size by class and object name.
    QStringList unscaled;
    for (qsizetype index = 0; index < texts.size(); ++index)
        if (texts.at(index)->font().pointSizeF() <= before.at(index))
            unscaled << QString::fromLatin1(texts.at(index)->metaObject()->className()) + u' '
                    + texts.at(index)->objectName();
    // The badges stay whole in their strip at the larger size.
    const QWidget* badge = view.header()->badges().first();
    const QWidget* strip = view.header()->findChild<QWidget*>(QStringLiteral("badgeLine"));
    // The strip gets its new height only when the layout has run after the change of font, so the
    // test gives it up to a second.
    TestSupport::waitUntil([&] { return strip->height() >= badge->height(); }, 1000);
    EXPECT_GE(strip->height(), badge->height()) << strip->sizeHint().height() << " " << strip->minimumHeight() << " "
                                                << strip->maximumHeight() << " " << badge->sizeHint().height();
    // The scale is shared by the whole process and TearDown leaves it alone. No ASSERT may stand
    // between the change to 1.3 and this line, as a failure there would leave the larger size to
    // the tests that follow.
    AppFontScale::shared().setFactor(1.0);
    EXPECT_TRUE(unscaled.isEmpty()) << qPrintable(unscaled.join(QStringLiteral(", ")));
}

// ---- Copy ----------------------------------------------------------------------------------------

TEST_F(ReadableViewTest, copyPutsExactlyTheValueOnTheClipboardAndShowsTheCheckmark)
{
    // The clipboard starts with HTML, so the check for hasHtml proves that copying replaces the
    // old content as a whole and does not merely add a plain text to it. setMimeData takes
    // ownership of the object, hence no delete.
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>old</b>"));
    QApplication::clipboard()->setMimeData(rich);
    // The shown text has a blank and capitals, the copy value neither, so the clipboard tells
    // which of the two was taken.
    EInvoiceRow row(QStringLiteral("IBAN"), QStringLiteral("DE89 3704"),
        { .isMono = true, .copyValue = QStringLiteral("de893704") });
    row.show();
    ASSERT_TRUE(row.copyButton());
    QTest::mouseClick(row.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("de893704"));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
    EXPECT_EQ(row.copyButton()->currentSymbol(), QStringLiteral("checkmark"));
    // The looks and the second click come from timers started after the button's own, so they run in
    // due order however slow the machine is: just before the checkmark's time is over, the second
    // click 0.7 s after the first, and 0.3 s before the second click's own full time would be over.
    constexpr int duration = EInvoiceCopyButton::checkmarkDuration;
    bool shownJustBeforeItsTime = false;
    bool shownAtSecondClick = false;
    // Optional, because an empty value means that the last timer has not run yet. The wait ends
    // when it is filled; a plain bool could not tell false from not yet.
    std::optional<bool> shownBeforeSecondWouldEnd;
    // The row is the context object of the timers, so calls that are still due are dropped if it
    // is destroyed.
    QTimer::singleShot(duration - 100, &row, [&] { shownJustBeforeItsTime = row.copyButton()->didCopy(); });
    QTimer::singleShot(700, &row, [&] {
        shownAtSecondClick = row.copyButton()->didCopy();
        QTest::mouseClick(row.copyButton(), Qt::LeftButton);
        // Started inside the second click, so its time counts from there. With the first click at
        // 0 it fires at 700 + duration − 300, which is 400 ms after the first checkmark's time is
        // over and 300 ms before the end of a restarted one. A checkmark still shown then must
        // have been prolonged.
        QTimer::singleShot(duration - 300, &row, [&] { shownBeforeSecondWouldEnd = row.copyButton()->didCopy(); });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownBeforeSecondWouldEnd.has_value(); }, 10000));
    EXPECT_TRUE(shownAtSecondClick);
    EXPECT_TRUE(shownJustBeforeItsTime) << "the checkmark stays its full time";
    EXPECT_FALSE(*shownBeforeSecondWouldEnd) << "a second click does not stretch the first one's time";
    EXPECT_EQ(row.copyButton()->currentSymbol(), QStringLiteral("doc.on.doc"));
}

TEST_F(ReadableViewTest, rowValueWrapsOnlyWhenItsRoomIsUsedUp)
{
    EInvoiceRow row(QStringLiteral("Verwendungszweck"),
        QStringLiteral("Rechnung 2025-0042 vom 31. März für Wartung und Pflege"), { .copyValue = QStringLiteral("x") });
    // At 900 pixels the text fits on one line, and the value's height there becomes the measure
    // for the wrapped case.
    row.resize(900, 40);
    row.show();
    TestSupport::deliverQueued();
    EXPECT_FALSE(row.value()->wordWrap());
    const int oneLine = row.value()->height();
    // The row stands alone, with no parent layout to ask for its height at a given width, so the
    // test does that itself.
    row.resize(220, row.heightForWidth(220));
    TestSupport::waitUntil([&] { return row.value()->wordWrap(); });
    EXPECT_TRUE(row.value()->wordWrap());
    // More than double the single line shows that the height follows the wrapped text; too small a
    // height would cut off its lower lines.
    EXPECT_GT(row.heightForWidth(220), oneLine * 2);
}

// A capital umlaut at the top of a row reaches above the font's ascent; none of it may lie above the
// label's top, where it is cut off, at any text size and in the mono font as well.
TEST_F(ReadableViewTest, capitalUmlautsAtTheTopOfARowKeepTheirDots)
{
    // Works out where the ink of the text begins, counted from the label's top. Contents top plus
    // ascent gives the baseline, and tightBoundingRect measures from there, with a negative top
    // for ink above it. With a contents top of 3, an ascent of 14 and a tight top of −16 the ink
    // starts at 1 and is whole; with a contents top of 0 it starts at −2 and the dots are cut.
    const auto glyphTop = [](const QLabel* text) {
        const QFontMetrics metrics(text->font());
        return text->contentsRect().top() + metrics.ascent() + metrics.tightBoundingRect(text->text()).top();
    };
    for (const double factor : { 1.0, 1.3 }) {
        AppFontScale::shared().setFactor(factor);
        // Three forms of the row, since another font and a copy button can each change where the
        // text sits.
        for (const EInvoiceRow::Options& options :
            { EInvoiceRow::Options {}, EInvoiceRow::Options { .isMono = true }, EInvoiceRow::Options { .copyValue = u"x"_qs } }) {
            EInvoiceRow row(QStringLiteral("Übertrag"), QStringLiteral("Überweisung"), options);
            // Exactly the height the row asks for, so no spare room can hide a text that is too
            // tall for it.
            row.resize(600, row.sizeHint().height());
            row.show();
            TestSupport::deliverQueued();
            // Adds the factor to the failure messages, which would otherwise not tell at which
            // text size an expectation failed.
            SCOPED_TRACE(factor);
            EXPECT_GE(glyphTop(row.label()), 0);
            EXPECT_GE(glyphTop(row.value()), 0);
            EXPECT_LE(row.value()->geometry().bottom(), row.rect().bottom());
            // Compares where the contents of label and value begin, position plus inner margin.
            // The two may split that sum differently as long as it comes out equal.
            EXPECT_EQ(row.label()->y() + row.label()->contentsRect().top(), row.value()->y() + row.value()->contentsRect().top())
                << "label and value keep one baseline";
        }
    }
    AppFontScale::shared().setFactor(1.0);
}

TEST_F(ReadableViewTest, rowWithoutCopyValueHasNoButtonButASelectableValue)
{
    EInvoiceRow row(QStringLiteral("BIC"), QStringLiteral("COBADEFFXXX"), { .isMono = true, .isAmount = true });
    EXPECT_FALSE(row.copyButton());
    // Without a button, marking the text with the mouse is the way left to copy it.
    EXPECT_TRUE(row.value()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(FontCheck::atAnotherAdvance(row.value()->font()), QString()) << "a monospaced value lines up";
}

// ---- Overview -------------------------------------------------------------------------------------

TEST_F(ReadableViewTest, overviewShowsTheSectionsWhoseConditionsHold)
{
    // A document without content still gets three cards, the amounts and both parties; the other
    // sections need something to show.
    EInvoiceDocument bare;
    EXPECT_EQ(sectionTitles(EInvoiceOverview(readingOf(bare))),
        (QStringList { QStringLiteral("Beträge"), QStringLiteral("Verkäufer"), QStringLiteral("Käufer") }));
    EInvoiceOverview bareOverview(readingOf(bare));
    EXPECT_TRUE(bareOverview.sections().first()->findChildren<EInvoiceRow*>().isEmpty());
    EXPECT_FALSE(bareOverview.findChild<QLabel*>(QStringLiteral("amountDue")));
    // Without any amount the card says so.
    const QLabel* none = bareOverview.findChild<QLabel*>(QStringLiteral("amountsEmpty"));
    ASSERT_TRUE(none);
    // Compared with the string table first and with the German words after that, so both the key
    // in use and the text behind it are pinned.
    EXPECT_EQ(none->text(), LocalizedStrings::text(QStringLiteral("einvoice.amounts.empty")));
    EXPECT_EQ(none->text(), QStringLiteral("Diese E-Rechnung nennt keine Beträge."));

    EInvoiceDocument full = bare;
    // From here on something is added for each optional section. The discount line alone brings
    // two cards, Skonto and Zahlung, while an empty delivery and an empty breakdown entry are
    // enough for theirs.
    full.paymentTermsText = QStringLiteral("#SKONTO#TAGE=14#PROZENT=2.00#");
    full.orderReference = QStringLiteral("PO-1");
    full.delivery = EInvoiceDocument::Delivery {};
    full.vatBreakdown << EInvoiceDocument::VATBreakdownEntry {};
    EInvoiceDocument::AllowanceCharge charge;
    // One surcharge and no allowance is enough for the card the two share.
    charge.isCharge = true;
    full.charges << charge;
    full.notes << EInvoiceDocument::Note { QUuid::createUuid(), QStringLiteral("Danke"), std::nullopt };
    const EInvoiceOverview overview(readingOf(full));
    // The order matters beyond the looks: this and other tests reach a card by its place in the
    // list, for example the payment card at index 2 here and at index 1 when there is no discount.
    EXPECT_EQ(sectionTitles(overview),
        (QStringList { QStringLiteral("Beträge"), QStringLiteral("Skonto"), QStringLiteral("Zahlung"),
            QStringLiteral("Verkäufer"), QStringLiteral("Käufer"), QStringLiteral("Referenzen"),
            QStringLiteral("Leistung und Lieferung"), QStringLiteral("Umsatzsteuer-Aufschlüsselung"),
            QStringLiteral("Nachlässe und Zuschläge"), QStringLiteral("Bemerkungen") }));
    // The terms hold nothing but a discount line: the payment card stands without rows.
    EXPECT_TRUE(overview.sections().at(2)->findChildren<EInvoiceRow*>().isEmpty());
    EXPECT_FALSE(overview.findChild<QWidget*>(QStringLiteral("paymentTerms")));
}

TEST_F(ReadableViewTest, amountRowsLeaveOutZeroDeductionsButKeepZeroTotals)
{
    EInvoiceDocument document;
    document.currencyCode = QStringLiteral("EUR");
    // Zero is written once as 0.00 and once as 0, since the value decides and not its digits.
    document.totals.allowanceTotal = dec("0.00");
    document.totals.prepaid = dec("0");
    document.totals.netTotal = dec("0.00");
    // One cent with a minus sign: a small or negative rounding must be shown, only zero deductions
    // are left out.
    document.totals.roundingAmount = dec("-0.01");
    // The amount is set but the document names no tax currency for it, and the row is expected to
    // stay away.
    document.totals.vatTotalInTaxCurrency = dec("5.00");
    // The overview is a temporary that dies at the end of this statement. Its texts are taken out
    // as strings, so no pointer to one of its widgets is left behind.
    const QStringList shown = texts(EInvoiceOverview(readingOf(document)).sections().first());
    EXPECT_FALSE(shown.contains(QStringLiteral("Nachlässe")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Bereits gezahlt")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Netto")));
    EXPECT_TRUE(shown.contains(euro(QStringLiteral("0,00"))));
    EXPECT_TRUE(shown.contains(QStringLiteral("Rundung")));
    EXPECT_TRUE(shown.contains(euro(QStringLiteral("-0,01"))));
    // filter finds parts of a text; contains would need the whole label, which would go on with a
    // currency.
    EXPECT_FALSE(shown.filter(QStringLiteral("Umsatzsteuer in")).size());
    EXPECT_FALSE(shown.contains(QStringLiteral("Diese E-Rechnung nennt keine Beträge.")));
}

TEST_F(ReadableViewTest, skontoTierShowsItsLastDayAndTheAmountAfterDiscount)
{
    EInvoiceDocument document;
    document.currencyCode = QStringLiteral("EUR");
    // The last day is 31 March plus 14 days, 14 April. For the amount, 2 % of 119.00 is 2.38,
    // which leaves 116.62.
    document.issueDate = QDate(2025, 3, 31);
    document.totals.due = dec("119.00");
    document.paymentTermsText = QStringLiteral("Zahlbar sofort.\n#SKONTO#TAGE=14#PROZENT=2.00#\n");
    EInvoiceOverview overview(readingOf(document));
    EXPECT_EQ(textOf(&overview, QStringLiteral("skontoUntil")), QStringLiteral("bis 14.04.2025"));
    EXPECT_EQ(textOf(&overview, QStringLiteral("skontoAmount")), euro(QStringLiteral("116,62")));
    const QStringList shown = texts(&overview);
    EXPECT_TRUE(shown.contains(QStringLiteral("statt ") + euro(QStringLiteral("119,00"))));
    EXPECT_TRUE(shown.contains(QStringLiteral("2 % Skonto bei Zahlung innerhalb von 14 Tagen")));
    // The terms block keeps the sentence alone.
    EXPECT_TRUE(shown.contains(QStringLiteral("Zahlbar sofort.")));

    // A stated base replaces the amount due in the percentage only: 3 % of 100.00 is 3.00, and
    // that is taken off the 150.00 due, giving 147.00. Taken from 150.00 the discount would be
    // 4.50.
    document.paymentTermsText = QStringLiteral("#SKONTO#TAGE=10#PROZENT=3#BASISBETRAG=100.00#");
    document.totals.due = dec("150.00");
    EInvoiceOverview withBase(readingOf(document));
    EXPECT_EQ(textOf(&withBase, QStringLiteral("skontoAmount")), euro(QStringLiteral("147,00")));

    // Without an amount due there is nothing to reduce, and without an issue date no day to count
    // from. Both labels must then be absent and not filled with a dash.
    document.totals.due.reset();
    document.issueDate.reset();
    EInvoiceOverview bare(readingOf(document));
    EXPECT_FALSE(bare.findChild<QLabel*>(QStringLiteral("skontoAmount")));
    EXPECT_FALSE(bare.findChild<QLabel*>(QStringLiteral("skontoUntil")));
}

TEST_F(ReadableViewTest, paymentRowsInTheirOrder)
{
    EInvoiceDocument document;
    EInvoiceDocument::PaymentInstructions payment;
    payment.meansTypeCode = QStringLiteral("58");
    payment.creditTransfers << EInvoiceDocument::PaymentInstructions::CreditTransfer { QUuid::createUuid(),
        QStringLiteral("de89 3704 0044 0532 0130 00"), QStringLiteral("Cloud AG"), QStringLiteral("COBADEFFXXX") };
    // The second account has nothing but its IBAN, so holder and bank must add no empty rows for
    // it.
    payment.creditTransfers << EInvoiceDocument::PaymentInstructions::CreditTransfer { QUuid::createUuid(),
        QStringLiteral("AT611904300234573201"), std::nullopt, std::nullopt };
    // With the first field unset the card's row shows the second alone, here M. Muster.
    payment.card = EInvoiceDocument::PaymentInstructions::Card { std::nullopt, QStringLiteral("M. Muster") };
    payment.directDebit = EInvoiceDocument::PaymentInstructions::DirectDebit { std::nullopt,
        QStringLiteral("DE98ZZZ09999999999"), std::nullopt };
    document.payment = payment;
    EInvoiceOverview overview(readingOf(document));
    QStringList labels;
    // findChildren follows the order of the child lists, so the labels gathered from it also prove
    // the order of the rows.
    QList<EInvoiceRow*> rows = overview.sections().at(1)->findChildren<EInvoiceRow*>();
    for (const EInvoiceRow* row : rows)
        labels << row->label()->text();
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("Zahlungsart"), QStringLiteral("IBAN"), QStringLiteral("BIC"),
            QStringLiteral("Kontoinhaber"), QStringLiteral("IBAN"), QStringLiteral("Karte"),
            QStringLiteral("Gläubiger-ID") }));
    EXPECT_EQ(rows.at(0)->value()->text(), QStringLiteral("SEPA-Überweisung"));
    EXPECT_EQ(rows.at(1)->value()->text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    ASSERT_TRUE(rows.at(1)->copyButton());
    // The button gives the received spelling without its blanks: the small de stays, although the
    // row shows it in capitals.
    EXPECT_EQ(rows.at(1)->copyButton()->value(), QStringLiteral("de89370400440532013000"));
    EXPECT_EQ(rows.at(5)->value()->text(), QStringLiteral("M. Muster"));
    // Values with and without a copy button end on one edge, so the BIC stands under the IBAN.
    overview.resize(900, 800);
    overview.show();
    TestSupport::deliverQueued();
    QWidget* card = overview.sections().at(1);
    // Gives the right edge of a value in the card's coordinates. The rows cannot be compared by
    // their own x positions, as each value has its row as a frame of reference.
    const auto valueEnd = [card](const EInvoiceRow* row) {
        return row->value()->mapTo(card, QPoint(row->value()->width(), 0)).x();
    };
    for (const EInvoiceRow* row : rows)
        EXPECT_EQ(valueEnd(row), valueEnd(rows.at(1))) << qPrintable(row->label()->text());
    EXPECT_FALSE(rows.at(2)->copyButton()) << "the BIC itself offers no copy";

    // A code without a known name is shown with its number, so the information is not lost.
    payment.meansTypeCode = QStringLiteral("77");
    document.payment = payment;
    EXPECT_EQ(
        EInvoiceOverview(readingOf(document)).sections().at(1)->findChildren<EInvoiceRow*>().first()->value()->text(),
        QStringLiteral("Zahlungsart 77"));
    // A free text without a code makes no row Zahlungsart; the card then starts with another row.
    payment.meansTypeCode.reset();
    payment.meansText = QStringLiteral("Überweisung");
    document.payment = payment;
    EXPECT_NE(
        EInvoiceOverview(readingOf(document)).sections().at(1)->findChildren<EInvoiceRow*>().first()->label()->text(),
        QStringLiteral("Zahlungsart"));
}

TEST_F(ReadableViewTest, referencesCallTheBuyerReferenceLeitwegIDForXRechnung)
{
    EInvoiceDocument document;
    document.buyerReference = QStringLiteral("04011000-12345-03");
    document.projectReference = QStringLiteral("Umbau");
    // The second of the three earlier invoices has neither number nor date and gets no row. That
    // leaves four rows: the buyer reference, the project and two invoices.
    document.precedingInvoices << EInvoiceDocument::PrecedingInvoice { QUuid::createUuid(), QStringLiteral("R-1"),
        QDate(2025, 1, 2) } << EInvoiceDocument::PrecedingInvoice {}
                               << EInvoiceDocument::PrecedingInvoice { QUuid::createUuid(), QStringLiteral("R-2"),
                                      std::nullopt };
    document.profile = EInvoiceProfile::facturX(QStringLiteral("EN 16931"));
    QList<EInvoiceOverview::ReferenceRow> rows = EInvoiceOverview::references(document);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0),
        (EInvoiceOverview::ReferenceRow { QStringLiteral("Käuferreferenz"), *document.buyerReference, true, true }));
    EXPECT_EQ(rows.at(1),
        (EInvoiceOverview::ReferenceRow { QStringLiteral("Projekt"), QStringLiteral("Umbau"), false, false }));
    // A number with a date is joined by vom; without a date the number stands alone, as in the row
    // after it.
    EXPECT_EQ(rows.at(2).value, QStringLiteral("R-1 vom 02.01.2025"));
    EXPECT_EQ(rows.at(3).value, QStringLiteral("R-2"));
    // Only the profile changes here, so the new label for the same value can come from nowhere
    // else.
    document.profile = EInvoiceProfile::xrechnung(QStringLiteral("3.0"));
    EXPECT_EQ(EInvoiceOverview::references(document).first().label, QStringLiteral("Leitweg-ID"));
    // An empty reference drops its row just as a missing one would, and the project moves up to
    // the first place.
    document.buyerReference = QString();
    EXPECT_EQ(EInvoiceOverview::references(document).first().label, QStringLiteral("Projekt"));
}

TEST_F(ReadableViewTest, vatBreakdownTitlesDividersAndTheDerivedBadge)
{
    EInvoiceDocument document;
    document.currencyCode = QStringLiteral("EUR");
    EInvoiceDocument::VATBreakdownEntry plain;
    // Small letters count as well: vat gives the same title as VAT.
    plain.taxTypeCode = QStringLiteral("vat");
    document.vatBreakdown << plain;
    EInvoiceOverview single(readingOf(document));
    EXPECT_TRUE(texts(&single).contains(QStringLiteral("Umsatzsteuer")));
    // Dividers stand between the entries, so one entry has none and the three further down have
    // two.
    EXPECT_TRUE(single.findChildren<QWidget*>(QStringLiteral("vatDivider")).isEmpty());
    EXPECT_FALSE(single.findChild<QWidget*>(QStringLiteral("derivedBadge")));

    EInvoiceDocument::VATBreakdownEntry reverse;
    reverse.categoryCode = QStringLiteral("AE");
    reverse.rate = dec("0");
    EInvoiceDocument::VATBreakdownEntry exempt;
    exempt.rate = dec("19.00");
    // Only the reason's code is given and no text, so the wording expected below has to come from
    // the code.
    exempt.exemptionReasonCode = QStringLiteral("VATEX-EU-132");
    document.vatBreakdown << reverse << exempt;
    EInvoiceOverview three(readingOf(document));
    EXPECT_EQ(three.findChildren<QWidget*>(QStringLiteral("vatDivider")).size(), 2);
    EXPECT_TRUE(texts(&three).contains(QStringLiteral("0 % · Umkehr der Steuerschuld")));
    EXPECT_TRUE(texts(&three).contains(QStringLiteral("Steuerbefreit nach Art. 132 MwStSystRL")));

    // Without a breakdown of its own the lines give one, marked as derived.
    const EInvoiceReading example = readFile(examplePath(QStringLiteral("cii/CII_example1.xml")));
    // A copy of the parsed document, so its breakdown can be cleared while the lines stay in
    // place; they are what the breakdown is then worked out from.
    EInvoiceDocument derived = example.document;
    derived.vatBreakdown.clear();
    // Makes sure that the example's lines do give a breakdown. Without that a missing badge would
    // say nothing about the view.
    ASSERT_TRUE(derived.hasDerivedVATBreakdown());
    EInvoiceOverview withBadge(readingOf(derived));
    EXPECT_TRUE(withBadge.findChild<QWidget*>(QStringLiteral("derivedBadge")));
}

TEST_F(ReadableViewTest, allowanceWithoutReasonOrAmount)
{
    EInvoiceDocument document;
    document.currencyCode = QStringLiteral("EUR");
    EInvoiceDocument::AllowanceCharge allowance;
    allowance.percent = dec("5");
    document.allowances << allowance;
    // last() is the card for allowances here, because the document has no notes, whose card would
    // come behind it.
    const QStringList shown = texts(EInvoiceOverview(readingOf(document)).sections().last());
    EXPECT_TRUE(shown.contains(QStringLiteral("Nachlass")));
    // U+2212 is the true minus sign, not the hyphen of the keyboard. It marks the deduction even
    // when the amount itself is unknown and shown as a dash.
    EXPECT_TRUE(shown.contains(QStringLiteral("\u2212 –")));
    // The percentage has no base amount, so no text of the kind 5 % von … may appear.
    EXPECT_TRUE(shown.filter(QStringLiteral(" von ")).isEmpty());
}

TEST_F(ReadableViewTest, deliveryRowsAndNotes)
{
    EInvoiceDocument document;
    // The period has no end. In 01.03.2025 – – the first dash joins the two dates and the second
    // stands for the missing one.
    document.billingPeriod = EInvoiceDocument::Period { QDate(2025, 3, 1), std::nullopt };
    EInvoiceDocument::Delivery delivery;
    // An address that holds only a second line adds no row to the list expected below.
    EInvoiceDocument::Address lineTwoOnly;
    lineTwoOnly.line2 = QStringLiteral("Hinterhaus");
    delivery.address = lineTwoOnly;
    delivery.locationID = EInvoiceDocument::IdentifierValue { QStringLiteral("4000001000005"), QStringLiteral("0088") };
    document.delivery = delivery;
    // Of the two subject codes only AAB has a name to show; the note with ZZZ appears with its
    // text alone.
    document.notes << EInvoiceDocument::Note { QUuid::createUuid(), QStringLiteral("Bitte Skonto beachten."),
        QStringLiteral("AAB") }
                   << EInvoiceDocument::Note { QUuid::createUuid(), QStringLiteral("Danke."), QStringLiteral("ZZZ") };
    EInvoiceOverview overview(readingOf(document));
    QStringList rows;
    // The card is found by its object name, section. and the title, so the test does not depend on
    // how many cards stand before it.
    for (const EInvoiceRow* row : overview.findChild<CardContainer*>(QStringLiteral("section.Leistung und Lieferung"))
                                      ->findChildren<EInvoiceRow*>())
        rows << row->label()->text() + u'=' + row->value()->text();
    EXPECT_EQ(rows,
        (QStringList {
            QStringLiteral("Leistungszeitraum=01.03.2025 – –"), QStringLiteral("Lieferort-ID=4000001000005") }));
    const QStringList notes = texts(overview.findChild<CardContainer*>(QStringLiteral("section.Bemerkungen")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Zahlungsbedingungen")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Danke.")));
    EXPECT_EQ(notes.size(), 4); // title, subject and text, text
}

TEST_F(ReadableViewTest, partyCardLinesAndLabels)
{
    EInvoiceDocument::Address address;
    // No street is given, so the lines must start with postcode and city and not with an empty
    // one. The padded small de also has to be trimmed before it can be looked up.
    address.postalCode = QStringLiteral("10115");
    address.city = QStringLiteral("Berlin");
    address.countryCode = QStringLiteral(" de ");
    EXPECT_EQ(EInvoicePartyCard::addressLines(address),
        (QStringList { QStringLiteral("10115 Berlin"), QStringLiteral("Deutschland") }));
    // Without a city the region stands alone, and a country code of blanks adds no line at all.
    EInvoiceDocument::Address region;
    region.subdivision = QStringLiteral("BY");
    region.countryCode = QStringLiteral("   ");
    EXPECT_EQ(EInvoicePartyCard::addressLines(region), QStringList { QStringLiteral("BY") });

    EInvoiceDocument::Party party;
    party.name = QStringLiteral("Cloud AG");
    // A trading name equal to the name is not repeated, which the count of one at the end of the
    // test checks.
    party.tradingName = QStringLiteral("Cloud AG");
    party.legalRegistrationID = EInvoiceDocument::IdentifierValue { QStringLiteral("123"), QStringLiteral("0002") };
    // The scheme decides the label. The second identifier's scheme has a trailing blank and so is
    // not recognised, which leaves it the general label Kennung.
    party.identifiers << EInvoiceDocument::IdentifierValue { QStringLiteral("4000001000005"), QStringLiteral("0088") }
                      << EInvoiceDocument::IdentifierValue { QStringLiteral("X"), QStringLiteral("0088 ") };
    party.electronicAddress = EInvoiceDocument::IdentifierValue { QStringLiteral("a@b.de"), QStringLiteral("EM") };
    // The contact exists but has no content, and must not add a row.
    party.contact = EInvoiceDocument::Contact {};
    EInvoicePartyCard card(QStringLiteral("Verkäufer"), QStringLiteral("building.2"), party);
    QStringList labels;
    for (const EInvoiceRow* row : card.findChildren<EInvoiceRow*>()) {
        labels << row->label()->text();
        EXPECT_FALSE(row->copyButton());
    }
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("SIREN (FR)"), QStringLiteral("GLN"), QStringLiteral("Kennung"),
            QStringLiteral("E-Adresse (E-Mail)") }));
    EXPECT_EQ(texts(&card).count(QStringLiteral("Cloud AG")), 1);
}

// ---- Lines ----------------------------------------------------------------------------------------

TEST_F(ReadableViewTest, lineCardsShowBadgesNamesQuantitiesAndTheStatedTotal)
{
    EInvoiceDocument document;
    document.currencyCode = QStringLiteral("EUR");
    // This is not the sum of the lines, so the check on linesTotal can tell that the stated total
    // is shown and nothing is added up.
    document.totals.lineTotal = dec("999.00");
    // The first two lines have no number of their own and are counted by their place, 1 and 2; the
    // third keeps its stated 20.
    EInvoiceDocument::Line priced;
    priced.quantity = dec("3");
    priced.unitCode = QStringLiteral("H87");
    priced.price.netPrice = dec("0.0125");
    priced.price.baseQuantity = dec("10");
    // Shown as stated; the card does not work it out from quantity and price.
    priced.lineTotal = dec("12.50");
    priced.vat.rate = dec("19");
    priced.vat.categoryCode = QStringLiteral("S");
    priced.item.name = QStringLiteral("Schrauben");
    EInvoiceDocument::Line textOnly;
    textOnly.item.name = QString();
    textOnly.vat.rate = dec("19");
    EInvoiceDocument::Line reverse;
    reverse.lineID = QStringLiteral("20");
    reverse.price.netPrice = dec("5");
    reverse.vat.rate = dec("0");
    reverse.vat.categoryCode = QStringLiteral("AE");
    document.lines << priced << textOnly << reverse;
    EInvoiceLines lines(document);

    QStringList badges;
    for (const EInvoiceBadge* badge : lines.findChildren<EInvoiceBadge*>(QStringLiteral("positionBadge")))
        badges << badge->text();
    EXPECT_EQ(badges, (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("20") }));
    const QList<QWidget*> cards = lines.findChildren<QWidget*>(QStringLiteral("lineCard"));
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("quantity")), QStringLiteral("3 Stück"));
    // The price keeps its four fraction digits, as rounding to cents would show 0,01. The base
    // quantity takes over the line's unit.
    EXPECT_EQ(
        textOf(cards.at(0), QStringLiteral("price")), euro(QStringLiteral("0,0125")) + QStringLiteral(" je 10 Stück"));
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("vatText")), QStringLiteral("USt. 19 %"));
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("lineAmount")), euro(QStringLiteral("12,50")));
    // A text line: no quantity row, an empty name kept empty, "–" as amount.
    EXPECT_FALSE(cards.at(1)->findChild<QWidget*>(QStringLiteral("quantityRow")));
    EXPECT_EQ(textOf(cards.at(1), QStringLiteral("itemName")), QString());
    EXPECT_EQ(textOf(cards.at(1), QStringLiteral("lineAmount")), QStringLiteral("–"));
    // A name that is missing altogether gets a replacement text, unlike the empty one before it.
    EXPECT_EQ(textOf(cards.at(2), QStringLiteral("itemName")), QStringLiteral("Ohne Bezeichnung"));
    // A price alone is enough for the quantity row, where a dash then stands for the unknown
    // quantity.
    EXPECT_EQ(textOf(cards.at(2), QStringLiteral("quantity")), QStringLiteral("–"));
    // Category S adds nothing to the rate of the first card, but AE is spelled out here, since 0 %
    // alone would not tell why no tax is charged.
    EXPECT_EQ(textOf(cards.at(2), QStringLiteral("vatText")), QStringLiteral("USt. 0 % (Umkehr der Steuerschuld)"));
    EXPECT_EQ(textOf(&lines, QStringLiteral("linesTotal")), euro(QStringLiteral("999,00")));
    EXPECT_TRUE(texts(&lines).contains(QStringLiteral("3 Positionen")));
}

TEST_F(ReadableViewTest, aCountOfDaysReadsInItsPluralForm)
{
    EInvoiceDocument document;
    document.currencyCode = QStringLiteral("EUR");
    EInvoiceDocument::Line oneDay;
    oneDay.quantity = dec("1");
    oneDay.unitCode = QStringLiteral("DAY");
    oneDay.price.netPrice = dec("800");
    // The base quantity takes the word form of its own count: one day is bought, yet the price
    // reads je 2 Tage.
    oneDay.price.baseQuantity = dec("2");
    // A copy with two fields changed, so both cards differ only in the quantity and in the missing
    // base. Without a base the price gets no je.
    EInvoiceDocument::Line days = oneDay;
    days.quantity = dec("2.5");
    days.price.baseQuantity = std::nullopt;
    document.lines << oneDay << days;
    EInvoiceLines lines(document);
    const QList<QWidget*> cards = lines.findChildren<QWidget*>(QStringLiteral("lineCard"));
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("quantity")), QStringLiteral("1 Tag"));
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("price")), euro(QStringLiteral("800,00")) + QStringLiteral(" je 2 Tage"));
    EXPECT_EQ(textOf(cards.at(1), QStringLiteral("quantity")), QStringLiteral("2,5 Tage"));
}

TEST_F(ReadableViewTest, quantityRowPutsTheVATUnderThePriceWhenNarrow)
{
    EInvoiceDocument document;
    EInvoiceDocument::Line line;
    line.quantity = dec("12.5");
    line.unitCode = QStringLiteral("HUR");
    line.price.netPrice = dec("95.00");
    line.vat.rate = dec("19");
    line.vat.categoryCode = QStringLiteral("S");
    document.lines << line;
    EInvoiceLines lines(document);
    lines.resize(900, 400);
    lines.show();
    TestSupport::deliverQueued();
    auto* row = lines.findChild<EInvoiceAdaptiveRow*>(QStringLiteral("quantityRow"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isWide());
    // Mapped to the row, 0 means the top edge, so the VAT stands beside the price. In the narrow
    // form the value has to be greater, as it then stands below.
    EXPECT_EQ(row->second()->mapTo(row, QPoint()).y(), 0);
    lines.resize(230, 400);
    // Waits for the position too, because the second part moves only once the layout has run in
    // its new form.
    TestSupport::waitUntil([&] { return !row->isWide() && row->second()->mapTo(row, QPoint()).y() > 0; });
    EXPECT_FALSE(row->isWide());
    EXPECT_GT(row->second()->mapTo(row, QPoint()).y(), 0);
}

TEST_F(ReadableViewTest, lineDetailsInTheirOrder)
{
    EInvoiceDocument::Line line;
    line.item.sellerAssignedID = QStringLiteral("A-1");
    line.item.standardID
        = EInvoiceDocument::IdentifierValue { QStringLiteral("4000001000005"), QStringLiteral("0160") };
    line.period = EInvoiceDocument::Period { QDate(2025, 3, 1), std::nullopt };
    // Blanks count as no country, so the expected rows have no Ursprungsland until the code is set
    // further down.
    line.item.originCountryCode = QStringLiteral("  ");
    line.item.attributes << EInvoiceDocument::Line::ItemAttribute { QUuid::createUuid(), QStringLiteral("Farbe"),
        QStringLiteral("Blau") };
    // The list is compared as a whole, which fixes the order as well: the item's numbers, the
    // period, then its free attributes under their own names.
    EXPECT_EQ(EInvoiceLines::detailRows(line),
        (QList<EInvoiceLines::DetailRow> { { QStringLiteral("Artikelnr."), QStringLiteral("A-1") },
            { QStringLiteral("GTIN/EAN"), QStringLiteral("4000001000005") },
            { QStringLiteral("Zeitraum"), QStringLiteral("01.03.2025 – –") },
            { QStringLiteral("Farbe"), QStringLiteral("Blau") } }));
    // The label follows the scheme and not the digits: the same number is called GTIN/EAN under
    // 0160 and GLN under 0088.
    line.item.standardID->schemeID = QStringLiteral("0088");
    line.item.originCountryCode = QStringLiteral("cn");
    const QList<EInvoiceLines::DetailRow> rows = EInvoiceLines::detailRows(line);
    EXPECT_EQ(rows.at(1).first, QStringLiteral("GLN"));
    EXPECT_TRUE(rows.contains(EInvoiceLines::DetailRow { QStringLiteral("Ursprungsland"), QStringLiteral("China") }));
}

TEST_F(ReadableViewTest, documentWithoutLinesShowsTheEmptyStateAlone)
{
    EInvoiceDocument document;
    // A total is stated on purpose of the check below: even so the summary must stay away, as
    // there are no lines it could sum up.
    document.totals.lineTotal = dec("10");
    EInvoiceLines lines(document);
    EXPECT_TRUE(lines.findChild<QWidget*>(QStringLiteral("emptyState")));
    EXPECT_FALSE(lines.findChild<QWidget*>(QStringLiteral("linesSummary")));
    // Its title and hint are readable on the page's white.
    const QList<StyledLabel*> texts = lines.findChild<QWidget*>(QStringLiteral("emptyState"))->findChildren<StyledLabel*>();
    ASSERT_EQ(texts.size(), 2);
    for (const StyledLabel* label : texts)
        EXPECT_GE(DesignTokens::contrastRatio(label->color(), lines.palette().color(QPalette::Base)), 4.5)
            << label->text().toStdString();
}

// ---- Checks ---------------------------------------------------------------------------------------

TEST_F(ReadableViewTest, checksShowCountsAndOneCardPerResultInTheirOrder)
{
    EInvoiceReading reading;
    CheckResult warning;
    warning.severity = CheckResult::Severity::warning;
    warning.rule = QStringLiteral("BR-CO-15");
    warning.title = QStringLiteral("stored");
    warning.topic = CheckResult::GrossTotal {};
    warning.expected = *dec("119");
    warning.actual = *dec("118");
    CheckResult info;
    info.severity = CheckResult::Severity::info;
    info.topic = CheckResult::SellerTaxIdentifier {};
    // No severity is set, and the counts below list this result as passed, so that is what a new
    // CheckResult starts as.
    CheckResult passed;
    passed.topic = CheckResult::NetTotal {};
    reading.checks = { warning, info, passed, passed };

    EInvoiceChecks checks(reading);
    EXPECT_EQ(textOf(&checks, QStringLiteral("summaryHeadline")), QStringLiteral("1 Warnung"));
    // Passed results are added up here although the headline speaks of warnings only; the list
    // holds the same passed result twice, hence 2 bestanden.
    EXPECT_EQ(textOf(&checks, QStringLiteral("summaryCounts")), QStringLiteral("2 bestanden · 1 Warnung · 1 Hinweis"));
    const QList<QWidget*> cards = checks.findChildren<QWidget*>(QStringLiteral("checkCard"));
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("checkTitle")), QStringLiteral("Bruttobetrag"));
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("ruleBadge")), QStringLiteral("<none>"));
    ASSERT_TRUE(cards.at(0)->findChild<EInvoiceBadge*>(QStringLiteral("ruleBadge")));
    EXPECT_EQ(cards.at(0)->findChild<EInvoiceBadge*>(QStringLiteral("ruleBadge"))->text(), QStringLiteral("BR-CO-15"));
    EXPECT_EQ(textOf(cards.at(0), QStringLiteral("checkDetail")),
        QStringLiteral("Berechnet 119,00\u00A0€, angegeben 118,00\u00A0€"));
    // A passed result without a rule has neither badge nor detail; the widgets must be missing,
    // not just empty.
    EXPECT_FALSE(cards.at(2)->findChild<EInvoiceBadge*>(QStringLiteral("ruleBadge")));
    EXPECT_FALSE(cards.at(2)->findChild<QLabel*>(QStringLiteral("checkDetail")));
    // The title stored in the result is for other uses; a view that showed it would bypass the
    // texts made from the topic.
    EXPECT_FALSE(texts(&checks).contains(QStringLiteral("stored")));

    // A hint does not spoil the headline: it still says that all checks passed, while the counts
    // name the one Hinweis.
    reading.checks = { info, passed };
    EInvoiceChecks calm(reading);
    EXPECT_EQ(textOf(&calm, QStringLiteral("summaryHeadline")), QStringLiteral("Alle Prüfungen bestanden"));
    EXPECT_EQ(textOf(&calm, QStringLiteral("summaryCounts")), QStringLiteral("1 bestanden · 0 Warnungen · 1 Hinweis"));
    reading.checks.clear();
    EInvoiceChecks empty(reading);
    // Without results there are no cards, but the disclaimer stays.
    EXPECT_TRUE(empty.findChildren<QWidget*>(QStringLiteral("checkCard")).isEmpty());
    EXPECT_TRUE(empty.findChild<QWidget*>(QStringLiteral("disclaimer")));
}

// ---- XML ------------------------------------------------------------------------------------------

TEST_F(ReadableViewTest, xmlIsCutAfter200000CharactersNotBytes)
{
    // ä takes two bytes in UTF-8, so this text fills the limit exactly in characters and is twice
    // as long in bytes. A limit in bytes would cut it in half.
    const QString exact(EInvoiceXMLSource::displayLimit, u'ä');
    EXPECT_EQ(EInvoiceXMLSource::shownText(exact), qMakePair(exact, false));
    // One character over the limit is enough: the text is cut back to it, and the second value
    // reports the cut.
    const QString longer = exact + u'x';
    EXPECT_EQ(EInvoiceXMLSource::shownText(longer), qMakePair(exact, true));
    // Combining marks belong to their letter: the limit counts what the user sees.
    const QString combined = QString(3, u'a').replace(QStringLiteral("a"), QStringLiteral("a\u0308"));
    EXPECT_EQ(EInvoiceXMLSource::shownText(combined, 2), qMakePair(QStringLiteral("a\u0308a\u0308"), true));

    EInvoiceDocument document;
    // The tags add 3 and 4 characters, so the source is 7 over the limit and the shown part ends
    // among the ö.
    document.sourceXML
        = (QStringLiteral("<a>") + QString(EInvoiceXMLSource::displayLimit, u'ö') + QStringLiteral("</a>")).toUtf8();
    EInvoiceXMLSource source(document);
    ASSERT_TRUE(source.truncationNote());
    EXPECT_EQ(source.textView()->toPlainText().size(), EInvoiceXMLSource::displayLimit);
    // Copying takes the whole source and not the shortened text on the screen.
    QTest::mouseClick(source.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(document.sourceXML));
    EXPECT_EQ(textOf(&source, QStringLiteral("sourceNote")), QStringLiteral("Wie empfangen"));
}

// Where the two scroll bars of a long, wide XML meet, the page shows its own plain background and
// no framed corner of the platform style.
TEST_F(ReadableViewTest, xmlScrollBarsMeetOnAPlainCorner)
{
    EInvoiceDocument document;
    document.sourceXML = readFile(examplePath(QStringLiteral("cii/CII_example1.xml"))).document.sourceXML;
    ASSERT_FALSE(document.sourceXML.isEmpty());
    EInvoiceXMLSource source(document);
    source.resize(600, 400);
    source.show();
    QPlainTextEdit* text = source.textView();
    const QScrollBar* across = text->horizontalScrollBar();
    const QScrollBar* down = text->verticalScrollBar();
    // Both bars appear only after the layout has measured the text, and without both of them there
    // is no corner to look at.
    TestSupport::waitUntil([&] { return across->isVisible() && down->isVisible(); });
    ASSERT_TRUE(across->isVisible() && down->isVisible()) << "the example is longer and wider than the page";
    const QImage image = text->grab().toImage();
    // The corner takes x and width from the vertical bar, y and height from the horizontal one.
    // Both are mapped to the text view, since the picture has its coordinates.
    const QRect corner(down->mapTo(text, QPoint(0, 0)).x(), across->mapTo(text, QPoint(0, 0)).y(), down->width(),
        across->height());
    // An empty rectangle would skip the loops and leave the set of colours empty, which would look
    // like a fault in the drawing.
    ASSERT_FALSE(corner.isEmpty());
    // A plain area gives a single pixel value; a line, a frame or a shade adds at least a second.
    QSet<QRgb> colours;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours.size(), 1) << "a line or frame drawn in the corner";
}

TEST_F(ReadableViewTest, xmlIsDecodedInItsDeclaredEncoding)
{
    // First the declaration is changed, then the bytes are recoded to Latin-1, so the two agree.
    // Changing only one of them would test a broken document.
    QByteArray latin1
        = smallCII(QStringLiteral("Müller und Söhne")).replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    latin1 = QString::fromUtf8(latin1).toLatin1();
    // FC is ü in Latin-1, a single byte where UTF-8 needs two. This confirms that the input really
    // is in the other encoding.
    ASSERT_TRUE(latin1.contains("M\xFCller"));
    EXPECT_TRUE(EInvoiceXMLSource::decodedText(latin1).contains(QStringLiteral("Müller und Söhne")));
    // The same bytes also go through the whole reading, since the view decodes what the document
    // has kept and not what the test holds.
    const std::optional<EInvoiceReading> reading = EInvoiceReading::read(latin1, QStringLiteral("latin1.xml"));
    ASSERT_TRUE(reading);
    EInvoiceXMLSource source(reading->document);
    EXPECT_TRUE(source.textView()->toPlainText().contains(QStringLiteral("Söhne")));
    // FF and FE cannot occur in UTF-8, and each becomes one replacement character. The literal is
    // split before the b because a hex escape would take that letter as another digit.
    EXPECT_EQ(EInvoiceXMLSource::decodedText("<a>\xFF\xFE"
                                             "b</a>"),
        QStringLiteral("<a>\uFFFD\uFFFDb</a>"));
    // The byte order mark is not part of the shown text.
    EXPECT_EQ(EInvoiceXMLSource::decodedText("\xEF\xBB\xBF<a/>"), QStringLiteral("<a/>"));
}

TEST_F(ReadableViewTest, proposedXMLNames)
{
    EInvoiceDocument document;
    // The name of a received XML file is kept with its capitals, as the ending is compared without
    // regard to case.
    document.sourceFileName = QStringLiteral("Rechnung.XML");
    EXPECT_EQ(EInvoiceXMLSource::proposedFileName(document), QStringLiteral("Rechnung.XML"));
    document.sourceFileName = QStringLiteral("scan.pdf");
    // A PDF's name does not suit the XML, so the invoice number is used. Its slash would act as a
    // folder separator and becomes a hyphen.
    document.number = QStringLiteral("2024/17");
    EXPECT_EQ(EInvoiceXMLSource::proposedFileName(document), QStringLiteral("2024-17.xml"));
    // An empty number leaves nothing to build a name from, so the general one is proposed.
    document.number = QString();
    EXPECT_EQ(EInvoiceXMLSource::proposedFileName(document), QStringLiteral("E-Rechnung.xml"));
}

TEST_F(ReadableViewTest, savingTheXMLWritesTheReceivedBytesUnderASafeName)
{
    QTemporaryDir folder;
    const QByteArray bytes
        = QString::fromUtf8(smallCII()).replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1")).toLatin1();
    // Taken as it stands, this name would lead two levels up from the chosen folder and into a
    // hidden one.
    std::optional<EInvoiceReading> reading = EInvoiceReading::read(bytes, QStringLiteral("../../.config/evil.xml"));
    ASSERT_TRUE(reading);
    QString proposed;
    // Takes the place of the save dialog, which nobody could answer here. It notes the proposed
    // name and returns the path to write to; it must be set before the click that triggers the
    // save.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        proposed = file.fileName;
        EXPECT_EQ(file.contentType, ExportContentType::xml);
        return folder.filePath(file.fileName);
    });
    EInvoiceXMLSource source(reading->document);
    QTest::mouseClick(source.saveButton(), Qt::LeftButton);
    // One plain name inside the chosen folder: no separator, nothing hidden.
    EXPECT_FALSE(proposed.contains(u'/'));
    EXPECT_FALSE(proposed.contains(u'\\'));
    EXPECT_FALSE(proposed.startsWith(u'.'));
    // Compared byte by byte, so a save that decoded the XML and encoded it again in another form
    // would be noticed.
    EXPECT_EQ(fileBytes(folder.filePath(proposed)), bytes);
}

// ---- Attachments ----------------------------------------------------------------------------------

TEST_F(ReadableViewTest, attachmentRowsNameFactsLinksAndSaves)
{
    EInvoiceDocument::Attachment reference;
    reference.documentID = QStringLiteral("Lieferschein 7");
    reference.externalURL = QStringLiteral("https://example.com/ls7.pdf");
    const EInvoiceAttachments::Row link = EInvoiceAttachments::row(reference);
    EXPECT_EQ(link.name, QStringLiteral("Lieferschein 7"));
    EXPECT_TRUE(link.facts.isEmpty());
    // A mere reference has no bytes, so there is nothing to save and no fact to state about it.
    EXPECT_FALSE(link.data);
    EInvoiceDocument::Attachment bare;
    bare.data = QByteArray(2048, 'x');
    const EInvoiceAttachments::Row unnamed = EInvoiceAttachments::row(bare);
    EXPECT_EQ(unnamed.name, QStringLiteral("Dokument"));
    EXPECT_EQ(unnamed.facts.size(), 1);
    // The content type follows the ending of the name: plan.PDF counts in capitals too, while an
    // unknown ending and a name without one both fall back to plain data.
    EXPECT_EQ(EInvoiceAttachments::exportFile(unnamed.name, *bare.data).contentType, ExportContentType::data);
    EXPECT_EQ(EInvoiceAttachments::exportFile(QStringLiteral("plan.PDF"), {}).contentType, ExportContentType::pdf);
    EXPECT_EQ(EInvoiceAttachments::exportFile(QStringLiteral("daten.qqq"), {}).contentType, ExportContentType::data);
    EXPECT_EQ(EInvoiceAttachments::exportFile(QStringLiteral("liste.csv"), {}).contentType,
        ExportContentType::commaSeparatedText);

    EInvoiceDocument document;
    document.attachments << reference << bare;
    EInvoiceAttachments tab(document);
    // Attachments stated in the invoice and files embedded in the PDF have a card each, and a card
    // without entries is not built.
    EXPECT_TRUE(tab.findChild<QWidget*>(QStringLiteral("card.einvoice.attachments.invoice")));
    EXPECT_FALSE(tab.findChild<QWidget*>(QStringLiteral("card.einvoice.attachments.pdf")));
    // Of the two attachments only the one with bytes gets a save button; the other shows its link.
    EXPECT_EQ(tab.findChildren<QToolButton*>(QStringLiteral("saveAttachment")).size(), 1);
    EXPECT_EQ(textOf(&tab, QStringLiteral("attachmentLink")), *reference.externalURL);
}

TEST_F(ReadableViewTest, hybridPDFFilesAreSavedUnderSanitisedNamesAndAFailedWriteSaysSo)
{
    EInvoiceReading reading = readFile(QStringLiteral(PDF_FIXTURES_DIR "/attachments.pdf"));
    ASSERT_FALSE(reading.document.extraEmbeddedFiles.isEmpty());
    // The name holds a step out of the folder and a control character. The literal is split after
    // the escape, as the b that follows would otherwise be read as another hex digit.
    reading.document.extraEmbeddedFiles.first().name = QStringLiteral("../\x01"
                                                                      "bedingungen.txt");
    EInvoiceReadableView view(reading);
    view.resize(900, 700);
    view.show();
    ASSERT_EQ(view.tabs().last(), EInvoiceReadableView::Tab::attachments);
    QTest::mouseClick(view.tabBar()->segment(4), Qt::LeftButton);
    auto* tab = qobject_cast<EInvoiceAttachments*>(view.currentContent());
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->findChild<QWidget*>(QStringLiteral("card.einvoice.attachments.pdf")));

    // With both kinds present the second card must appear without displacing the first.
    EInvoiceDocument both = reading.document;
    both.attachments << EInvoiceDocument::Attachment {};
    EInvoiceAttachments bothCards(both);
    EXPECT_TRUE(bothCards.findChild<QWidget*>(QStringLiteral("card.einvoice.attachments.invoice")));
    EXPECT_TRUE(bothCards.findChild<QWidget*>(QStringLiteral("card.einvoice.attachments.pdf")));
    const EInvoiceXMLSource xml(reading.document);
    // Tells an XML taken from a PDF apart from one received as a file, whose note reads Wie
    // empfangen.
    EXPECT_EQ(textOf(&xml, QStringLiteral("sourceNote")), QStringLiteral("Aus der PDF-Datei entnommen"));

    QTemporaryDir folder;
    QString proposed;
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        proposed = file.fileName;
        return folder.filePath(file.fileName);
    });
    QToolButton* save = tab->findChildren<QToolButton*>(QStringLiteral("saveAttachment")).first();
    QTest::mouseClick(save, Qt::LeftButton);
    // Only the end of the name is fixed here; what becomes of its front part is left open as long
    // as the next check finds no separator, double dot or control character.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("bedingungen.txt"))) << qPrintable(proposed);
    EXPECT_FALSE(proposed.contains(u'/') || proposed.contains(QStringLiteral("..")) || proposed.contains(QChar(1)));
    // Only the name is changed for saving; the content must arrive as it was embedded.
    EXPECT_EQ(fileBytes(folder.filePath(proposed)), reading.document.extraEmbeddedFiles.first().data);

    // Replaces the first answer. The folder missing does not exist inside the temporary one, so
    // the write fails on every system without relying on file permissions.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        return folder.filePath(QStringLiteral("missing/") + file.fileName);
    });
    QTest::mouseClick(save, Qt::LeftButton);
    QMessageBox* alert = nullptr;
    // The message is a window of its own and may appear only after the click has returned, so it
    // is looked for until it is visible. ASSERT then ends the test before the null pointer could
    // be used.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                alert = box;
        return alert != nullptr;
    }));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("konnte nicht gespeichert werden"))) << qPrintable(alert->informativeText());
}

} // namespace

