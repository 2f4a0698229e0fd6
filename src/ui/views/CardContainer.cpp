// A titled card of the editor and settings screens.
#include "ui/views/CardContainer.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CardContainer::CardContainer(const QString& titleKey, const QString& icon, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(inset, 12, inset, 12);
    header->setSpacing(8);
    m_icon = new SymbolView(icon, { TextStyle::Headline }, DesignTokens::accent());
    m_title = new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Headline }, DesignTokens::primary());
    header->addWidget(m_icon);
    header->addWidget(m_title, 1);
    column->addLayout(header);

    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    column->addWidget(divider);

    m_content = new QVBoxLayout;
    m_content->setContentsMargins(inset, inset, inset, inset);
    column->addLayout(m_content);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 20));
    setGraphicsEffect(shadow);
}

QString CardContainer::title() const
{
    return m_title->text();
}

void CardContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.setPen(QPen(DesignTokens::border(), 1));
    painter.drawPath(shape);
}
