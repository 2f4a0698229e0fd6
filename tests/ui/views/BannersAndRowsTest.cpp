// Form banners, list rows and the small display views.
#include "FontCheck.h"
#include "WidgetTestSupport.h"
#include "ui/views/DocumentListRowModifier.h"
#include "ui/views/FormBanner.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/HeaderStat.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QEnterEvent>
#include "LayoutCheck.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

#include <gmock/gmock.h>

// The banner above a scrolled form comes and goes without moving the field the user works in.
TEST(MissingFieldsBannerTest, ComingAndGoingAboveTheVisiblePartLeavesTheFormInPlace)
{
    // The area is declared first and takes over content with setWidget(), so the banner, the
    // spacer and the field are destroyed with it.
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* banner = new MissingFieldsBanner(QStringList());
    column->addWidget(banner);
    auto* spacer = new QWidget;
    // 1200 is far more than the 300 of the view, so scrolling to the field puts the banner well
    // above the visible part.
    spacer->setFixedHeight(1200);
    column->addWidget(spacer);
    auto* field = new QLineEdit;
    column->addWidget(field);
    area.setWidget(content);
    area.resize(400, 300);
    area.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return area.isVisible(); }, 2000));
    area.ensureWidgetVisible(field);
    QApplication::processEvents();
    // Measured against the area and not the content, so a shift in the layout and a scroll that
    // makes up for it cancel out. That is the position the user sees.
    const auto fieldTop = [&] { return field->mapTo(&area, QPoint(0, 0)).y(); };
    const int before = fieldTop();
    ASSERT_GT(area.verticalScrollBar()->value(), 0) << "the form is scrolled down to the field";

    banner->setMissingFields({ QStringLiteral("Kunde"), QStringLiteral("Datum") });
    // isVisible() is also true for a widget scrolled out of view. The height shows that the layout
    // has really given the banner its room, without which an unmoved field would prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return banner->isVisible() && banner->height() > 20; }, 2000));
    TestSupport::deliverQueued();
    // The scroll position may follow the new layout a little later, so the test waits for the
    // field to return to its place instead of checking at once.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return fieldTop() == before; }, 2000))
        << "appearing: the field moved from " << before << " to " << fieldTop();
    banner->setMissingFields({});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return fieldTop() == before; }, 2000))
        << "going: the field moved from " << before << " to " << fieldTop();
}

TEST(MissingFieldsBannerTest, NamesTheMissingFieldsInTheEditorsOrder)
{
    EXPECT_EQ(MissingFieldsBanner::message({ QStringLiteral("Kunde") }),
        QStringLiteral("Um speichern zu können, füllen Sie bitte: Kunde"));
    EXPECT_EQ(MissingFieldsBanner::message({ QStringLiteral("Kunde"), QStringLiteral("Datum") }),
        QStringLiteral("Um speichern zu können, füllen Sie bitte: Kunde, Datum"));
    // Keys are looked up, other texts stay as they are.
    EXPECT_EQ(MissingFieldsBanner::message({ QStringLiteral("Rabatt") }),
        QStringLiteral("Um speichern zu können, füllen Sie bitte: Rabatt"));
}

// Filling the last required field or emptying one again leaves the fields below where they were.
TEST(MissingFieldsBannerTest, KeepsItsRoomWhileNothingIsMissingSoThatNoFieldMoves)
{
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* banner = new MissingFieldsBanner({ QStringLiteral("Kunde"), QStringLiteral("Leistungsdatum") });
    layout->addWidget(banner);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    ControlWindow window(form);
    ASSERT_TRUE(banner->isVisible());
    // Positions are taken once with the banner shown and once with it hidden, so that both
    // directions are compared with the state just before the change.
    const LayoutCheck::Places shown = LayoutCheck::places(form);
    banner->setMissingFields({});
    // Hidden, but its place in the layout remains. A plain hidden widget would give up its room
    // and the field below would move up.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_THAT(LayoutCheck::moved(shown, form), testing::IsEmpty());
    const LayoutCheck::Places hidden = LayoutCheck::places(form);
    banner->setMissingFields({ QStringLiteral("Kunde"), QStringLiteral("Leistungsdatum") });
    EXPECT_TRUE(banner->isVisible());
    EXPECT_THAT(LayoutCheck::moved(hidden, form), testing::IsEmpty());
}

