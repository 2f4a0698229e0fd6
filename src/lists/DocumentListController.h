// The state behind a document list of a window, whatever the kind of document: the company's
// documents outside the trash, the filter, the search index and the revision that keys it. It
// recomputes the rows whenever something they depend on changes. A kind brings its traits: the
// entity, its snapshot, filter and result, the date it sorts by and the pipeline that computes it.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/DocumentSearchIndex.h"
#include "model/ExpensePeriod.h"
#include "store/Date.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class ObjectContext;
struct ObjectChanges;

// The signal of every document list; a template cannot declare signals of its own.
class DocumentListSignals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// The members are defined in DocumentListControllerDefinitions.h and instantiated once per kind
// next to its traits.
template <typename Traits>
class DocumentListController : public DocumentListSignals
{
public:
    using Document = typename Traits::Document;
    using Status = typename Traits::Status;
    using Filter = typename Traits::Filter;
    using Result = typename Traits::Result;
    using Snapshot = typename Traits::Snapshot;

    ObjectContext &context() const { return m_context; }
    const CompanyScope &scope() const { return m_scope; }
    const Filter &filter() const { return m_filter; }
    const Result &result() const { return m_result; }
    const DocumentSearchIndex &searchIndex() const { return m_index; }
    int revision() const { return m_revision; }
    // The company's documents outside the trash, newest first.
    const QList<Document *> &documents() const { return m_documents; }

    void setSearchText(const QString &text);
    // A tap on a status chip: selects it, or clears the filter when it was selected.
    void toggleStatus(const std::optional<Status> &status);
    void setPeriod(ExpensePeriod period);
    // Clears the status, the period and the search; a kind's own switches stay.
    void resetFilters();
    // Fetches and recomputes.
    void reload();

protected:
    // `filter` is the kind's stored starting filter; `now` is the clock the period is measured on.
    DocumentListController(ObjectContext &context, const CompanyScope &scope, Filter filter, std::function<Date()> now,
                           QObject *parent);

    Filter &mutableFilter() { return m_filter; }
    void recompute();

private:
    void objectsChanged(const ObjectChanges &changes);

    ObjectContext &m_context;
    CompanyScope m_scope;
    std::function<Date()> m_now;
    QList<Document *> m_documents;
    Snapshot m_snapshot;
    Filter m_filter;
    Result m_result;
    DocumentSearchIndex m_index;
    int m_revision = 0;
};
