// The state behind the invoice list of a window: the company's invoices outside the trash, the
// filter, the search index and the revision that keys it, the stored cancelled switch, and the
// numbers issued twice. It recomputes the rows whenever something they depend on changes.
#pragma once

#include "company/scope/CompanyScope.h"
#include "lists/DocumentSearchIndex.h"
#include "lists/InvoiceListPipeline.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class Invoice;
class ObjectContext;
class UserDefaults;
struct ObjectChanges;

class InvoiceListController : public QObject
{
    Q_OBJECT

public:
    static constexpr char showCancelledKey[] = "invoiceList.showCancelled";

    // `now` is the clock the period is measured on.
    InvoiceListController(ObjectContext &context, const CompanyScope &scope, UserDefaults &defaults,
                          std::function<Date()> now = &Date::now, QObject *parent = nullptr);

    ObjectContext &context() const { return m_context; }
    const CompanyScope &scope() const { return m_scope; }
    const InvoiceListFilter &filter() const { return m_filter; }
    const InvoiceListResult &result() const { return m_result; }
    const DocumentSearchIndex &searchIndex() const { return m_index; }
    int revision() const { return m_revision; }
    const QStringList &duplicateNumbers() const { return m_duplicateNumbers; }
    const QList<Invoice *> &invoices() const { return m_invoices; }

    void setSearchText(const QString &text);
    // A tap on a status chip: selects it, or clears the filter when it was selected.
    void toggleStatus(const std::optional<DocumentStatus> &status);
    void setPeriod(ExpensePeriod period);
    // Flips the stored switch; hiding the cases clears a selected "Storniert" chip.
    void toggleShowCancelled();
    void resetFilters();
    // Read when the list appears.
    void refreshDuplicateNumbers();
    // Fetches and recomputes.
    void reload();

Q_SIGNALS:
    void changed();

private:
    void objectsChanged(const ObjectChanges &changes);
    void recompute();

    ObjectContext &m_context;
    CompanyScope m_scope;
    UserDefaults &m_defaults;
    std::function<Date()> m_now;
    QList<Invoice *> m_invoices;
    InvoiceListSnapshot m_snapshot;
    InvoiceListFilter m_filter;
    InvoiceListResult m_result;
    DocumentSearchIndex m_index;
    int m_revision = 0;
    QStringList m_duplicateNumbers;
};
