// A titled card of an editor form.
#include "partners/views/PartnerCard.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

PartnerCard::PartnerCard(const QString& titleKey, const QString& symbol, QWidget* parent)
    : RoundedBox(12, parent)
{
    // The cards' ground, as every other card has it: on the window's grey the fields' own grey
    // stood on grey.
    setFill(QGuiApplication::palette().color(QPalette::Base));
    setBorder(DesignTokens::border(), 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(fieldSpacing);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolView(symbol, {TextStyle::Headline}, DesignTokens::accent()));
    header->addWidget(new StyledLabel(LocalizedStrings::text(titleKey), {TextStyle::Headline}, DesignTokens::primary()));
    header->addStretch(1);
    column->addLayout(header);
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(fieldSpacing);
    column->addLayout(m_fields);
}

void PartnerCard::addField(QWidget* field)
{
    m_fields->addWidget(field);
}
