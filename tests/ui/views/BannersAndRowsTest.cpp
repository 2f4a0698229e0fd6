// Form banners, list rows and the small display views.
#include "WidgetTestSupport.h"
#include "ui/views/DocumentListRowModifier.h"
#include "ui/views/FormBanner.h"
#include "ui/views/HeaderStat.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QEnterEvent>
#include <QFontDatabase>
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
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* banner = new MissingFieldsBanner(QStringList());
    column->addWidget(banner);
    auto* spacer = new QWidget;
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
    const auto fieldTop = [&] { return field->mapTo(&area, QPoint(0, 0)).y(); };
    const int before = fieldTop();
    ASSERT_GT(area.verticalScrollBar()->value(), 0) << "the form is scrolled down to the field";

    banner->setMissingFields({ QStringLiteral("Kunde"), QStringLiteral("Datum") });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return banner->isVisible() && banner->height() > 20; }, 2000));
    TestSupport::spin(5);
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
    const LayoutCheck::Places shown = LayoutCheck::places(form);
    banner->setMissingFields({});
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
    EXPECT_FALSE(banner->isVisible());
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("Pflichtfeld %1").arg(i));
    banner->setMissingFields(many);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->messageLabel()->wordWrap());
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
    EXPECT_EQ(layout->contentsMargins(), QMargins(8, 10, 8, 10));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(modifier->showsHighlight());
    row->setEnabled(false);
    EXPECT_TRUE(modifier->isHovered());
    EXPECT_FALSE(modifier->showsHighlight());
    QEvent leave(QEvent::Leave);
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
    ControlWindow window(header, 60);
    EXPECT_FALSE(stat->value()->wordWrap());
    EXPECT_GE(stat->value()->width(), stat->value()->sizeHint().width());
    EXPECT_EQ(stat->layout()->spacing(), 3);
}

TEST(InfoRowTest, MonospacedValuesLineUp)
{
    ModernInfoRow mono(QStringLiteral("Brutto"), QStringLiteral("1.111,11 €"), true);
    ModernInfoRow plain(QStringLiteral("Kunde"), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(mono.value()->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(mono.value()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(plain.value()->font().weight(), QFont::Medium);
    const QFontMetrics metrics(mono.value()->font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1111")), metrics.horizontalAdvance(QStringLiteral("8888")));
}
