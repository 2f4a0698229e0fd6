// The house scroll bar, which the application puts on every scroll area: thin, a rounded grey handle
// on a clear track, no arrow buttons, darker and wider under the pointer, and readable in a dark
// palette as in a light one.
#include "WidgetTestSupport.h"

#include "ui/views/DesignTokens.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// A page of forty rows in a scroll area that shows some of them, as a list or a settings page does.
class ScrolledPage
{
public:
    ScrolledPage()
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        for (int row = 1; row <= 40; ++row)
            column->addWidget(new QLabel(QStringLiteral("Rechnung RE-2025-%1").arg(row, 3, 10, QLatin1Char('0'))));
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.setFrameShape(QFrame::NoFrame);
        area.resize(300, 240);
        area.show();
        TestSupport::waitUntil([this] { return bar()->isVisible() && bar()->maximum() > 0; });
    }

    QScrollBar* bar() const { return area.verticalScrollBar(); }

    // The area's picture, with a pixel per logical point.
    QImage picture()
    {
        bar()->update();
        QImage image = area.grab().toImage();
        return image.scaled(area.size());
    }

    // The bar's rectangle in the area.
    QRect barRect() const { return QRect(bar()->mapTo(&area, QPoint(0, 0)), bar()->size()); }

    // The colour drawn at the middle of the handle, and the colour of the track near the bar's end
    // away from the handle, which sits at the top.
    QColor handleColour(const QImage& image) const
    {
        const QRect bar = barRect();
        return image.pixelColor(bar.center().x(), bar.top() + 20);
    }
    QColor trackColour(const QImage& image) const
    {
        const QRect bar = barRect();
        return image.pixelColor(bar.center().x(), bar.bottom() - 2);
    }
    // How wide the handle is drawn across the bar, counted along its middle row.
    int handleBreadth(const QImage& image) const
    {
        const QRect bar = barRect();
        const QColor track = trackColour(image);
        int breadth = 0;
        for (int x = bar.left(); x <= bar.right(); ++x) {
            const QColor pixel = image.pixelColor(x, bar.top() + 20);
            if (std::abs(pixel.lightness() - track.lightness()) > 12)
                ++breadth;
        }
        return breadth;
    }

    QScrollArea area;
};

bool isNeutral(const QColor& colour)
{
    return std::abs(colour.red() - colour.green()) < 8 && std::abs(colour.green() - colour.blue()) < 8;
}

} // namespace

TEST(ScrollBarStyleTest, AScrollBarIsAThinRoundedGreyHandleOnAClearTrackWithoutArrowButtons)
{
    ScrolledPage page;
    QScrollBar* bar = page.bar();
    EXPECT_LE(bar->width(), 10);
    const QImage image = page.picture();
    image.save(QDir(QStringLiteral(TALLWICK_PNG_DIR)).filePath(QStringLiteral("scroll-bar.png")));
    const QRect barRect = page.barRect();

    // The track is the page's own background, down to the bar's ends where arrow buttons were.
    const QColor background = image.pixelColor(barRect.left() - 3, barRect.bottom() - 2);
    EXPECT_EQ(page.trackColour(image), background);
    EXPECT_EQ(image.pixelColor(barRect.center().x(), barRect.bottom()), background);

    // The handle: neutral grey, set apart from the track, rounded (its first row is clear at the sides).
    const QColor handle = page.handleColour(image);
    EXPECT_TRUE(isNeutral(handle)) << qPrintable(handle.name());
    EXPECT_GE(DesignTokens::contrastRatio(handle, background), 1.5) << qPrintable(handle.name());
    EXPECT_EQ(image.pixelColor(barRect.left(), barRect.top()), background);
    EXPECT_LT(page.handleBreadth(image), barRect.width());

    // A click at the bar's far end moves by a page, as a click on the track does: there is no arrow
    // that would move by a step.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
    EXPECT_EQ(bar->value(), std::min(bar->pageStep(), bar->maximum()));
}

TEST(ScrollBarStyleTest, TheHandleGrowsAndDarkensUnderThePointer)
{
    ScrolledPage page;
    const QImage resting = page.picture();
    page.bar()->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = page.picture();
    page.bar()->setAttribute(Qt::WA_UnderMouse, false);

    const QColor track = page.trackColour(resting);
    EXPECT_GT(page.handleBreadth(hovered), page.handleBreadth(resting));
    EXPECT_GT(DesignTokens::contrastRatio(page.handleColour(hovered), track),
        DesignTokens::contrastRatio(page.handleColour(resting), track) + 0.5);
}

TEST(ScrollBarStyleTest, InADarkPaletteTheHandleIsALightGreyOnTheDarkTrack)
{
    const QPalette light = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
    QPalette dark = light;
    for (const QPalette::ColorRole role : { QPalette::Window, QPalette::Base, QPalette::Button })
        dark.setColor(role, QColor(0x1E, 0x1E, 0x1E));
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        dark.setColor(role, Qt::white);
    QApplication::setPalette(dark);

    ScrolledPage page;
    const QImage image = page.picture();
    image.save(QDir(QStringLiteral(TALLWICK_PNG_DIR)).filePath(QStringLiteral("scroll-bar-dark.png")));
    const QColor track = page.trackColour(image);
    const QColor handle = page.handleColour(image);
    EXPECT_LT(track.lightness(), 60);
    EXPECT_TRUE(isNeutral(handle)) << qPrintable(handle.name());
    EXPECT_GT(handle.lightness(), track.lightness());
    EXPECT_GE(DesignTokens::contrastRatio(handle, track), 1.5) << qPrintable(handle.name());
}
