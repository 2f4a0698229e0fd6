// The company context line.
#include "company/views/CompanyContextLine.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyMonogram.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>

// Names one company with badge and caption, and follows changes to the companies and the scope.
// The signals of the active company and both scope setters lead to evaluate, which resolves the
// scope, finds its entry and updates badge, label and visibility. The active company is held by
// reference and must outlive the line's use of it.
CompanyContextLine::CompanyContextLine(
    ActiveCompany& activeCompany, std::optional<CompanyScope> scope, QWidget* parent)
    : QWidget(parent)
    , m_activeCompany(activeCompany)
    , m_scope(std::move(scope))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = new StyledLabel(QString(), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_label->setTextFormat(Qt::PlainText);
    row->addWidget(m_label);
    row->addStretch(1);
    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &CompanyContextLine::evaluate);
    connect(&activeCompany, &ActiveCompany::archivedCompaniesChanged, this, &CompanyContextLine::evaluate);
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &CompanyContextLine::evaluate);
    // Sets the first state, as no signal has arrived yet; the label must already exist here.
    evaluate();
}

void CompanyContextLine::setScope(std::optional<CompanyScope> scope)
{
    m_scope = std::move(scope);
    evaluate();
}

void CompanyContextLine::setEnvironmentScope(std::optional<CompanyScope> scope)
{
    m_environmentScope = std::move(scope);
    evaluate();
}

CompanyScope CompanyContextLine::namedScope() const
{
    if (m_scope)
        return *m_scope;
    return m_environmentScope ? *m_environmentScope : m_activeCompany.scope();
}

QString CompanyContextLine::text() const
{
    // The label keeps its last text while the line is hidden, so m_shown decides.
    return m_shown ? m_label->text() : QString();
}

void CompanyContextLine::evaluate()
{
    const CompanyScope named = namedScope();
    std::optional<CompanyEntry> entry;
    // One listed company plus three archived ones still leaves the line hidden.
    if (m_activeCompany.companies().size() >= 2) {
        // An archived company is still named: its records stay visible.
        for (const QList<CompanyEntry>* list : { &m_activeCompany.companies(), &m_activeCompany.archivedCompanies() }) {
            for (const CompanyEntry& candidate : *list) {
                // The first match wins, so the regular list goes before the archived one.
                if (!entry && candidate.scope == named)
                    entry = candidate;
            }
        }
    }
    m_shown = entry.has_value();
    setVisible(m_shown);
    if (!entry)
        return;
    // The badge needs an entry, so it is created at the first match, placed before the label and
    // reused afterwards.
    if (!m_monogram) {
        m_monogram = new CompanyMonogram(*entry, 20, this);
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_monogram);
    } else {
        m_monogram->setEntry(*entry);
    }
    m_label->setText(LocalizedStrings::format(QStringLiteral("company.context %@"), { entry->name }));
    // Read as one element: the badge only decorates the name.
    setAccessibleName(m_label->text());
}
