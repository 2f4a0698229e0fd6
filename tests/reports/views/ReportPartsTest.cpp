// The figure card, the revenue chart and the list rows on their own, offscreen: value texts in the
// company's currency whatever the user's locale, hover, month labels, selection and its bubble,
// and the rows' layouts. Pictures of a German and a Swiss company land in the build folder.
#include "FontCheck.h"
#include "LayoutCheck.h"
#include "ReportsTestSupport.h"
#include "TestSupport.h"

#include "reports/views/KPICardView.h"
#include "ui/views/CardContainer.h"
#include "reports/views/RecentDocumentRow.h"
#include "reports/views/ReportStyle.h"
#include "reports/views/RevenueChartView.h"

#include "tax/CurrencyStore.h"

#include <QAccessible>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Adds to ReportsTest the invented month points, the pointer events and the picture folder that
// the tests below share. The events go straight to a widget, so no real pointer or visible screen
// is involved.
class ReportPartsTest : public ReportsTest
{
protected:
    void TearDown() override
    {
        // Country and default locale are process-wide, and several tests change them. They are put
        // back here rather than at the end of each test because TearDown also runs after a failed
        // ASSERT has left the test body early.
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        ReportsTest::TearDown();
    }

    // Builds points on the first of consecutive months, by default from December 2025, so
    // months(6) ends in May 2026. Income cycles through 1200, 1550, 1900 and 2250, expenses
    // through 400, 490 and 580; tests that need a negative amount overwrite a point afterwards.
    static QList<IncomeExpensePoint> months(int count, int firstYear = 2025, int firstMonth = 12)
    {
        QList<IncomeExpensePoint> points;
        QDate month(firstYear, firstMonth, 1);
        // addMonths carries over the end of the year, from December 2025 to January 2026, and
        // starting on day 1 means no month is too short for the date.
        for (int i = 0; i < count; ++i, month = month.addMonths(1))
            points.append({ at(month.year(), month.month(), 1, 0), 1200.0 + 350 * (i % 4), 400.0 + 90 * (i % 3) });
        return points;
    }

    // Sends an enter event and then a move without buttons, both at the same point in the widget's
    // own coordinates. sendEvent delivers before it returns, so callers can check the hover state
    // on the next line.
    static void hover(QWidget* widget, const QPointF& at)
    {
        QEnterEvent enter(at, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &enter);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }

    static void leave(QWidget* widget)
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }

    // Writes the widget's current look to the build folder, after letting its layout settle. The
    // macro must be a string literal, since it is joined with the subfolder at compile time. A
    // picture that cannot be saved fails the test but does not stop it.
    static void savePicture(QWidget* widget, const QString& name)
    {
        const QString folder = QStringLiteral(TALLWICK_PNG_DIR "/reports-parts");
        QDir().mkpath(folder);
        LayoutCheck::settle(widget);
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name));
    }
};

TEST_F(ReportPartsTest, ValueTextsFollowTheCompanyNotTheUserLocale)
{
    struct Case
    {
        // No value stands for a company without a set country, for which the cases expect the euro
        // format with comma decimals.
        std::optional<QString> country;
        double value;
        bool currency;
        QString expected;
    };
    // The cases with currency false are plain counts: they get a thousands separator but no
    // decimals, and fractions are dropped towards zero, so 12.9 gives 12 and -3.9 gives -3 rather
    // than 13 and -4. The currency texts hold a no-break space between amount and symbol, which a
    // normal space would not match.
    const QList<Case> cases {
        { std::nullopt, 1234.56, true, QStringLiteral("1.234,56\u00A0€") },
        { std::nullopt, -250, true, QStringLiteral("-250,00\u00A0€") },
        { QStringLiteral("CH"), 1234.56, true, QStringLiteral("CHF\u00A01’234.56") },
        { std::nullopt, 1234, false, QStringLiteral("1.234") },
        { std::nullopt, 100000, false, QStringLiteral("100.000") },
        { std::nullopt, 0, false, QStringLiteral("0") },
        { std::nullopt, 12.9, false, QStringLiteral("12") },
        { std::nullopt, -3.9, false, QStringLiteral("-3") },
    };
    // A user on an American system still sees the company's own format.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    for (const Case& entry : cases) {
        // formattedValue() is static and is given no country, so the active one has to be set
        // before each call.
        CurrencyStore::setActiveCompanyCountry(entry.country);
        EXPECT_EQ(KPICardView::formattedValue(entry.value, entry.currency), entry.expected) << entry.value;
    }
}

