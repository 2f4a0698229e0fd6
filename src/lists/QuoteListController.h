// The state behind the quote list of a window: the company's quotes outside the trash, the filter,
// the search index and the revision that keys it. It recomputes the rows whenever something they
// depend on changes.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/DocumentSearchIndex.h"
#include "lists/QuoteListPipeline.h"

#include <QList>
#include <QObject>

#include <functional>

class ObjectContext;
class Quote;
struct ObjectChanges;

class QuoteListController : public QObject
{
    Q_OBJECT

public:
    QuoteListController(ObjectContext &context, const CompanyScope &scope, std::function<Date()> now = &Date::now,
                        QObject *parent = nullptr);

    ObjectContext &context() const { return m_context; }
    const QuoteListFilter &filter() const { return m_filter; }
    const QuoteListResult &result() const { return m_result; }
    const DocumentSearchIndex &searchIndex() const { return m_index; }
    int revision() const { return m_revision; }

    void setSearchText(const QString &text);
    void toggleStatus(const std::optional<QuoteStatus> &status);
    void setPeriod(ExpensePeriod period);
    void resetFilters();
    void reload();

Q_SIGNALS:
    void changed();

private:
    void objectsChanged(const ObjectChanges &changes);
    void recompute();

    ObjectContext &m_context;
    CompanyScope m_scope;
    std::function<Date()> m_now;
    QList<Quote *> m_quotes;
    QuoteListSnapshot m_snapshot;
    QuoteListFilter m_filter;
    QuoteListResult m_result;
    DocumentSearchIndex m_index;
    int m_revision = 0;
};
