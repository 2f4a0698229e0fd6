// A list's company-scoped query: the entity, its sorting and own condition; the company and the
// context come from the window (or from the record a detail view shows).
#pragma once

#include "company/CompanyFetchController.h"

#include "company/scope/CompanyScope.h"
#include "store/FetchRequest.h"

#include <QObject>

#include <optional>

class ActiveCompany;

class CompanyFetchRequest : public QObject
{
    Q_OBJECT

public:
    CompanyFetchRequest(const EntityDescription& entity, QList<SortDescriptor> sortDescriptors,
        std::optional<Predicate> basePredicate = std::nullopt, QObject* parent = nullptr);

    // Brings the query to the scope and context the view sees now; fetches only when they or the
    // query changed.
    void update(const CompanyScope& scope, ObjectContext& context);
    // Works in the active company: updates now and again whenever it switches.
    void followActiveCompany(ActiveCompany& activeCompany, ObjectContext& context);

    const CompanyFetchedResults& results() const { return m_controller.results(); }
    CompanyFetchController& controller() { return m_controller; }
    const CompanyFetchController& controller() const { return m_controller; }

Q_SIGNALS:
    // The results were replaced after a change of the store or of the company.
    void resultsChanged();

private:
    QList<SortDescriptor> m_sortDescriptors;
    std::optional<Predicate> m_basePredicate;
    CompanyFetchController m_controller;
    QMetaObject::Connection m_follow;
};
