// The period chip of the document lists.
#include "lists/views/PeriodChip.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont chipFont()
{
    return ScaledFont::font({TextStyle::Subheadline, QFont::Medium});
}
constexpr int periodHorizontalPadding = 12;
constexpr int periodVerticalPadding = 6;
constexpr int gap = 5;

} // namespace

PeriodChip::PeriodChip(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(m_period.title());
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu *menu = makeMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(QPoint(0, height() + 2)));
    });
}

void PeriodChip::setPeriod(ExpensePeriod period)
{
    m_period = period;
    setText(period.title());
    updateGeometry();
    update();
}

QMenu *PeriodChip::makeMenu()
{
    auto *menu = new QMenu(this);
    MenuPickerBox::applyMenuStyle(menu);
    auto *group = new QActionGroup(menu);
    for (ExpensePeriod period : ExpensePeriod::allCases()) {
        QAction *action = menu->addAction(period.title());
        action->setObjectName(period.rawValue());
        action->setCheckable(true);
        action->setChecked(period == m_period);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, period] {
            setPeriod(period);
            Q_EMIT periodChosen(period);
        });
    }
    return menu;
}

QSize PeriodChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont());
    const int symbol = SymbolIcon::edge(chipFont());
    return QSize(2 * periodHorizontalPadding + symbol + gap + metrics.horizontalAdvance(text()) + gap + symbol * 2 / 3,
                 metrics.height() + 2 * periodVerticalPadding);
}

void PeriodChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    const bool active = isActive();
    painter.fillPath(path, active ? DesignTokens::withOpacity(DesignTokens::accent(), 0.15)
                                  : DesignTokens::withOpacity(DesignTokens::secondary(), 0.12));
    if (active)
        painter.strokePath(path, QPen(DesignTokens::withOpacity(DesignTokens::accent(), 0.5), 1));
    const QColor color = active ? DesignTokens::accent() : DesignTokens::primary();
    const QFont font = chipFont();
    const int symbol = SymbolIcon::edge(font);
    int x = periodHorizontalPadding;
    SymbolIcon::paint(painter, QRectF(x, 0, symbol, height()), QStringLiteral("calendar"), font, color);
    x += symbol + gap;
    painter.setFont(font);
    painter.setPen(color);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += textWidth + gap;
    SymbolIcon::paint(painter, QRectF(x, 0, symbol * 2 / 3, height()), QStringLiteral("chevron.down"), font, color);
}
