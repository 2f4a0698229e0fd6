// The switch of the active company asked for from a screen (the company management): with unsaved
// input in any window it first asks, as an alert on the screen's window, whether to discard it.
#pragma once

#include "company/CompanySwitch.h"
#include "company/scope/CompanyScope.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <optional>

class ActiveCompany;
class ObjectContext;
class QWidget;

class CompanySwitchPrompt : public QObject
{
    Q_OBJECT

public:
    // Lives as a child of the screen that asks.
    CompanySwitchPrompt(QWidget* view, ObjectContext& viewContext, ActiveCompany& activeCompany);

    // Nothing for the active company; the question first while an editor holds unsaved input.
    CompanySwitch::Outcome requestSwitch(const CompanyScope& target);
    // The switch waiting for an answer; the alert shows while it is set.
    const std::optional<CompanyScope>& pending() const { return m_pending; }
    QMessageBox* alert() const { return m_alert; }

Q_SIGNALS:
    // The user answered the question: `switched` when the input was discarded and the switch done.
    void answered(bool switched);

private:
    void showAlert();

    QWidget* m_view;
    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    std::optional<CompanyScope> m_pending;
    QPointer<QMessageBox> m_alert;
};
