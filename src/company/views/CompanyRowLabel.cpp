// The label of one company in the lists.
#include "company/views/CompanyRowLabel.h"

#include "company/views/CompanyMonogram.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Builds one clickable company row from its own copy of the entry. The constructor lays out the
// monogram, the two text lines and the optional check mark and chevron once; no method here
// changes them later, so a changed company needs a new row. The archive state overrides the
// caller: an archived entry is not active even when isActive is passed as true. The child widgets
// draw the content, while paintEvent() adds just the background behind them.
CompanyRowLabel::CompanyRowLabel(const CompanyEntry& entry, bool isActive, bool showsChevron, QWidget* parent)
    : QAbstractButton(parent)
    , m_entry(entry)
    , m_isActive(isActive && !entry.isArchived)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    row->addWidget(new CompanyMonogram(entry, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_name = new StyledLabel(entry.name, { TextStyle::Body, QFont::Medium }, DesignTokens::primary());
    m_name->setTextFormat(Qt::PlainText);
    // A long name ends in "…" in a narrow list; the row's tooltip holds it whole.
    m_name->setElided(true);
    setToolTip(entry.name);
    m_subtitle = new StyledLabel(subtitle(entry), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setElided(true);
    texts->addWidget(m_name);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // m_check stays null for any other row, and showsCheckmark() reads exactly that.
    if (m_isActive) {
        m_check = new SymbolView(QStringLiteral("checkmark"), { TextStyle::Body, QFont::DemiBold }, DesignTokens::accent());
        m_check->setAccessibleName(LocalizedStrings::text(QStringLiteral("company.active")));
        row->addWidget(m_check);
    }
    if (showsChevron)
        row->addWidget(new SymbolView(QStringLiteral("chevron.right"), { TextStyle::Subheadline, QFont::DemiBold },
            DesignTokens::quaternary()));
    setText(entry.name);
    setAccessibleName(entry.name + QStringLiteral(", ") + m_subtitle->text());
}

bool CompanyRowLabel::showsCheckmark() const
{
    return m_check != nullptr;
}

QString CompanyRowLabel::nameText() const
{
    return m_name->text();
}

QString CompanyRowLabel::subtitleText() const
{
    return m_subtitle->text();
}

QString CompanyRowLabel::subtitle(const CompanyEntry& entry)
{
    // Archived wins over everything else: neither main or additional nor the city appears.
    if (entry.isArchived)
        return LocalizedStrings::text(QStringLiteral("company.archived"));
    // A main company in Bern gives the "company.main" text followed by " · Bern"; with an empty
    // city the separator is left out too.
    QString text = LocalizedStrings::text(entry.scope.isMain() ? QStringLiteral("company.main") : QStringLiteral("company.additional"));
    if (!entry.city.isEmpty())
        text += QStringLiteral(" \u00B7 ") + entry.city;
    return text;
}

void CompanyRowLabel::paintEvent(QPaintEvent*)
{
    // An idle row paints nothing, so the surface behind it shows through.
    if (!isDown() && !underMouse())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), DesignTokens::withOpacity(DesignTokens::secondary(), isDown() ? 0.12 : 0.05));
}
