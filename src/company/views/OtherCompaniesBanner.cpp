// The other-companies banner.
#include "company/views/OtherCompaniesBanner.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds a tinted, bordered box with a symbol, a title and a wrapping message, and keeps its
// visibility in step with m_isShown. Two triggers lead to evaluate(): the widget being shown and
// the context's objectsDidChange, which also arrives while the widget is hidden. The box has to
// exist before the signal is connected, since evaluate() uses it without a check.
OtherCompaniesBanner::OtherCompaniesBanner(ObjectContext& viewContext, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* box = new RoundedBox(10);
    box->setFill(DesignTokens::withOpacity(DesignTokens::blue(), 0.06));
    box->setBorder(DesignTokens::withOpacity(DesignTokens::blue(), 0.2), 1);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("building.2.fill"), { TextStyle::Title3 }, DesignTokens::blue()), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("company.forerunner.title")),
        { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary()));
    auto* message = new StyledLabel(LocalizedStrings::text(QStringLiteral("company.forerunner.message")),
        { TextStyle::Subheadline }, DesignTokens::secondary());
    message->setWordWrap(true);
    texts->addWidget(message);
    row->addLayout(texts, 1);
    m_banner = box;
    stack->addWidget(m_banner);
    m_banner->setVisible(false);
    connect(&viewContext, &ObjectContext::objectsDidChange, this, &OtherCompaniesBanner::evaluate);
}

void OtherCompaniesBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    evaluate();
}

// Draws nothing here, because the coloured box is a child that paints itself.
void OtherCompaniesBanner::paintEvent(QPaintEvent*)
{ }

void OtherCompaniesBanner::evaluate()
{
    // Looking again changes nothing: no condition of the system shows the banner.
    ++m_evaluations;
    m_banner->setVisible(m_isShown);
    // The gap of 16 belongs to the shown banner: with m_isShown false the box is hidden and all
    // four margins are 0, so the slot adds no height of its own.
    layout()->setContentsMargins(0, 0, 0, m_isShown ? 16 : 0);
}