TEST(MissingFieldsBannerTest, WrapsALongList)
{
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* banner = new MissingFieldsBanner;
    layout->addWidget(banner);
    ControlWindow window(form);
    // A banner made without any fields starts hidden, so a form can add it before it knows what is
    // missing.
    EXPECT_FALSE(banner->isVisible());
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("Pflichtfeld %1").arg(i));
    banner->setMissingFields(many);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->messageLabel()->wordWrap());
    // Numbering starts at 0, so the thirtieth name is Pflichtfeld 29. Finding it at the end shows
    // that the list is not shortened.
    EXPECT_TRUE(banner->messageLabel()->text().endsWith(QStringLiteral("Pflichtfeld 29")));
    EXPECT_EQ(banner->layout()->contentsMargins(), QMargins(12, 12, 12, 12));
    EXPECT_EQ(banner->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    banner->setMissingFields({});
    EXPECT_FALSE(banner->isVisible());
}

TEST(ProfileIncompleteBannerTest, TheButtonOpensTheProfile)
{
    auto* banner = new ProfileIncompleteBanner;
    ControlWindow window(banner);
    int opened = 0;
    QObject::connect(banner, &ProfileIncompleteBanner::openProfileRequested, banner, [&] { ++opened; });
    EXPECT_EQ(banner->openProfileButton()->text(), QStringLiteral("Unternehmensprofil öffnen"));
    QTest::mouseClick(banner->openProfileButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST(DocumentListRowTest, ADisabledRowNeverShowsTheHighlight)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("RE-2024-001")));
    DocumentListRowModifier* modifier = documentListRow(row);
    ControlWindow window(row);
    // The row's layout had margins of 0; documentListRow() replaces them, so margins set before
    // that call are lost.
    EXPECT_EQ(layout->contentsMargins(), QMargins(8, 10, 8, 10));
    // The pointer is simulated by sending the events directly, which keeps the test independent of
    // where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(modifier->showsHighlight());
    row->setEnabled(false);
    // Hovering is still tracked while the row is disabled; only the highlight depends on both. So
    // the two answers differ here.
    EXPECT_TRUE(modifier->isHovered());
    EXPECT_FALSE(modifier->showsHighlight());
    QEvent leave(QEvent::Leave);
    // The leave arrives while the row is disabled and still has to count. Otherwise the row would
    // light up when enabled again, with no pointer over it.
    QApplication::sendEvent(row, &leave);
    row->setEnabled(true);
    EXPECT_FALSE(modifier->showsHighlight());
}

TEST(SearchFieldTest, TheClearButtonShowsOnlyWhileThereIsText)
{
    auto* field = new LegacySheetSearchField(QStringLiteral("Suchen"));
    ControlWindow window(field);
    EXPECT_FALSE(field->clearButton()->isVisible());
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    QTest::keyClick(field->lineEdit(), Qt::Key_R);
    EXPECT_TRUE(field->clearButton()->isVisible());
    // The button empties the text and thereby hides itself, because its visibility follows the
    // text.
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(field->clearButton()->isVisible());
    EXPECT_EQ(field->layout()->contentsMargins(), QMargins(8, 6, 8, 6));
}

TEST(HeaderStatTest, ALongValueStaysOnOneLineAtItsFullWidth)
{
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    auto* stat = new HeaderStat(QStringLiteral("1.234.567,89 €"), QStringLiteral("Umsatz"));
    layout->addWidget(stat);
    // The window asks for a width of 60, less than the amount needs, which would tempt a layout to
    // wrap or squeeze the label.
    ControlWindow window(header, 60);
    EXPECT_FALSE(stat->value()->wordWrap());
    EXPECT_GE(stat->value()->width(), stat->value()->sizeHint().width());
    EXPECT_EQ(stat->layout()->spacing(), 3);
}

