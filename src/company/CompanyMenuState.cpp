// What the company menu of the menu bar shows.
#include "company/CompanyMenuState.h"

CompanyMenuState::CompanyMenuState(QObject* parent)
    : QObject(parent)
{ }

void CompanyMenuState::update(const QList<CompanyEntry>& companies, const CompanyScope& scope)
{
    if (m_companies != companies) {
        m_companies = companies;
        Q_EMIT companiesChanged();
    }
    if (m_scope != scope) {
        m_scope = scope;
        Q_EMIT scopeChanged();
    }
}