TEST_F(ReportPartsTest, CardShowsItsArrowOnlyUnderThePointerWhereItLeads)
{
    // The last constructor argument is true here and false for the plain card below. The loop
    // expects it to decide about the arrow, while both cards report the hover itself.
    KPICardView linked(QStringLiteral("Umsatz (Monat)"), 504.1, QStringLiteral("eurosign.circle.fill"), Qt::green, true,
        std::nullopt, Qt::red, true);
    KPICardView plain(QStringLiteral("Ausstehend"), 60, QStringLiteral("clock.fill"), Qt::blue, true, std::nullopt, Qt::red,
        false);
    for (KPICardView* card : { &linked, &plain }) {
        card->resize(260, 140);
        card->show();
        EXPECT_FALSE(card->isHovered());
        hover(card, QPointF(40, 40));
        EXPECT_TRUE(card->isHovered());
        // The arrow needs both conditions: the pointer over the card and a card that leads
        // somewhere. After the leave event it must be gone from the linked card too.
        EXPECT_EQ(card->showsArrow(), card == &linked);
        leave(card);
        EXPECT_FALSE(card->isHovered());
        EXPECT_FALSE(card->showsArrow());
    }
}

// At rest and lifted under the pointer, in both sizes: the lifted card draws its deeper shadow and
// outline, its arrow, and grows.
TEST_F(ReportPartsTest, ACardLiftsUnderThePointer)
{
    for (const bool compact : { false, true }) {
        KPICardView card(QStringLiteral("Umsatz (Monat)"), 504.1, QStringLiteral("eurosign.circle.fill"), QColor(0, 122, 255),
            true, QStringLiteral("+12 % zum Vormonat"), Qt::darkGreen, true);
        // Set before the height is asked for, so that heightForWidth() answers for the size being
        // tested.
        card.setCompact(compact);
        card.resize(compact ? 220 : 280, card.heightForWidth(compact ? 220 : 280));
        card.setAutoFillBackground(true);
        card.show();
        // The card's animation is found as its child object, so the test can wait for the real end
        // of the lift instead of a fixed time.
        auto* animation = card.findChild<QVariantAnimation*>();
        ASSERT_NE(animation, nullptr);
        // An animation that never started counts as stopped too, so this wait alone proves nothing
        // about the lift; the comparison of the two images at the end does.
        const auto settled = [animation] { return animation->state() == QAbstractAnimation::Stopped; };
        const QString suffix = compact ? QStringLiteral("compact") : QStringLiteral("regular");
        // Taken before any pointer event, as the picture the lifted card is compared with.
        const QImage rest = card.grab().toImage();
        savePicture(&card, QStringLiteral("kpi-card-%1-rest.png").arg(suffix));
        hover(&card, QPointF(40, 40));
        ASSERT_TRUE(TestSupport::waitUntil(settled));
        const QImage lifted = card.grab().toImage();
        savePicture(&card, QStringLiteral("kpi-card-%1-hovered.png").arg(suffix));
        EXPECT_NE(lifted, rest);
    }
}

