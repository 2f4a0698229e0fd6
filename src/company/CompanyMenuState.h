// What the company menu of the menu bar shows: the companies and the active one.
#pragma once

#include "company/CompanyEntry.h"
#include "company/scope/CompanyScope.h"

#include <QList>
#include <QObject>

class CompanyMenuState : public QObject
{
    Q_OBJECT

public:
    explicit CompanyMenuState(QObject* parent = nullptr);

    const QList<CompanyEntry>& companies() const { return m_companies; }
    const CompanyScope& scope() const { return m_scope; }

    // Assigns each value only when it differs, so that an unchanged refresh rebuilds no menu.
    void update(const QList<CompanyEntry>& companies, const CompanyScope& scope);

Q_SIGNALS:
    void companiesChanged();
    void scopeChanged();

private:
    QList<CompanyEntry> m_companies;
    CompanyScope m_scope;
};
