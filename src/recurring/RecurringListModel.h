// The cards of the recurring list: the company's templates, those with an upcoming invoice first
// by the day of their next invoice, then by name; each with its figures. Kept current as templates,
// their invoices and clients change; switching on or off and deleting roll back on a failed save.
#pragma once

#include "recurring/RecurrenceCalendar.h"

#include "company/CompanyListModel.h"
#include "company/scope/CompanyScope.h"
#include "store/Result.h"

#include <functional>

class RecurringInvoice;

class RecurringListModel : public CompanyListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        ActiveRole,
        // The gross of one invoice in the company's currency.
        GrossTextRole,
        // RecurrenceInterval::Value.
        IntervalRole,
        IntervalTitleRole,
        // The client's name, or "Kein Kunde".
        ClientTextRole,
        HasClientRole,
        // "Nächste: 01.02.2025", the creation day of the next invoice.
        NextTextRole,
        // Generated invoices outside the trash.
        CountRole,
        // "3 erstellt"; empty without invoices.
        CountTextRole,
    };

    RecurringListModel(ObjectContext& context, const CompanyScope& scope, std::function<Date()> now = &Date::now,
        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    RecurringInvoice* templateAt(int row) const;
    const QList<RecurringInvoice*>& visibleItems() const { return m_shown; }
    // The live templates in list order.
    static QList<RecurringInvoice*> ordered(const QList<RecurringInvoice*>& templates);

    // How many invoices for past periods switching the template on would make at once.
    int pastDueCountIfActivated(int row) const;
    // Switches the template on or off and saves; nothing when it already is. A failed save is
    // rolled back and returned.
    Status setActive(int row, bool active);
    // Deletes the template for good (its invoices stay) and saves; rolled back on failure.
    Status deleteTemplate(int row);

    std::function<Date()> clock() const { return m_now; }

private:
    void rebuild() override;
    void contextChanged(const ObjectChanges& changes) override;

    std::function<Date()> m_now;
    QList<RecurringInvoice*> m_shown;
};
