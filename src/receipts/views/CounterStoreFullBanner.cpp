/*
 * Builds the warning panel once in the constructor and afterwards changes nothing but its
 * visibility. The symbol and the two labels are child widgets in a row layout, while paintEvent()
 * draws the rounded panel behind them. The monitor's signal and the constructor both go through
 * follow(), so the first state and later changes are decided in one place.
 */
#include "receipts/views/CounterStoreFullBanner.h"

#include "receipts/CounterStoreMonitor.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CounterStoreFullBanner::CounterStoreFullBanner(QWidget* parent)
    : CounterStoreFullBanner(CounterStoreMonitor::shared(), parent)
{
}

// The monitor is kept by reference and read at each change, so it must outlive the banner.
CounterStoreFullBanner::CounterStoreFullBanner(CounterStoreMonitor& monitor, QWidget* parent)
    : QWidget(parent)
    , m_monitor(monitor)
{
    setObjectName(QStringLiteral("storageFullBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.icloud.fill"), FontSpec(TextStyle::Title3),
                       DesignTokens::red()),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("Nummernspeicher voll")),
        FontSpec(TextStyle::Subheadline, QFont::DemiBold), DesignTokens::primary());
    auto* message = new StyledLabel(LocalizedStrings::text(QStringLiteral("counterStore.storageFull.message")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    message->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(message);
    row->addLayout(texts, 1);
    // One element for assistive technology.
    setAccessibleName(title->text() + QStringLiteral(". ") + message->text());
    // The signal tells of later changes alone; the direct call below it takes over a storage that
    // is already full.
    connect(&m_monitor, &CounterStoreMonitor::storageFullSinceChanged, this, &CounterStoreFullBanner::follow);
    follow();
}

void CounterStoreFullBanner::follow()
{
    setVisible(m_monitor.isStorageFull());
}

void CounterStoreFullBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The inset of half a pixel centres the one-pixel outline on whole pixels, so it stays sharp
    // and is not cut off at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, DesignTokens::withOpacity(DesignTokens::red(), 0.07));
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::red(), 0.25), 1));
    painter.drawPath(shape);
}
