// The state behind the invoice list of a window.
#include "lists/InvoiceListController.h"

#include "lists/DocumentListControllerDefinitions.h"

#include "model/Invoice.h"
#include "store/BackgroundReading.h"
#include "store/UserDefaults.h"

template class DocumentListController<InvoiceListTraits>;

namespace {

InvoiceListFilter storedInvoiceFilter(UserDefaults &defaults)
{
    InvoiceListFilter filter;
    filter.showCancelled = defaults.boolValue(QString::fromLatin1(InvoiceListController::showCancelledKey), false);
    return filter;
}

} // namespace

InvoiceListController::InvoiceListController(ObjectContext &context, const CompanyScope &scope, UserDefaults &defaults,
                                             std::function<Date()> now, QObject *parent)
    : DocumentListController(context, scope, storedInvoiceFilter(defaults), std::move(now), parent)
    , m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key != QLatin1String(showCancelledKey))
            return;
        const bool stored = m_defaults.boolValue(key, false);
        if (stored != filter().showCancelled) {
            mutableFilter().showCancelled = stored;
            recompute();
        }
    });
}

// A reading of the numbers under way is not waited for.
InvoiceListController::~InvoiceListController() = default;

void InvoiceListController::toggleShowCancelled()
{
    InvoiceListFilter &filter = mutableFilter();
    filter.showCancelled = !filter.showCancelled;
    if (!filter.showCancelled && filter.status == DocumentStatus::cancelled)
        filter.status.reset();
    m_defaults.setValue(QString::fromLatin1(showCancelledKey), filter.showCancelled);
    recompute();
}

void InvoiceListController::refreshDuplicateNumbers()
{
    if (!context().hasLoadedStore()) {
        m_duplicateNumbers = Invoice::duplicateNumbers(scope(), context());
        Q_EMIT changed();
        return;
    }
    // Every issued number of the company is read: on a large company that takes longer than a
    // window may stand still. The banner keeps what it says until the new reading is in.
    if (!m_duplicateReading)
        m_duplicateReading = std::make_unique<BackgroundReading>(context().store(), QStringLiteral("doppelteNummern"));
    m_duplicateReading->start<QStringList>(
        [scope = scope()](ObjectContext& reader) { return Invoice::duplicateNumbers(scope, reader); },
        [this](QStringList numbers) {
            m_duplicateNumbers = std::move(numbers);
            Q_EMIT changed();
        });
}
