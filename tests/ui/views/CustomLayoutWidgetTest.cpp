// The custom layouts placing real widgets: sizes come from the widgets' size hints and policies.
#include "WidgetTestSupport.h"
#include "ui/ChipFlowLayout.h"
#include "ui/ChipsWithFieldLayout.h"
#include "ui/EqualColumnsLayout.h"
#include "ui/views/CustomLayout.h"

namespace {

// Puts widgets of fixed size, and one real line edit, under each custom layout and compares the
// resulting geometry with sums worked out by hand. A fixed size leaves the layout no choice of
// width or height, so the positions depend only on gaps and wrapping. Each layout is given its
// container as parent, and the geometry is set directly, so no window is shown.
QWidget* fixedBox(int width, int height)
{
    auto* box = new QWidget;
    box->setFixedSize(width, height);
    return box;
}

} // namespace

TEST(CustomLayoutWidgetTest, ChipFlowWrapsRealWidgetsAndAsksForTheHeightOfItsRows)
{
    QWidget container;
    auto* flow = new CustomLayout(ChipFlowLayout(6), &container);
    QWidget* a = fixedBox(40, 20);
    QWidget* b = fixedBox(50, 20);
    QWidget* c = fixedBox(60, 20);
    for (QWidget* chip : { a, b, c })
        flow->addWidget(chip);
    EXPECT_TRUE(flow->hasHeightForWidth());
    // 40 + 6 + 50 = 96 fits into 100, the third chip would need 162; two rows give 20 + 6 + 20 =
    // 46.
    EXPECT_EQ(flow->heightForWidth(100), 46);
    EXPECT_EQ(flow->sizeHint(), QSize(162, 20));
    flow->setGeometry(QRect(0, 0, 100, 46));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(b->geometry(), QRect(46, 0, 50, 20));
    EXPECT_EQ(c->geometry(), QRect(0, 26, 60, 20));
}

TEST(CustomLayoutWidgetTest, AFieldThatMayGrowTakesTheFullWidthOnItsOwnLine)
{
    QWidget container;
    auto* layout = new CustomLayout(ChipsWithFieldLayout(6, 8, 10), &container);
    QWidget* chip = fixedBox(50, 24);
    auto* field = new QLineEdit;
    layout->addWidget(chip);
    layout->addWidget(field);
    const int fieldWidth = field->sizeHint().width();
    // One point less than chip, gap and field hint need together, so the field just misses the
    // first line.
    layout->setGeometry(QRect(0, 0, 50 + 8 + fieldWidth - 1, 200));
    EXPECT_EQ(field->geometry().left(), 0);
    EXPECT_EQ(field->geometry().top(), 24 + 10);
    EXPECT_EQ(field->width(), 50 + 8 + fieldWidth - 1);
}

TEST(CustomLayoutWidgetTest, EqualColumnsCentreEachWidgetInItsCell)
{
    QWidget container;
    auto* layout = new CustomLayout(EqualColumnsLayout(10), &container);
    QList<QWidget*> buttons;
    for (int i = 0; i < 5; ++i) {
        buttons.append(fixedBox(100, 30));
        layout->addWidget(buttons.last());
    }
    // Three columns make two rows for five buttons: 30 + 10 + 30 = 70.
    EXPECT_EQ(layout->heightForWidth(330), 70);
    layout->setGeometry(QRect(0, 0, 330, 70));
    // Cells are (330 − 20) / 3 wide; a 100-point button sits in the middle of each.
    EXPECT_EQ(buttons.at(1)->geometry().left(), 165 - 50);
    EXPECT_EQ(buttons.at(3)->geometry().top(), 40);
}
