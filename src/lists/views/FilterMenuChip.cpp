// A filter chip with a menu.
#include "lists/views/FilterMenuChip.h"

#include "ui/views/MenuPickerBox.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a chip of symbol, title and chevron and opens a menu when clicked. Each click gets a new
// menu from the owner's function through makeMenu(), so its entries can follow the state of that
// moment. setTitle() also renews the layout, since the title sets the width, while setActive()
// only repaints. sizeHint() and paintEvent() add up the same parts and must stay in step.
constexpr int menuChipGap = 5;

QFont menuChipTitleFont()
{
    return ScaledFont::font({ TextStyle::Subheadline, QFont::Medium });
}

QFont menuChipChevronFont()
{
    return ScaledFont::font({ TextStyle::Caption2, QFont::DemiBold });
}

} // namespace

FilterMenuChip::FilterMenuChip(const QString& systemImage, std::function<QMenu*(QWidget*)> makeMenu, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemImage(systemImage)
    , m_makeMenu(std::move(makeMenu))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty(FocusRing::radiusProperty, FocusRing::capsule);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The constructor's parameter has the same name and would hide the method here, so this->
        // is needed.
        QMenu* menu = this->makeMenu();
        // The menu was made for this one opening; without the attribute each click would leave
        // another one behind.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        MenuPickerBox::popupAtChoice(*menu, mapToGlobal(QPoint(0, height() + 2)));
    });
}

QMenu* FilterMenuChip::makeMenu()
{
    return m_makeMenu(this);
}

void FilterMenuChip::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
    update();
}

void FilterMenuChip::setActive(bool active)
{
    m_active = active;
    update();
}

QSize FilterMenuChip::sizeHint() const
{
    const QFontMetrics metrics(menuChipTitleFont());
    const int symbol = SymbolIcon::edge(menuChipTitleFont());
    const int chevron = SymbolIcon::edge(menuChipChevronFont());
    // With a symbol of 16, a title of 60 and a chevron of 10 the width is 28 + 16 + 5 + 60 + 5 +
    // 10 = 124.
    return QSize(2 * horizontalPadding + symbol + menuChipGap + metrics.horizontalAdvance(text()) + menuChipGap + chevron,
        metrics.height() + 2 * verticalPadding);
}

void FilterMenuChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, m_active ? DesignTokens::accent() : DesignTokens::withOpacity(DesignTokens::secondary(), 0.08));
    const QColor color = m_active ? QColor(Qt::white) : DesignTokens::primary();
    const QFont font = menuChipTitleFont();
    const int symbol = SymbolIcon::edge(font);
    int x = horizontalPadding;
    SymbolIcon::paint(painter, QRectF(x, 0, symbol, height()), m_systemImage, font, color);
    // x moves along part by part: with those widths the title starts at 14 + 16 + 5 = 35 and the
    // chevron at 35 + 60 + 5 = 100, ending 14 before the edge.
    x += symbol + menuChipGap;
    painter.setFont(font);
    painter.setPen(color);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += textWidth + menuChipGap;
    const QFont small = menuChipChevronFont();
    SymbolIcon::paint(painter, QRectF(x, 0, SymbolIcon::edge(small), height()), QStringLiteral("chevron.down"), small, color);
}