// The faint symbol runs off the top trailing corner: most of it shows, and nothing of it lies past
// the card's rounded edge.
TEST_F(ReportPartsTest, TheWatermarkShowsMostOfItsSymbolInsideTheCardsCorner)
{
    for (const bool compact : { false, true }) {
        // Draws a fresh card that differs only in its symbol name. Comparing a card with a symbol
        // to one with an unknown name leaves just the pixels the symbol is responsible for.
        const auto drawn = [compact](const QString& icon) {
            KPICardView card(QStringLiteral("Umsatz (Monat)"), 504.1, icon, QColor(0, 0, 255), true, std::nullopt, Qt::red, true);
            card.setCompact(compact);
            card.resize(260, card.heightForWidth(260));
            card.setAutoFillBackground(true);
            return card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage with = drawn(QStringLiteral("eurosign.circle.fill"));
        const QImage without = drawn(QStringLiteral("no.such.symbol"));
        // The loops below read both images with the coordinates of the first, so different sizes
        // would mean reading outside the second.
        ASSERT_EQ(with.size(), without.size());
        // The symbol tile sits on the leading half; only the watermark differs on the trailing one.
        QRect mark;
        // Collects the bounding rectangle of the differing pixels. Uniting an empty rectangle with
        // a pixel gives that pixel, so the mark starts at the first difference and stays empty if
        // there is none.
        for (int y = 0; y < with.height(); ++y)
            for (int x = with.width() / 2; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    mark |= QRect(x, y, 1, 1);
        // At least half of the symbol's size must be visible in width: 22 pixels for the compact
        // card and 32 for the regular one.
        const int size = compact ? 44 : 64;
        ASSERT_FALSE(mark.isEmpty()) << compact;
        EXPECT_GE(mark.width(), size / 2) << compact;
        // The card is inset 6 pixels for its shadow; its rounded corner cuts the symbol.
        EXPECT_LE(mark.right(), with.width() - 6) << compact;
        EXPECT_GE(mark.top(), 6) << compact;
        // Checks a pixel close to the corner. It lies within the card's bounding square but
        // outside the rounding, so a symbol clipped only to a rectangle would change it. At a
        // width of 260 this is the pixel at 252, 8.
        EXPECT_EQ(with.pixel(with.width() - 8, 8), without.pixel(with.width() - 8, 8)) << compact;
    }
}

// The chart card's shadow fades out inside the widget, so no straight edge cuts it, and the card
// stands as far in as the cards around it: the figure cards' 6 points on the dashboard, the card
// containers' shadow margin on the reports screen.
TEST_F(ReportPartsTest, TheChartsShadowFadesOutBeforeTheWidgetsEdge)
{
    for (const int room : { 6, CardContainer::shadowMargin }) {
        // The 6-point case never calls setSideRoom(), so it also checks the room a chart has by
        // default.
        RevenueChartView chart(QStringLiteral("Einnahmen und Ausgaben"), QStringLiteral("Letzte 6 Monate"), months(6), true);
        if (room != 6)
            chart.setSideRoom(room);
        chart.resize(600, chart.sizeHint().height());
        const QColor ground(Qt::white);
        QImage image(chart.size(), QImage::Format_ARGB32);
        image.fill(ground);
        // The empty flags keep render() from painting the window background over the white ground.
        // Only the chart's own painting is left, and a darker pixel at an edge must come from its
        // shadow.
        chart.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // The outermost layer of the blur may just touch the edge, too faint to see.
        const auto isGround = [&](int x, int y) { return image.pixelColor(x, y).lightness() >= 252; };
        // Walks the full top and bottom edges, and the next loop the left and right ones, because
        // a cut shadow can show on a single side only.
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_TRUE(isGround(x, 0)) << "top at " << x << " with " << room;
            EXPECT_TRUE(isGround(x, image.height() - 1)) << "bottom at " << x << " with " << room;
        }
        for (int y = 0; y < image.height(); ++y) {
            EXPECT_TRUE(isGround(0, y)) << "left at " << y << " with " << room;
            EXPECT_TRUE(isGround(image.width() - 1, y)) << "right at " << y << " with " << room;
        }
        // The outline of the card, half-way down, starts that many pixels in.
        const int middle = image.height() / 2;
        // Counts the light pixels from the left until the first clearly darker one, the card's
        // outline. The search ends at half the width, so a missing outline gives 300 at this size
        // and fails the comparison instead of reading past the image. For a room of 6 the result
        // may be 5 to 7.
        int outline = 0;
        while (outline < image.width() / 2 && image.pixelColor(outline, middle).lightness() > 245)
            ++outline;
        EXPECT_NEAR(outline, room, 1);
    }
}

TEST_F(ReportPartsTest, MonthLabelsTakeTheYearFromThirteenPoints)
{
    // Twelve points from December 2025 reach November 2026, so each month name occurs once and
    // needs no year.
    const QStringList twelve = RevenueChartView::monthLabels(months(12), QStringLiteral("de_DE"));
    ASSERT_EQ(twelve.size(), 12);
    EXPECT_EQ(twelve[0], QStringLiteral("Dez"));
    EXPECT_EQ(twelve[3], QStringLiteral("Mär"));
    // Joining the labels lets one search cover the whole list.
    EXPECT_FALSE(twelve.join(QString()).contains(QStringLiteral("25")));
    const QStringList thirteen = RevenueChartView::monthLabels(months(13), QStringLiteral("de_DE"));
    ASSERT_EQ(thirteen.size(), 13);
    // December 2025 and December 2026 are both among the thirteen points. Without a year both
    // would read the same and the set would hold 12 labels. Selection goes by label, so two months
    // sharing one could not be told apart.
    EXPECT_EQ(QSet<QString>(thirteen.cbegin(), thirteen.cend()).size(), 13);
    EXPECT_TRUE(thirteen[0].endsWith(QStringLiteral("25"))) << thirteen[0].toStdString();
    EXPECT_TRUE(thirteen[12].endsWith(QStringLiteral("26"))) << thirteen[12].toStdString();
    EXPECT_TRUE(RevenueChartView::monthLabels({}, QStringLiteral("de_DE")).isEmpty());
    EXPECT_EQ(RevenueChartView::monthTitle(at(2026, 3, 1, 0), QStringLiteral("de_DE")), QStringLiteral("März 2026"));
    // The title follows the locale passed in, not the default one, which is German in this test.
    EXPECT_EQ(RevenueChartView::monthTitle(at(2026, 3, 1, 0), QStringLiteral("en_US")), QStringLiteral("March 2026"));
}

TEST_F(ReportPartsTest, HoveringAMonthDimsTheOthersAndKeepsTheBubbleInside)
{
    RevenueChartView chart(QStringLiteral("Einnahmen und Ausgaben"), QStringLiteral("Letzte 6 Monate"), months(6), true);
    chart.resize(520, chart.sizeHint().height());
    chart.show();
    // The bands, bars and plot area asked for below depend on the laid-out size, so the layout has
    // to be finished first.
    LayoutCheck::settle(&chart);
    // The first and last months matter most: a bubble placed on the same side of every month would
    // leave the plot at one of the two ends.
    for (qsizetype month : { qsizetype(0), qsizetype(3), qsizetype(5) }) {
        hover(&chart, chart.band(month).center());
        EXPECT_EQ(chart.selectedLabel(), chart.labels()[month]);
        for (qsizetype i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(chart.opacity(i), i == month ? 1.0 : RevenueChartView::dimmedOpacity);
        const std::optional<QRectF> bubble = chart.bubbleRect();
        ASSERT_TRUE(bubble);
        // Within the plot, so title, subtitle, legend and the axis's marks stay readable, and
        // beside the month, whose bars it names.
        EXPECT_TRUE(chart.plotRect().contains(*bubble)) << "month " << month;
        for (int series = 0; series < chart.seriesCount(); ++series)
            EXPECT_FALSE(bubble->intersects(chart.barRect(month, series))) << "month " << month;
    }
    // Leaving must undo the selection completely: no label, full opacity and no bubble.
    leave(&chart);
    EXPECT_TRUE(chart.selectedLabel().isEmpty());
    EXPECT_DOUBLE_EQ(chart.opacity(2), 1.0);
    EXPECT_FALSE(chart.bubbleRect());

    // A label of no month dims every bar and shows no bubble.
    chart.setSelectedLabel(QStringLiteral("Nirgends"));
    EXPECT_DOUBLE_EQ(chart.opacity(0), RevenueChartView::dimmedOpacity);
    EXPECT_FALSE(chart.bubbleRect());
}

TEST_F(ReportPartsTest, EachBarIsReadOutWithItsMonthSeriesAndAmount)
{
    QList<IncomeExpensePoint> points = months(3);
    // The second month gets an amount with cents and a negative expense, so the spoken text is
    // checked with decimals and a sign, and the two bars lie on opposite sides of zero.
    points[1].income = 1234.56;
    points[1].expenses = -250;
    RevenueChartView chart(QStringLiteral("Einnahmen und Ausgaben"), QString(), points, true);
    chart.resize(520, chart.sizeHint().height());
    chart.show();
    LayoutCheck::settle(&chart);
    // Qt keeps the interface and hands out the same one again, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Chart);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Einnahmen und Ausgaben"));
    ASSERT_EQ(accessible->childCount(), 6);
    // Children run month by month with income before expenses, so a bar's index is month times 2
    // plus series: the second month has children 2 and 3, and three months make 6.
    QAccessibleInterface* income = accessible->child(2);
    QAccessibleInterface* expenses = accessible->child(3);
    ASSERT_NE(income, nullptr);
    ASSERT_NE(expenses, nullptr);
    const QString month = chart.labels()[1];
    EXPECT_EQ(income->text(QAccessible::Name),
        QStringLiteral("Monat: %1, Art: Einnahmen, Betrag: ").arg(month) + CurrencyStore::format(1234.56));
    EXPECT_EQ(expenses->text(QAccessible::Name),
        QStringLiteral("Monat: %1, Art: Ausgaben, Betrag: ").arg(month) + CurrencyStore::format(-250));
    // Looking up an index and looking up a child have to agree, as a screen reader uses both
    // directions to move between bars.
    EXPECT_EQ(accessible->indexOfChild(expenses), 3);
    EXPECT_EQ(income->parent(), accessible);
    // A bar is found where it is drawn, the expense bar of a negative amount below the zero line.
    const QRect bar = expenses->rect();
    EXPECT_GT(bar.height(), 0);
    // rect() and childAt() both use screen coordinates, so the centre of the bar can be passed on
    // unchanged.
    EXPECT_EQ(accessible->childAt(bar.center().x(), bar.center().y()), expenses);
    // Vertical positions grow downwards: the top of the negative expense bar must not lie above
    // the bottom of the income bar. The one pixel allows for both meeting at the zero line.
    EXPECT_GT(chart.barRect(1, 1).top(), chart.barRect(1, 0).bottom() - 1);
    // Without the expense series one bar per month.
    RevenueChartView incomeOnly(QString(), QString(), points, false);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&incomeOnly)->childCount(), 3);
}

