// A titled card.
#include "ui/views/CardContainer.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVBoxLayout>

CardContainer::CardContainer(const QString& titleKey, const QString& icon, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_icon = new SymbolView(icon, { TextStyle::Body }, DesignTokens::accent());
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Body, QFont::DemiBold },
        DesignTokens::primary());
    header->addWidget(m_icon);
    header->addWidget(m_title, 1);
    m_column->addLayout(header);
    m_column->addWidget(m_content);
    setCompact(false);
}

CardContainer::CardContainer(const QString& titleKey, const QString& icon)
    : CardContainer(titleKey, icon, new QWidget)
{
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
}

void CardContainer::setCompact(bool compact)
{
    const int padding = (compact ? compactPadding : regularPadding) + shadowMargin;
    m_column->setContentsMargins(padding, padding, padding, padding + 1);
}

void CardContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin - 1, -shadowMargin, -shadowMargin - 1);
    // A soft shadow: a few widening outlines of falling opacity, shifted one point down.
    for (int step = 1; step <= shadowMargin; ++step) {
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-step, -step + 1, step, step + 1), cornerRadius + step, cornerRadius + step);
        painter.fillPath(shadow, QColor(0, 0, 0, 10 / step));
    }
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(path, QGuiApplication::palette().color(QPalette::Base));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(path);
}
