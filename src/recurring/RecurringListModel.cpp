// The cards of the recurring list.
#include "recurring/RecurringListModel.h"

#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringLineAmounts.h"
#include "recurring/RecurringSchedule.h"

#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/StringFolding.h"
#include "tax/CurrencyStore.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Turns the templates the base class fetched into a sorted list of live ones and answers a view's
// questions about each row. A change to templates, invoices or clients reaches contextChanged,
// which calls rebuild; that filters and sorts through ordered and swaps m_shown inside a model
// reset. Rows are positions in m_shown, so the row methods go through templateAt and get null for
// a row outside the list. The figures are worked out from the template at the moment data is
// asked. The two methods that write take a snapshot, change, save, and roll back to the snapshot
// when the save fails.
int compareKeys(const QByteArray& a, const QByteArray& b)
{
    // Only the bytes both keys have are compared, since memcmp must not read past the shorter one.
    const int common = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (common != 0)
        return common;
    // With an equal beginning the shorter key comes first: lengths 2 and 3 give 0 - 1 = -1, equal
    // lengths give 0.
    return int(a.size() > b.size()) - int(a.size() < b.size());
}

// A name's collation key, kept for later redraws: names rarely change, and working out their keys
// was most of a redraw's time. The keys follow the language they were made for.
std::optional<QByteArray> nameSortKey(const QString& name, const QString& locale)
{
    // Each thread has its own cache, so no lock is needed.
    thread_local QHash<QString, std::optional<QByteArray>> keys;
    thread_local QString keysLocale;
    // Keys made for different languages must not be compared with each other, so a change of
    // locale empties the whole cache. The size limit keeps names that are no longer used from
    // piling up.
    if (locale != keysLocale || keys.size() > 20000) {
        keys.clear();
        keysLocale = locale;
    }
    auto found = keys.constFind(name);
    // A name without a key is stored as an empty optional, so it is not tried again on each
    // redraw.
    if (found == keys.constEnd())
        found = keys.insert(name, StringFolding::sortKey(name, SortDescriptor::Comparison::Localized));
    // Returned as a copy, because a later insert or clear would invalidate a reference into the
    // hash.
    return *found;
}

} // namespace

RecurringListModel::RecurringListModel(
    ObjectContext& context, const CompanyScope& scope, std::function<Date()> now, QObject* parent)
    : CompanyListModel(
          context, RecurringInvoice::entityDescription(), { SortDescriptor { QStringLiteral("name"), true } }, {}, parent)
    , m_now(std::move(now))
{
    // Called in the constructor body, when m_now and m_shown exist and virtual calls already reach
    // this class's overrides.
    start(scope);
}

int RecurringListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

RecurringInvoice* RecurringListModel::templateAt(int row) const
{
    // An invalid model index has row -1 and ends up here as null too.
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : nullptr;
}

// Works in three steps: collects the sort facts of the live templates, sorts pointers to them, and
// copies the templates out in that order. The given list is not changed.
QList<RecurringInvoice*> RecurringListModel::ordered(const QList<RecurringInvoice*>& templates)
{
    // The list order's facts, read once per template: a redraw sorts thousands of templates, and
    // reading them per comparison (calendar conversions, the client's state) costs far too much.
    struct Keyed
    {
        RecurringInvoice* recurring;
        bool upcoming;
        qint64 creationDay;
        QString name;
        std::optional<QByteArray> nameKey;
        Date createdAt;
        // The id's bytes in their written order: compared as they stand, they order like its text.
        QByteArray id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(templates.size()));
    const QString locale = QLocale().name();
    for (RecurringInvoice* recurring : templates) {
        if (!RecurringSchedule::isLive(recurring))
            continue;
        // Example: a next date on 1 February with 5 lead days gives the day number of 27 January.
        // The 0 of a template without an upcoming invoice is never compared, because the sort
        // looks at the day only when both sides are upcoming.
        const bool upcoming = RecurringTemplateOrder::hasUpcomingInvoice(*recurring);
        // The creation day is the next date's local day less the lead days, the day the order rule
        // compares.
        const qint64 day = upcoming ? recurring->nextGenerationDate().localDay().toJulianDay()
                - RecurringTemplateOrder::effectiveLeadDays(*recurring)
                                    : 0;
        const QString name = recurring->name();
        keyed.push_back({ recurring, upcoming, day, name, nameSortKey(name, locale), recurring->createdAt(),
            recurring->id().toRfc4122() });
    }
    // The entries stay in place; only pointers to them are sorted.
    std::vector<const Keyed*> order;
    order.reserve(keyed.size());
    // Pointers may be taken only now: keyed no longer grows, so its entries do not move.
    for (const Keyed& entry : keyed)
        order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](const Keyed* a, const Keyed* b) {
        if (a->upcoming != b->upcoming)
            return a->upcoming;
        // Both sides have the same upcoming flag here, so testing one is enough.
        if (a->upcoming && a->creationDay != b->creationDay)
            return a->creationDay < b->creationDay;
        // Byte keys are used only when both names have one; otherwise the names themselves are
        // compared under the same localized rule.
        const int names = a->nameKey && b->nameKey
            ? compareKeys(*a->nameKey, *b->nameKey)
            : StringFolding::compare(a->name, b->name, SortDescriptor::Comparison::Localized);
        if (names != 0)
            return names < 0;
        if (a->createdAt != b->createdAt)
            return a->createdAt < b->createdAt;
        // The id settles what is still equal. std::sort does not keep the order of equal entries,
        // so without this last step such cards could change places between redraws.
        return a->id < b->id;
    });
    QList<RecurringInvoice*> live;
    live.reserve(qsizetype(order.size()));
    for (const Keyed* entry : order)
        live.append(entry->recurring);
    return live;
}