TEST_F(ReportPartsTest, AxisCoversNegativeAmountsAndIncomeOnlyChartIsTaller)
{
    QList<IncomeExpensePoint> points = months(3);
    // A negative income forces the axis below zero, while the third month's 1900 still has to fit
    // at the top.
    points[1].income = -250;
    RevenueChartView both(QString(), QString(), points, true);
    RevenueChartView incomeOnly(QString(), QString(), points, false);
    const QList<double> marks = both.axisMarks();
    EXPECT_LE(marks.first(), -250);
    EXPECT_GE(marks.last(), points[2].income);
    EXPECT_TRUE(marks.contains(0));
    // Both charts have the same points and empty texts, so the difference in height comes from the
    // expense series alone. It depends on the font and is therefore computed: with a line height
    // of 15 the last term is 23, which leaves 200 - 176 - 23 = 1.
    EXPECT_EQ(incomeOnly.sizeHint().height() - both.sizeHint().height(),
        200 - 176 - int(std::round(QFontMetricsF(ReportStyle::sizedFont(12, QFont::Normal)).height() + 8)));
}

TEST_F(ReportPartsTest, RowTitlesShrinkThenCutInTheMiddleAndStackOnlyWhenCompactAndLarge)
{
    const QString title = QStringLiteral("RE-2026-000123-WARTUNGSVERTRAG-NORD-SUED-OST-WEST-0042");
    QFont font;
    // The font chosen is returned through the pointer, which lets the test tell shrinking from
    // cutting. At 160 pixels this title needs both.
    const QString fitted = RecentDocumentRow::fittedTitle(title, 160, &font);
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("RE-")));
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("0042")));
    EXPECT_TRUE(fitted.contains(QChar(0x2026)));
    // The text is cut only once the font has shrunk to less than 85 per cent of its normal size.
    EXPECT_LT(font.pointSizeF(), ReportStyle::sizedFont(13, QFont::DemiBold, true).pointSizeF() * 0.85);
    EXPECT_EQ(RecentDocumentRow::fittedTitle(QStringLiteral("RE-1"), 160), QStringLiteral("RE-1"));

    EXPECT_TRUE(RecentDocumentRow::usesStackedLayout(true, 1.3));
    EXPECT_FALSE(RecentDocumentRow::usesStackedLayout(true, 1.0));
    EXPECT_FALSE(RecentDocumentRow::usesStackedLayout(false, 1.3));
}

