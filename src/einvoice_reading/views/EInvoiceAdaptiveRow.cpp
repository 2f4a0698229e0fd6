// The row that stacks its two parts when they do not fit side by side.
#include "einvoice_reading/views/EInvoiceAdaptiveRow.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>

#include <algorithm>

// Switches one box layout between horizontal and vertical as the width changes. A resize asks
// fits() whether both size hints still go side by side, and arrange() runs when the answer differs
// from m_wide. It applies direction, spacing, gap and alignments together, then announces the
// result.
EInvoiceAdaptiveRow::EInvoiceAdaptiveRow(QWidget* first, QWidget* second, Spacing spacing, QWidget* parent)
    : QWidget(parent)
    , m_first(first)
    , m_second(second)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_gap(new QSpacerItem(spacing.gap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum))
    , m_spacing(spacing)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The layout must not impose a minimum of its own, or the side-by-side width could keep the
    // row from shrinking far enough to stack.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->addWidget(first);
    m_layout->addItem(m_gap);
    m_layout->addWidget(second);
    arrange(true);
}

void EInvoiceAdaptiveRow::setWideAlignment(Qt::Alignment alignment)
{
    m_wideAlignment = alignment;
    arrange(m_wide);
}

QSize EInvoiceAdaptiveRow::minimumSizeHint() const
{
    const QSize first = m_first->minimumSizeHint();
    const QSize second = m_second->isVisibleTo(this) ? m_second->minimumSizeHint() : QSize();
    return { std::max(first.width(), second.width()), QWidget::minimumSizeHint().height() };
}

bool EInvoiceAdaptiveRow::fits(int width) const
{
    // With the default spacing and hints of 200 and 100, the row needs 200 + 100 + 8 + 12 = 320:
    // it is wide at 320 and stacks at 319. A hidden second part claims no width and no gap.
    const int second = m_second->isVisibleTo(this) ? m_second->sizeHint().width() + m_spacing.gap + m_spacing.wide : 0;
    return m_first->sizeHint().width() + second <= width;
}

void EInvoiceAdaptiveRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = fits(event->size().width());
    if (wide != m_wide)
        arrange(wide);
}

void EInvoiceAdaptiveRow::arrange(bool wide)
{
    m_wide = wide;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? m_spacing.wide : m_spacing.narrow);
    m_gap->changeSize(
        wide ? m_spacing.gap : 0, 0, wide ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_layout->setAlignment(m_first, wide ? (m_wideAlignment | Qt::AlignLeading) : Qt::AlignLeading | Qt::AlignTop);
    m_layout->setAlignment(m_second, wide ? (m_wideAlignment | Qt::AlignTrailing) : Qt::AlignLeading | Qt::AlignTop);
    // A spacer changed by changeSize() takes effect only once its layout is invalidated.
    m_layout->invalidate();
    updateGeometry();
    Q_EMIT arrangementChanged(wide);
}
