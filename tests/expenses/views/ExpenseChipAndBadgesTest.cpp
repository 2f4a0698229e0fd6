// The payment chip and the badges of an expense drawn offscreen, each saved as a picture in the build
// folder and read back for its colours.
#include "../../ui/views/WidgetTestSupport.h"

#include "expenses/views/ExpenseBadgeLabel.h"
#include "expenses/views/ExpenseColors.h"
#include "expenses/views/ExpensePaymentChip.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QImage>

namespace {

Date fifthOfMarch()
{
    // Noon keeps the calendar day stable: a shift between local time and UTC of less than twelve
    // hours still lands on the fifth.
    return Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
}

// Whether some pixel comes close to the colour itself, as the small antialiased text does; the faint
// fill alone stays far from it.
bool drawsIn(const QImage& image, const QColor& translucent)
{
    // A translucent colour (the secondary grey) shows over what lies behind: the corner outside the capsule.
    const QColor behind = image.pixelColor(0, 0);
    // Each channel is mixed as colour * a + behind * (1 - a). Black at half opacity over white
    // gives a middle grey, while an opaque colour stays as it is.
    const double a = translucent.alphaF();
    const QColor color = QColor::fromRgbF(float(translucent.redF() * a + behind.redF() * (1 - a)),
        float(translucent.greenF() * a + behind.greenF() * (1 - a)),
        float(translucent.blueF() * a + behind.blueF() * (1 - a)));
    // The largest possible sum of the three channel differences, 765. An image without pixels
    // therefore counts as not drawn in the colour.
    int nearest = 3 * 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            nearest = std::min(nearest,
                std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue()));
        }
    }
    // 100 of 765 is about 33 per channel, enough for antialiased text whose pixels never quite
    // reach the full colour.
    return nearest < 100;
}

void savePicture(QWidget& widget, const QString& name)
{
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

} // namespace

TEST(ExpensePaymentChipView, ShowsTheShortTextInTheStatesColour)
{
    const QList<std::pair<ExpensePaymentState, QString>> states = {
        { ExpensePaymentState::paid(fifthOfMarch()), QStringLiteral("paid") },
        { ExpensePaymentState::scheduled(fifthOfMarch()), QStringLiteral("scheduled") },
        { ExpensePaymentState::overdue(fifthOfMarch()), QStringLiteral("overdue") },
        { ExpensePaymentState::due(fifthOfMarch()), QStringLiteral("due") },
        { ExpensePaymentState::open(), QStringLiteral("open") },
    };
    for (const auto& [state, name] : states) {
        ExpensePaymentChip chip(state);
        // No layout sizes a chip that stands alone, so it has to take its size hint before it is
        // grabbed.
        chip.resize(chip.sizeHint());
        EXPECT_EQ(chip.text(), state.shortText());
        EXPECT_EQ(chip.color(), ExpenseColors::color(state.color()));
        const QImage image = chip.grab().toImage();
        EXPECT_GT(image.width(), image.height()) << qPrintable(name);
        EXPECT_TRUE(drawsIn(image, chip.color())) << qPrintable(name);
        savePicture(chip, QStringLiteral("expense-payment-chip-%1.png").arg(name));
    }
    // The loop compares the chip with the ExpenseColors lookup and would also pass if every state
    // had the same colour. This rules that out for two of them.
    EXPECT_NE(ExpenseColors::color(ExpenseColor::green), ExpenseColors::color(ExpenseColor::red));
}

TEST(ExpenseBadgeLabelView, DrawsTheBadgesInTheirOrderWithTheirSymbols)
{
    const QList<ExpenseBadge> badges = {
        { QStringLiteral("Gutschrift"), std::nullopt, ExpenseColor::purple },
        { LocalizedStrings::text(QStringLiteral("expense.filter.toReview")), QStringLiteral("exclamationmark.circle"),
            ExpenseColor::orange },
        { LocalizedStrings::text(QStringLiteral("expense.badge.locked")), QStringLiteral("lock.fill"),
            ExpenseColor::secondary },
        { QStringLiteral("USD"), std::nullopt, ExpenseColor::blue },
    };
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // The layout belongs to the row and makes the row the parent of each widget added, so
    // everything created with new here is deleted with it.
    layout->addWidget(new ExpensePaymentChip(ExpensePaymentState::overdue(fifthOfMarch())));
    for (const ExpenseBadge& badge : badges) {
        auto* label = new ExpenseBadgeLabel(badge);
        layout->addWidget(label);
        // Measured on its own because drawsIn takes the corner pixel as background and searches
        // the whole image; in the row, a neighbour's colour could satisfy it.
        ExpenseBadgeLabel alone(badge);
        alone.resize(alone.sizeHint());
        EXPECT_TRUE(drawsIn(alone.grab().toImage(), ExpenseColors::color(badge.color))) << qPrintable(badge.title);
    }
    // A symbol takes its own room before the title.
    ExpenseBadgeLabel withSymbol(badges[2]);
    // The same title and colour as the locked badge, so only the symbol can account for the
    // difference in width.
    ExpenseBadgeLabel withoutSymbol({ badges[2].title, std::nullopt, ExpenseColor::secondary });
    EXPECT_GT(withSymbol.sizeHint().width(), withoutSymbol.sizeHint().width());
    row.resize(row.sizeHint());
    savePicture(row, QStringLiteral("expense-chip-and-badges.png"));
}
