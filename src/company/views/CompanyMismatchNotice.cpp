// The company mismatch notice.
#include "company/views/CompanyMismatchNotice.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

// Lays out a warning icon beside a fixed text on a tinted rounded background, and hides the whole
// widget unless the two scopes differ. The row is built once; setScopes holds the decision and can
// be called again whenever either scope changes.
CompanyMismatchNotice::CompanyMismatchNotice(
    const CompanyScope& ownScope, std::optional<CompanyScope> relatedScope, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(10);
    auto* icon = new SymbolView(
        QStringLiteral("exclamationmark.triangle.fill"), { TextStyle::Subheadline }, DesignTokens::orange());
    row->addWidget(icon, 0, Qt::AlignTop);
    m_label = new StyledLabel(LocalizedStrings::text(QStringLiteral("company.mismatch.client")),
        { TextStyle::Subheadline }, DesignTokens::primary());
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1, Qt::AlignTop);
    setScopes(ownScope, std::move(relatedScope));
}

bool CompanyMismatchNotice::mismatches(const CompanyScope& ownScope, const std::optional<CompanyScope>& relatedScope)
{
    // A missing related scope is no mismatch. It has to be tested first, because an empty optional
    // must not be dereferenced.
    return relatedScope && *relatedScope != ownScope;
}

void CompanyMismatchNotice::setScopes(const CompanyScope& ownScope, std::optional<CompanyScope> relatedScope)
{
    // The decision is kept apart from the widget's visibility, so isShown answers correctly even
    // while the surrounding window is not on screen.
    m_shown = mismatches(ownScope, relatedScope);
    setVisible(m_shown);
}

void CompanyMismatchNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, DesignTokens::withOpacity(DesignTokens::orange(), 0.12));
}
