// The card frame, the summary row and the hint row as the design draws them, measured on the
// rendered widgets with the design's own numbers.
#include "LayoutCheck.h"
#include "WidgetTestSupport.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

namespace {

// Builds a card in a real window and checks its geometry and its rendered pixels, then checks the
// fonts and colours of summary rows built on their own. showCard lays the card out and settles the
// window before handing it over, so the tests can read positions at once. The small helpers put
// rectangles into the card's coordinates and turn colours into comparable numbers. The window owns
// the widgets, so both pointers are valid only as long as the struct lives.
struct Shown
{
    QWidget window;
    CardContainer* card;
    QLabel* content;
};

std::unique_ptr<Shown> showCard(bool compact)
{
    auto shown = std::make_unique<Shown>();
    auto* layout = new QVBoxLayout(&shown->window);
    layout->setContentsMargins(20, 20, 20, 20);
    shown->content = new QLabel(QStringLiteral("Bäckerei Sonnenschein GmbH\nLindenstraße 12\n80331 München"));
    shown->card = new CardContainer(QStringLiteral("Kunde"), QStringLiteral("person.fill"), shown->content);
    shown->card->setCompact(compact);
    layout->addWidget(shown->card);
    // The stretch takes the window's spare height, leaving the card no taller than it asks for.
    layout->addStretch(1);
    shown->window.resize(420, 320);
    shown->window.show();
    LayoutCheck::settle(&shown->window);
    return shown;
}

// Gives the widget's rectangle in the ancestor's coordinates; mapTo needs the second argument to
// be a parent, direct or not, of the first.
QRect in(const QWidget* widget, const QWidget* ancestor) { return { widget->mapTo(ancestor, QPoint()), widget->size() }; }

// Sums the differences of the three channels and leaves alpha out: (250, 250, 250) against (249,
// 250, 252) gives 3.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Blends the tint onto the ground by the tint's alpha and returns an opaque colour. Black at alpha
// 0.04 on white leaves 0.96 of each channel, about 245 of 255.
QColor over(const QColor& ground, const QColor& tint)
{
    const double alpha = tint.alphaF();
    return QColor::fromRgbF(ground.redF() * (1 - alpha) + tint.redF() * alpha,
        ground.greenF() * (1 - alpha) + tint.greenF() * alpha, ground.blueF() * (1 - alpha) + tint.blueF() * alpha);
}

} // namespace

TEST(CardContainerTest, HeaderBandDividerAndContentKeepTheDesignsSpacingPerSizeClass)
{
    struct Case
    {
        bool compact;
        int sideInset;
        int headerInset;
        int contentInset;
    };
    for (const Case& c : { Case { false, 18, 14, 18 }, Case { true, 14, 12, 14 } }) {
        SCOPED_TRACE(c.compact ? "compact" : "regular");
        auto shown = showCard(c.compact);
        CardContainer* card = shown->card;
        const QRectF frame = card->cardRect();
        const QRect icon = in(card->icon(), card);
        const QRect title = in(card->title(), card);
        const QRect header = in(card->header(), card);
        const QRect content = in(shown->content, card);

        EXPECT_EQ(icon.left() - frame.left(), c.sideInset);
        // QRect::right() is left + width - 1, hence the extra 1: an icon at 18 that is 16 wide has
        // right() 33, and a title at 42 stands 8 away.
        EXPECT_EQ(title.left() - icon.right() - 1, 8);
        EXPECT_EQ(header.top(), frame.top());
        // The taller of icon and title sets the row: at 20 points it gives 48 in the regular card
        // and 44 in the compact one.
        EXPECT_EQ(header.height(), std::max(icon.height(), title.height()) + 2 * c.headerInset);
        // One line of divider between the band and the content's padding.
        EXPECT_EQ(content.top() - header.bottom() - 1, 1 + c.contentInset);
        EXPECT_EQ(content.left() - frame.left(), c.contentInset);
        // frame is a QRectF, whose right() is the true edge, so only the content's right() needs
        // correcting by 1.
        EXPECT_EQ(frame.right() - content.right() - 1, c.contentInset);
        EXPECT_EQ(frame.bottom() - content.bottom() - 1, c.contentInset);
    }
}

TEST(CardContainerTest, TheBandIsTintedTheDividerDrawnAndTheContentOnTheCardsGround)
{
    auto shown = showCard(false);
    CardContainer* card = shown->card;
    const QImage picture = card->grab().toImage();
    const QColor ground = QGuiApplication::palette().color(QPalette::Base);
    const QRect header = in(card->header(), card);
    const int x = int(card->cardRect().center().x());

    // Three points down lies within the header's padding, above icon and title, so the sample
    // meets only the band. Widget coordinates serve as pixel positions here, which holds at a
    // device pixel ratio of 1.
    const QColor band = picture.pixelColor(x, header.top() + 3);
    // A distance of 3 allows one step of rounding in each channel.
    EXPECT_LE(distance(band, over(ground, DesignTokens::withOpacity(DesignTokens::secondary(), 0.04))), 3);
    EXPECT_GT(distance(band, ground), 0) << "the band is tinted";
    EXPECT_EQ(picture.pixelColor(x, header.bottom() - 1), band) << "the band covers the whole header row";

    const QColor divider = picture.pixelColor(x, header.bottom() + 1);
    EXPECT_GT(distance(divider, band), 6);
    EXPECT_EQ(picture.pixelColor(x, header.bottom() + 2), ground);
    // The corners are round: two points in along the diagonal lie outside a radius of 10, five
    // points in inside it.
    const QRectF frame = card->cardRect();
    // With the arc's centre at (10, 10), the point (2, 2) is about 11.3 away and so outside, while
    // (5, 5) is about 7.1 away and inside.
    const QPoint corner(int(frame.left()), int(frame.top()));
    EXPECT_NE(picture.pixelColor(corner + QPoint(2, 2)), band);
    EXPECT_EQ(picture.pixelColor(corner + QPoint(5, 5)), band);
    EXPECT_EQ(CardContainer::cornerRadius, 10);
    EXPECT_TRUE(picture.save(QStringLiteral(TALLWICK_PNG_DIR "/card-container.png")));
}

TEST(SummaryRowTest, TextSizesAndColoursFollowTheRowsRole)
{
    struct Case
    {
        SummaryRowStyle style;
        TextStyle text;
        bool bold;
        bool secondary;
    };
    const Case cases[] = {
        { {}, TextStyle::Body, false, false },
        { { .secondary = true }, TextStyle::Body, false, true },
        { { .total = true }, TextStyle::Title3, true, false },
        { { .secondary = true, .total = true }, TextStyle::Title3, true, true },
    };
    // The two flags act independently: total picks the larger bold text, secondary only the
    // colour, and the last case sets both.
    for (const Case& c : cases) {
        SummaryRow row(QStringLiteral("Netto"), QStringLiteral("1.234,50 €"), c.style);
        for (const StyledLabel* label : { row.titleLabel(), row.valueLabel() }) {
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), ScaledFont::preferredPointSize(c.text));
            EXPECT_EQ(label->font().weight() >= QFont::Bold, c.bold);
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                c.secondary ? DesignTokens::secondary() : DesignTokens::primary());
        }
    }
}
