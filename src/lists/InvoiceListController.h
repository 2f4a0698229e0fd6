// The state behind the invoice list of a window: the company's invoices outside the trash, the
// filter, the search index and the revision that keys it, the stored cancelled switch, and the
// numbers issued twice. It recomputes the rows whenever something they depend on changes.
#pragma once

#include "lists/DocumentListController.h"
#include "lists/InvoiceListPipeline.h"

#include <QStringList>

#include <memory>

class BackgroundReading;
class Invoice;
class UserDefaults;

struct InvoiceListTraits
{
    using Document = Invoice;
    using Status = DocumentStatus;
    using Filter = InvoiceListFilter;
    using Result = InvoiceListResult;
    using Snapshot = InvoiceListSnapshot;
    static constexpr DocumentSearchIndex::Kind searchKind = DocumentSearchIndex::Kind::invoices;
    static constexpr char dateAttribute[] = "invoiceDate";
    static Result compute(const Snapshot &snapshot, const Filter &filter, DocumentSearchIndex &index, int revision,
                          ObjectContext &context, const Date &now)
    {
        return InvoiceListPipeline::compute(snapshot, filter, index, revision, context, now);
    }
};

extern template class DocumentListController<InvoiceListTraits>;

class InvoiceListController : public DocumentListController<InvoiceListTraits>
{
    Q_OBJECT

public:
    static constexpr char showCancelledKey[] = "invoiceList.showCancelled";

    // `now` is the clock the period is measured on.
    InvoiceListController(ObjectContext &context, const CompanyScope &scope, UserDefaults &defaults,
                          std::function<Date()> now = &Date::now, QObject *parent = nullptr);
    ~InvoiceListController() override;

    const QStringList &duplicateNumbers() const { return m_duplicateNumbers; }
    const QList<Invoice *> &invoices() const { return documents(); }

    // Flips the stored switch; hiding the cases clears a selected "Storniert" chip.
    void toggleShowCancelled();
    // Read when the list appears, off the interface thread; `changed` follows once they are in.
    void refreshDuplicateNumbers();

private:
    UserDefaults &m_defaults;
    QStringList m_duplicateNumbers;
    std::unique_ptr<BackgroundReading> m_duplicateReading;
};