TEST_F(ReportPartsTest, OpenExpenseRowJoinsNumberAndCategoryAndEmptiesWhenDeleted)
{
    Expense* rent = expense(119, at(2026, 3, 1));
    rent->setCategoryKey(QStringLiteral("rent"));
    rent->setSupplierInvoiceNumber(QStringLiteral("M-03"));
    // This expense has neither a supplier's number nor a category, so its subtitle must be empty,
    // without a lone separator.
    Expense* bare = expense(50, at(2026, 3, 2));
    OpenExpenseRow withBoth(rent, QStringLiteral("EUR"));
    withBoth.refresh(at(2026, 3, 18));
    // A supplier's name is set in the default design; only document numbers take the monospaced one.
    EXPECT_NE(FontCheck::atAnotherAdvance(withBoth.titleFont()), QString());
    // A row for documents is the counterpart: its title font must be the monospaced one.
    EXPECT_EQ(FontCheck::atAnotherAdvance(RecentDocumentRow().titleFont()), QString());
    EXPECT_TRUE(withBoth.subtitle().startsWith(QStringLiteral("M-03 \u00B7 ")));
    EXPECT_EQ(withBoth.amount(), CurrencyStore::format(119));
    OpenExpenseRow withNone(bare, QStringLiteral("EUR"));
    withNone.refresh(at(2026, 3, 18));
    EXPECT_TRUE(withNone.subtitle().isEmpty());

    // The row still refers to the expense when it is deleted. The next refresh has to notice this
    // and let go of it, and the grab below makes the emptied row paint itself once.
    view().deleteObject(bare);
    withNone.refresh(at(2026, 3, 18));
    EXPECT_EQ(withNone.expense(), nullptr);
    withNone.resize(400, 60);
    EXPECT_FALSE(withNone.grab().isNull());
}

