// The state behind a document list of a window, whatever the kind of document: the company's
// documents outside the trash, the filter, the search index and the revision that keys it. It
// recomputes the rows whenever something they depend on changes. A kind brings its traits: the
// entity, its snapshot, filter and result, the date it sorts by and the pipeline that computes it.
// A company of many documents gets its newest at once and the others read on a context of the
// list's own, with their search texts, before they take their place.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/DocumentSearchIndex.h"
#include "model/ExpensePeriod.h"
#include "store/Date.h"
#include "store/FetchRequest.h"
#include "store/ObjectID.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class BackgroundReading;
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
    // Fetches and recomputes; a list of many documents keeps what it shows until they are read.
    void reload();
    // Whether every document of the list is in its rows (not only the newest, or an older reading).
    bool isComplete() const { return !m_loading; }
    // How many of the newest documents are read at once while the others are read in the background.
    static constexpr int firstPageSize = 200;

protected:
    // `filter` is the kind's stored starting filter; `now` is the clock the period is measured on.
    DocumentListController(ObjectContext &context, const CompanyScope &scope, Filter filter, std::function<Date()> now,
                           QObject *parent);
    ~DocumentListController() override;

    Filter &mutableFilter() { return m_filter; }
    void recompute();

private:
    void objectsChanged(const ObjectChanges &changes);
    FetchRequest listRequest() const;
    void loadInBackground();
    void startReading();
    // The documents read in the background, with their snapshot, once their search texts are read.
    // `documents` are this context's objects for the rows of the snapshot, in their order.
    void adopt(QList<Document *> documents, Snapshot snapshot);
    // Moves each of the edited documents that its date no longer keeps between its neighbours to
    // its place in the list; whether any moved. The snapshot is left to the caller: a short list
    // makes its snapshot anew, a long one puts the rows it has in the new order.
    bool placeEdited(const QSet<const ManagedObject *> &edited);

    ObjectContext &m_context;
    CompanyScope m_scope;
    std::function<Date()> m_now;
    QList<Document *> m_documents;
    Snapshot m_snapshot;
    Filter m_filter;
    Result m_result;
    DocumentSearchIndex m_index;
    int m_revision = 0;
    std::unique_ptr<BackgroundReading> m_loader;
    bool m_loadedOnce = false;
    bool m_loading = false;
    // Counts the readings; texts read for an older one are not taken.
    quint64 m_loadNumber = 0;
    // Documents edited in this context while the reading was under way.
    QSet<ObjectID> m_changedWhileLoading;
    // The rows without a search, kept while what they were computed from holds: clearing a search
    // shows them again at once instead of going over every document.
    struct Unsearched
    {
        quint64 generation = 0;
        Filter filter;
        QDate day;
        int revision = 0;
        Result result;
    };
    std::optional<Unsearched> m_unsearched;
    // Changed search texts are joined at the next turn after the change, not at the next keystroke.
    bool m_rejoinQueued = false;
};
