// The rows of the trash of one company.
#include "app/logic/TrashListModel.h"

#include "company/CompanyDirectory.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/Supplier.h"
#include "numbering/issuing/TrashRetention.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QTimer>

namespace {

// Builds the flat list of rows for the trash and keeps it in step with the store. trashed()
// fetches one kind of record, latest trash date first, reload() strings the kinds together as
// headers and records with one footer at the end, and data() answers from these stored rows. A
// change in the object context queues a reload, which replaces all rows in a model reset, so row
// numbers and indexes don't outlive it. Rows keep object IDs instead of pointers, and record()
// looks the object up again at each call.
template<typename T>
QList<T*> trashed(ObjectContext& context, const CompanyScope& company, const Predicate& condition = Predicate())
{
    FetchRequest request = T::fetchRequest();
    // The empty QVariant stands for null: only records with a trash date match, and the caller's
    // condition narrows them further.
    request.where(company.predicate(QStringLiteral("companyID"),
        Predicate::notEqual(QStringLiteral("trashedAt"), QVariant()) && condition));
    request.sortedBy(QStringLiteral("trashedAt"), false);
    const Result<QList<T*>> found = context.fetch<T>(request);
    QList<T*> live;
    // A failed fetch counts as an empty list: the kind then has neither header nor rows.
    for (T* record : found ? found.value() : QList<T*>()) {
        // reload() reads the fields of each record returned here, so objects that are deleted or
        // have left their context are dropped first.
        if (!record->isDeleted() && record->managedObjectContext())
            live.append(record);
    }
    return live;
}

} // namespace

TrashListModel::TrashListModel(ObjectContext& context, const CompanyScope& company, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(&context)
    , m_company(company)
{
    // Restores, deletions, the purge and other windows change the trash; one reload per turn.
    connect(&context, &ObjectContext::objectsDidChange, this, [this] {
        // Three change signals in a row lead to one reload: the first sets the flag, the other two
        // return here.
        if (m_reloadQueued)
            return;
        m_reloadQueued = true;
        // The zero timer fires once control is back in the event loop, after the code that made
        // the change has run. With the model as context object, it is dropped if the model is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before reload(), so that a change signalled during the reload queues another
            // one instead of being lost.
            m_reloadQueued = false;
            reload();
        });
    });
    reload();
}

TrashListModel::~TrashListModel() = default;

QString TrashListModel::sectionTitle(Section section)
{
    switch (section) {
    case Section::invoices: return LocalizedStrings::text(QStringLiteral("Rechnungen"));
    case Section::quotes: return LocalizedStrings::text(QStringLiteral("Angebote"));
    case Section::expenses: return LocalizedStrings::text(QStringLiteral("Ausgaben"));
    case Section::suppliers: return LocalizedStrings::text(QStringLiteral("Lieferanten"));
    }
    return {};
}

QString TrashListModel::footerText()
{
    return LocalizedStrings::plural(QStringLiteral("trash.retention.footer %lld"), TrashRetention::retentionDays);
}

// Collects the new rows in a local list and swaps it in at the end. Two invoices and one supplier
// give six rows: header, record, record, header, record, footer.
void TrashListModel::reload()
{
    QList<Row> rows;
    // Once the context is destroyed the QPointer is null; the rows then stay empty and the reset
    // clears the list.
    if (m_context) {
        const auto add = [&rows](Section section, const auto& records, auto content) {
            if (records.isEmpty())
                return;
            rows.append({ RowKind::header, section, {}, {} });
            for (auto* record : records)
                rows.append({ RowKind::record, section, record->objectID(), content(*record) });
        };
        ObjectContext& context = *m_context;
        // The amounts are the trash's company's, in its own currency.
        const Currency currency = CompanyDirectory::currency(m_company, context);
        add(Section::invoices, trashed<Invoice>(context, m_company),
            [currency](const Invoice& invoice) { return TrashRowContent::forInvoice(invoice, currency); });
        add(Section::quotes, trashed<Quote>(context, m_company),
            [currency](const Quote& quote) { return TrashRowContent::forQuote(quote, currency); });
        // A locked expense is kept for good and never shows here.
        add(Section::expenses,
            trashed<Expense>(context, m_company, Predicate::equal(QStringLiteral("lockedAt"), QVariant())),
            [currency](const Expense& expense) { return TrashRowContent::forExpense(expense, currency); });
        // A supplier shows only while no expense at all refers to it.
        QList<Supplier*> suppliers = trashed<Supplier>(context, m_company);
        suppliers.removeIf([](const Supplier* supplier) { return !supplier->expenses().isEmpty(); });
        add(Section::suppliers, suppliers, &TrashRowContent::forSupplier);
        // The footer's section is only a filler for the field; section() answers none for this
        // row.
        if (!rows.isEmpty())
            rows.append({ RowKind::footer, Section::invoices, {}, {} });
    }
    // Taken before the swap. The signal goes out after the reset and only when the answer changed,
    // so a listener that calls isEmpty() gets the new state.
    const bool wasEmpty = m_rows.isEmpty();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (wasEmpty != m_rows.isEmpty())
        Q_EMIT emptyChanged();
}

int TrashListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags TrashListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || m_rows[index.row()].kind != RowKind::record)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TrashListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case RowKindRole: return int(row.kind);
    case Qt::DisplayRole:
    case TitleRole:
        if (row.kind == RowKind::header)
            return sectionTitle(row.section);
        if (row.kind == RowKind::footer)
            return footerText();
        return row.content.title;
    case BadgeRole: return row.content.badge;
    case SubtitleRole: return row.content.subtitle;
    case AmountRole: return row.content.amountText ? QVariant(*row.content.amountText) : QVariant();
    case RetentionRole:
        // Counted afresh at every drawing: across midnight the count drops by itself.
        return row.kind == RowKind::record ? row.content.retentionText(Date::now()) : QVariant();
    case RetainedRole: return row.content.retained;
    case DeletionNearRole: return row.kind == RowKind::record && row.content.deletionIsNear(Date::now());
    default: return {};
    }
}

ManagedObject* TrashListModel::record(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != RowKind::record || !m_context)
        return nullptr;
    // Covers the time between a deletion and the queued reload: the row is still there, but its
    // object is unregistered or marked deleted and the answer is null.
    ManagedObject* object = m_context->registeredObject(m_rows[row].id);
    return object && !object->isDeleted() ? object : nullptr;
}

std::optional<TrashListModel::Section> TrashListModel::section(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != RowKind::record)
        return std::nullopt;
    return m_rows[row].section;
}

// Compares by object ID, row by row from the top. The result holds until the next reload; a null
// record gives -1.
int TrashListModel::rowOf(const ManagedObject* record) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (record && m_rows[row].kind == RowKind::record && m_rows[row].id == record->objectID())
            return row;
    }
    return -1;
}