// A card's figure shrinks before it gives way, and gives way whole: never "CHF 6’270.…". What it
// cannot show, its tooltip tells.
TEST_F(ReportPartsTest, ACardsFigureIsShownWholeOrNotAtAll)
{
    // Set before the card and the expected text are made, because both take their currency format
    // from the active country.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    KPICardView card(QStringLiteral("AUSSTEHEND"), 6270.5, QStringLiteral("clock.fill"), QColor(255, 149, 0), true,
        QStringLiteral("3 überfällig · CHF 1’200.00"), Qt::red, true);
    const QString full = KPICardView::formattedValue(6270.5, true);
    // The widths run from roomy to too narrow for the figure, so the test passes through full
    // size, shrunk and replaced by an ellipsis.
    for (const int width : { 400, 190, 150, 110, 70 }) {
        card.resize(width, card.heightForWidth(width));
        const QString value = card.shownValue();
        EXPECT_TRUE(value == full || value == QStringLiteral("…")) << value.toStdString() << " at " << width;
        const QString detail = card.shownDetail();
        EXPECT_TRUE(detail == card.detail() || detail.endsWith(QStringLiteral("…"))) << detail.toStdString();
        // An amount in the detail may not be cut inside its digits: if its beginning shows, the
        // whole of it must show.
        EXPECT_FALSE(detail.contains(QStringLiteral("1’2")) && !detail.contains(QStringLiteral("1’200.00")))
            << "the amount of the detail goes whole: " << detail.toStdString();
        // The tooltip is read only after the help event, so that it answers for the width just set
        // and not for the one before.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), card.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&card, &help);
        // Checked both ways: the tooltip holds the full figure and the full detail as soon as
        // either is shortened, and stays empty while both can be read on the card.
        if (value != full || detail != card.detail())
            EXPECT_TRUE(card.toolTip().contains(full) && card.toolTip().contains(card.detail())) << width;
        else
            EXPECT_TRUE(card.toolTip().isEmpty()) << width;
    }
    // The loop ended at the narrowest width, so the card is brought back to one where shrinking
    // alone has to be enough.
    card.resize(190, card.heightForWidth(190));
    EXPECT_EQ(card.shownValue(), full) << "a narrow card shrinks its figure rather than cut it";
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
}