TEST(InfoRowTest, MonospacedValuesLineUp)
{
    ModernInfoRow mono(QStringLiteral("Brutto"), QStringLiteral("1.111,11 €"), true);
    ModernInfoRow plain(QStringLiteral("Kunde"), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(FontCheck::atAnotherAdvance(mono.value()->font()), QString());
    EXPECT_NE(FontCheck::atAnotherAdvance(plain.value()->font()), QString());
    EXPECT_EQ(mono.value()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(plain.value()->font().weight(), QFont::Medium);
    const QFontMetrics metrics(mono.value()->font());
    // Amounts stand below one another, so narrow and wide digits have to take the same room for
    // their columns to line up.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1111")), metrics.horizontalAdvance(QStringLiteral("8888")));
}

// The band above a scrolling form opens, grows and closes without moving a field, whether the form
// is scrolled, at its top, or fits its view; and the form's top can be scrolled into view under it.
TEST(FormNoticeBandTest, OpensGrowsAndClosesWithoutMovingAField)
{
    // 30 fields are taller than the 400 of the screen and make the form scroll, while 3 fit and
    // leave no scroll range to make up for the band's height.
    const struct
    {
        const char* name;
        int fields;
        bool scrolled;
    } cases[] = { { "scrolled", 30, true }, { "at the top", 30, false }, { "fitting its view", 3, false } };
    for (const auto& [name, fields, scrolled] : cases) {
        SCOPED_TRACE(name);
        QWidget screen;
        auto* outer = new QVBoxLayout(&screen);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* band = new FormNoticeBand(*area, 24, QWIDGETSIZE_MAX, &screen);
        outer->addWidget(band);
        // The area takes the height the band leaves, so an opening band pushes the area down and
        // makes it smaller. The fields stay put only if the form makes up for that.
        outer->addWidget(area, 1);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < fields; ++i)
            column->addWidget(new QLineEdit(QStringLiteral("Feld %1").arg(i)));
        // Takes up the spare height below the fields, so that a few of them stay together at the
        // top instead of spreading out.
        column->addStretch(1);
        area->setWidget(content);
        auto* notice = new MissingFieldsBanner;
        band->add(notice);
        screen.resize(500, 400);
        screen.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.isVisible(); }));
        LayoutCheck::settle(&screen);
        EXPECT_TRUE(band->isHidden()) << "nothing to say: no room";
        QScrollBar* bar = area->verticalScrollBar();
        if (scrolled)
            bar->setValue(bar->maximum() / 2);
        // Each step has a name, an action and, where given, a condition that tells when it is
        // done. The lambdas refer to locals of this pass, so the steps must be run before it ends.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("opens"), [&] { notice->setMissingFields({ QStringLiteral("Kunde") }); },
                [&] { return band->isVisible(); } },
            { QStringLiteral("grows"),
                [&] {
                    QStringList many;
                    for (int i = 0; i < 12; ++i)
                        many << QStringLiteral("Pflichtfeld %1").arg(i);
                    notice->setMissingFields(many);
                } },
            { QStringLiteral("closes"), [&] { notice->setMissingFields({}); }, [&] { return band->isHidden(); } },
        };
        // Only opening and growing run here. Closing is kept for later because the check in
        // between needs the band open at its full height.
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps.mid(0, 2), QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("form-notice-band-%1").arg(fields)),
            testing::IsEmpty());
        // Under the open band, the form's first field can still be brought into view.
        const int working = bar->value();
        bar->setValue(0);
        const QLineEdit* first = content->findChild<QLineEdit*>();
        // Both values are in the screen's coordinates, as the band is a direct child of the
        // screen. The first field must not start behind the band.
        EXPECT_GE(first->mapTo(&screen, QPoint(0, 0)).y(), band->geometry().bottom());
        // Closing has to start from the scroll position the user was working at, not from the top
        // that the check above moved to.
        bar->setValue(working);
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps.mid(2), QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("form-notice-band-closing-%1").arg(fields)),
            testing::IsEmpty());
    }
}
