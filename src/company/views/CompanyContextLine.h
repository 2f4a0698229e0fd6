// The caption that names the company a screen belongs to ("Firma: …") with its badge, shown only
// while the store holds at least two companies that are not archived.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QWidget>

#include <optional>

class ActiveCompany;
class CompanyMonogram;
class StyledLabel;

class CompanyContextLine : public QWidget
{
    Q_OBJECT

public:
    // Without a scope the line names the company of the surrounding screen (the environment scope,
    // the active company unless the screen sets another one).
    explicit CompanyContextLine(
        ActiveCompany& activeCompany, std::optional<CompanyScope> scope = std::nullopt, QWidget* parent = nullptr);

    void setScope(std::optional<CompanyScope> scope);
    // The company of the surrounding screen; none follows the active company.
    void setEnvironmentScope(std::optional<CompanyScope> scope);
    // The scope named now.
    CompanyScope namedScope() const;
    // Whether the line draws anything.
    bool isShown() const { return m_shown; }
    QString text() const;
    CompanyMonogram* monogram() const { return m_monogram; }

private:
    void evaluate();

    ActiveCompany& m_activeCompany;
    std::optional<CompanyScope> m_scope;
    std::optional<CompanyScope> m_environmentScope;
    CompanyMonogram* m_monogram = nullptr;
    StyledLabel* m_label;
    bool m_shown = false;
};