TEST_F(ReportPartsTest, PicturesOfAGermanAndASwissCompany)
{
    for (const std::optional<QString>& country : { std::optional<QString>(), std::optional<QString>(QStringLiteral("CH")) }) {
        CurrencyStore::setActiveCompanyCountry(country);
        const QString suffix = country ? QStringLiteral("ch") : QStringLiteral("de");
        // The page owns what is created with new below: widgets in a layout become children of the
        // widget that carries it, and all of them go when the page leaves scope at the end of each
        // round.
        QWidget page;
        page.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&page);
        auto* grid = new QGridLayout;
        // The four cards mix a positive and a negative amount, one with a detail line, and a plain
        // count that leads nowhere, so one picture shows how they look side by side.
        const QList<KPICardView*> cards {
            new KPICardView(QStringLiteral("UMSATZ (MONAT)"), 1234.56, QStringLiteral("eurosign.circle.fill"),
                QColor(52, 199, 89), true, std::nullopt, Qt::red, true),
            new KPICardView(QStringLiteral("Einnahmen minus Ausgaben (Jahr)"), -250, QStringLiteral("plusminus.circle.fill"),
                QColor(48, 176, 199), true, std::nullopt, Qt::red, true),
            new KPICardView(QStringLiteral("Offene Ausgaben"), 315, QStringLiteral("calendar.badge.exclamationmark"),
                QColor(88, 86, 214), true, QStringLiteral("6 überfällig"), Qt::red, true),
            new KPICardView(QStringLiteral("Offene Angebote"), 12, QStringLiteral("doc.text.magnifyingglass"),
                QColor(175, 82, 222), false, std::nullopt, Qt::red, false),
        };
        for (int i = 0; i < cards.size(); ++i)
            grid->addWidget(cards[i], 0, i);
        KPICardView::shareRows(cards, 4);
        column->addLayout(grid);
        // Thirteen points from March 2025 reach March 2026, enough for the labels to carry the
        // year.
        auto* chart = new RevenueChartView(QStringLiteral("Einnahmen und Ausgaben"), QStringLiteral("Letzte 6 Monate"),
            months(13, 2025, 3), true);
        column->addWidget(chart);
        auto* row = new RecentDocumentRow;
        row->setContent(QStringLiteral("RE-2026-000123-WARTUNGSVERTRAG-NORDWEST-0042"), QStringLiteral("Bäckerei Sommer"),
            CurrencyStore::format(1190), QStringLiteral("Teilweise bezahlt"), QColor(255, 149, 0), QStringLiteral("10.03.2026"));
        column->addWidget(row);
        column->addStretch(1);
        for (const QSize& size : { QSize(720, 760), QSize(1100, 800) }) {
            page.resize(size);
            page.show();
            LayoutCheck::settle(&page);
            // The bands move with the width, so the pointer is placed again after each resize.
            // Month 12 is the last one, at the right edge, where the bubble has the least room.
            hover(chart, chart->band(12).center());
            savePicture(&page, QStringLiteral("parts-%1-%2.png").arg(suffix).arg(size.width()));
            EXPECT_THAT(LayoutCheck::problems(&page), testing::IsEmpty()) << suffix.toStdString() << " at " << size.width();
        }
        EXPECT_TRUE(chart->bubbleRect()->right() <= chart->width());
    }
}

} // namespace