void RecurringListModel::rebuild()
{
    QList<RecurringInvoice*> fetched;
    for (ManagedObject* object : m_fetch.results()) {
        if (auto* recurring = ManagedObject::as<RecurringInvoice>(object))
            fetched.append(recurring);
    }
    // m_shown may change only between these two calls, so that views drop the indexes they hold
    // for the old rows. contentChanged follows once the new rows can be read.
    beginResetModel();
    m_shown = ordered(fetched);
    endResetModel();
    Q_EMIT contentChanged();
}

void RecurringListModel::contextChanged(const ObjectChanges& changes)
{
    // The fetch follows the templates themselves; their invoices and clients change the figures
    // and the order.
    if (changes.touches(Invoice::entityDescription()) || changes.touches(Client::entityDescription())
        || changes.touches(RecurringInvoice::entityDescription()))
        rebuild();
}

QVariant RecurringListModel::data(const QModelIndex& index, int role) const
{
    RecurringInvoice* recurring = templateAt(index.row());
    // A template can be deleted while its pointer is still in m_shown; until the next rebuild such
    // a row answers with empty values.
    if (!recurring || !RecurringSchedule::isLive(recurring))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return recurring->name();
    case ActiveRole:
        return RecurringTemplateOrder::effectiveIsActive(*recurring);
    case GrossTextRole:
        return CurrencyStore::format(RecurringLineAmounts::grossPerInterval(*recurring));
    case IntervalRole:
        return int(RecurrenceInterval::of(*recurring).value());
    case IntervalTitleRole:
        return RecurrenceInterval::of(*recurring).title();
    case ClientTextRole:
        // hasLiveClient is false for a null client, so the pointer is followed only when there is
        // one.
        return RecurringSchedule::hasLiveClient(*recurring) ? recurring->client()->displayName()
                                                             : LocalizedStrings::text(QStringLiteral("Kein Kunde"));
    case HasClientRole:
        return RecurringSchedule::hasLiveClient(*recurring);
    case NextTextRole: {
        // The text shows the creation day, not the stored next date.
        const Date next = RecurringTemplateOrder::creationDate(*recurring, recurring->nextGenerationDate());
        return LocalizedStrings::text(QStringLiteral("Nächste")) + QStringLiteral(": ") + DateFormatting::germanDate(next);
    }
    case CountRole:
        return int(RecurringSchedule::liveGeneratedInvoices(*recurring).size());
    case CountTextRole: {
        const qsizetype count = RecurringSchedule::liveGeneratedInvoices(*recurring).size();
        return count < 1 ? QString() : LocalizedStrings::plural(QStringLiteral("%lld erstellt"), double(count));
    }
    default:
        return {};
    }
}

int RecurringListModel::pastDueCountIfActivated(int row) const
{
    RecurringInvoice* recurring = templateAt(row);
    // The count does not look at whether the template is active, so it can be asked before
    // switching it on.
    return recurring ? RecurringSchedule::dueOccurrenceCount(*recurring, m_now()) : 0;
}

Status RecurringListModel::setActive(int row, bool active)
{
    RecurringInvoice* recurring = templateAt(row);
    // A template already in the wanted state is left alone, without a snapshot or a save.
    if (!recurring || RecurringTemplateOrder::effectiveIsActive(*recurring) == active)
        return {};
    // The snapshot has to come before the change, or rollBack would have no earlier state to
    // return to.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    recurring->setEffectiveIsActive(active);
    const Status saved = m_context.saveIfChanged();
    if (!saved)
        m_context.rollBack(snapshot);
    return saved;
}

Status RecurringListModel::deleteTemplate(int row)
{
    RecurringInvoice* recurring = templateAt(row);
    if (!recurring || !RecurringSchedule::isLive(recurring))
        return {};
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    // m_shown is not touched here; the row goes with the next rebuild, which leaves out templates
    // that are no longer live.
    m_context.deleteObject(recurring);
    const Status saved = m_context.saveIfChanged();
    if (!saved)
        m_context.rollBack(snapshot);
    return saved;
}
