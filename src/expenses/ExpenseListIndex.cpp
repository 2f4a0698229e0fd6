// The prepared expenses of one list.
#include "expenses/ExpenseListIndex.h"

#include "expenses/ExpenseReviewQueue.h"
#include "model/Expense.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Between the texts of two entries; no typed text contains it.
constexpr char entrySeparator = 0x1E;

} // namespace

void ExpenseListIndex::prepare(const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate)
{
    m_unsearched.reset();
    m_splitByRate = splitByRate;
    m_sharesRead = splitByRate;
    m_entries.clear();
    m_entries.reserve(expenses.size());
    m_positions.clear();
    m_positions.reserve(expenses.size());
    m_holdsTemporaryIDs = false;
    for (Expense* expense : expenses) {
        const ObjectID id = expense->objectID();
        m_holdsTemporaryIDs = m_holdsTemporaryIDs || id.isTemporary();
        m_positions.insert(id, m_entries.size());
        m_entries.append(ExpenseListEntry::of(*expense, baseCurrencyCode, splitByRate));
    }
    m_categoryCodes.clear();
    m_compact.clear();
    m_compact.reserve(size_t(m_entries.size()));
    for (const ExpenseListEntry& entry : std::as_const(m_entries))
        m_compact.push_back(compactOf(entry));
    m_removedCount = 0;
    orderQueue();
    joinTexts();
}

void ExpenseListIndex::rebind(const QList<Expense*>& objects)
{
    Q_ASSERT(objects.size() == m_entries.size());
    m_unsearched.reset();
    // The places stay, as the records' IDs do.
    for (qsizetype i = 0; i < m_entries.size() && i < objects.size(); ++i) {
        m_entries[i].expense = objects[i];
        m_compact[size_t(i)].expense = objects[i];
    }
    // Made just now, none of them is deleted or gone yet: the ones this context deleted are removed
    // by the owner, which orders the queue again.
    m_queueExpenses.clear();
    m_queueExpenses.reserve(m_queue.size());
    for (const ExpenseListEntry* entry : std::as_const(m_queue)) {
        if (entry->expense)
            m_queueExpenses.append(entry->expense);
    }
}

ExpenseListIndex::Compact ExpenseListIndex::compactOf(const ExpenseListEntry& entry)
{
    Compact compact;
    compact.expense = entry.expense;
    compact.invoiceDate = entry.invoiceDate.secondsSinceReference();
    compact.grossCents = entry.grossCents;
    compact.inputTaxCents = entry.inputTaxCents;
    compact.netCostCents = entry.netCostCents;
    compact.dueDay = entry.dueDay ? entry.dueDay->toJulianDay() : std::numeric_limits<qint64>::max();
    if (entry.categoryKey) {
        auto code = m_categoryCodes.constFind(*entry.categoryKey);
        if (code == m_categoryCodes.cend())
            code = m_categoryCodes.insert(*entry.categoryKey, int(m_categoryCodes.size()));
        compact.category = code.value();
    }
    compact.markedPaid = entry.markedPaid;
    compact.needsReview = entry.needsReview;
    compact.converted = entry.amounts.has_value();
    return compact;
}

void ExpenseListIndex::joinTexts()
{
    m_fields.build(m_entries, &ExpenseListEntry::foldedSearchFields);
    m_grossTexts.build(m_entries, &ExpenseListEntry::grossText);
    m_outdated.assign(size_t(m_entries.size()), false);
    m_outdatedEntries.clear();
    m_lastSearch.reset();
}

void ExpenseListIndex::orderQueue()
{
    QList<ExpenseReviewQueue::Candidate> waiting;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const ExpenseListEntry& entry = m_entries[i];
        if (entry.waitsForReview && !m_compact[size_t(i)].removed)
            waiting.append({ entry.createdAt, entry.idText, entry.expense });
    }
    m_queue.clear();
    for (const Expense* expense : ExpenseReviewQueue::ordered(std::move(waiting)))
        m_queue.append(&m_entries[m_positions.value(expense->objectID())]);
    listQueueExpenses();
}

void ExpenseListIndex::listQueueExpenses()
{
    // Only an expense deleted since the preparation drops out.
    m_queueExpenses.clear();
    m_queueExpenses.reserve(m_queue.size());
    for (const ExpenseListEntry* entry : std::as_const(m_queue)) {
        Expense* expense = entry->expense;
        if (expense && !expense->isDeleted() && expense->isValid() && expense->managedObjectContext())
            m_queueExpenses.append(expense);
    }
}

void ExpenseListIndex::setSplitByRate(bool split)
{
    if (split != m_splitByRate)
        m_unsearched.reset();
    m_splitByRate = split;
    if (!split || m_sharesRead)
        return;
    m_sharesRead = true;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!m_compact[size_t(i)].removed)
            m_entries[i].readInputTaxShares();
    }
}

void ExpenseListIndex::reidentify()
{
    if (!m_holdsTemporaryIDs)
        return;
    m_holdsTemporaryIDs = false;
    m_positions.clear();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (const Expense* expense = m_entries[i].expense) {
            const ObjectID id = expense->objectID();
            m_holdsTemporaryIDs = m_holdsTemporaryIDs || id.isTemporary();
            m_positions.insert(id, i);
        }
    }
}

qsizetype ExpenseListIndex::positionOf(const Expense* expense) const
{
    if (!expense)
        return -1;
    const qsizetype position = m_positions.value(expense->objectID(), -1);
    // Another context's object of the same record is not one of these.
    return position >= 0 && m_entries[position].expense == expense ? position : -1;
}

bool ExpenseListIndex::contains(const Expense* expense) const
{
    const qsizetype position = positionOf(expense);
    return position >= 0 && !m_compact[size_t(position)].removed;
}

const ExpenseListEntry* ExpenseListIndex::entryOf(const Expense* expense) const
{
    return contains(expense) ? &m_entries[positionOf(expense)] : nullptr;
}

bool ExpenseListIndex::refresh(Expense& expense, const QString& baseCurrencyCode)
{
    const qsizetype position = positionOf(&expense);
    if (position < 0 || m_compact[size_t(position)].removed)
        return false;
    m_unsearched.reset();
    ExpenseListEntry& entry = m_entries[position];
    ExpenseListEntry fresh = ExpenseListEntry::of(expense, baseCurrencyCode, m_sharesRead);
    if (fresh.foldedSearchFields != entry.foldedSearchFields || fresh.grossText != entry.grossText) {
        if (!m_outdated[size_t(position)]) {
            m_outdated[size_t(position)] = true;
            m_outdatedEntries.append(position);
        }
        // What the last search matched no longer holds for this entry.
        m_lastSearch.reset();
    }
    const bool queueChanged = fresh.waitsForReview != entry.waitsForReview;
    entry = std::move(fresh);
    m_compact[size_t(position)] = compactOf(entry);
    // Many entries looked at one by one cost more than joining the texts again.
    if (m_outdatedEntries.size() > maxOutdatedEntries)
        joinTexts();
    if (queueChanged)
        orderQueue();
    return true;
}

bool ExpenseListIndex::remove(const Expense* expense)
{
    const qsizetype position = positionOf(expense);
    if (position < 0 || m_compact[size_t(position)].removed)
        return false;
    m_unsearched.reset();
    m_compact[size_t(position)].removed = true;
    ++m_removedCount;
    if (m_entries[position].waitsForReview)
        orderQueue();
    return true;
}

void ExpenseListIndex::JoinedTexts::build(const QList<ExpenseListEntry>& entries, QString ExpenseListEntry::*member)
{
    text.clear();
    starts.clear();
    starts.reserve(size_t(entries.size()) + 1);
    for (const ExpenseListEntry& entry : entries) {
        starts.push_back(text.size());
        text.append((entry.*member).toUtf8());
        text.append(entrySeparator);
    }
    starts.push_back(text.size());
    byteCounts.fill(0);
    for (const char c : std::as_const(text))
        ++byteCounts[static_cast<unsigned char>(c)];
}

void ExpenseListIndex::JoinedTexts::mark(
    const QString& needle, std::vector<bool>& matched, const std::vector<bool>& skipped) const
{
    const QByteArray bytes = needle.toUtf8();
    if (bytes.isEmpty())
        return;
    // Looking for the needle's rarest byte skips most of the text in the C library's fast byte search.
    qsizetype anchor = 0;
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        if (byteCounts[static_cast<unsigned char>(bytes[i])] < byteCounts[static_cast<unsigned char>(bytes[anchor])])
            anchor = i;
    }
    const char* const begin = text.constData();
    const qsizetype length = text.size();
    qsizetype from = anchor;
    // Hits come in the order of the text, so the entry that holds one is found by walking on.
    size_t entry = 0;
    while (from < length) {
        const void* found = std::memchr(begin + from, bytes[anchor], size_t(length - from));
        if (!found)
            break;
        const qsizetype start = static_cast<const char*>(found) - begin - anchor;
        if (start + bytes.size() > length)
            break;
        if (std::memcmp(begin + start, bytes.constData(), size_t(bytes.size())) != 0) {
            from = start + anchor + 1;
            continue;
        }
        while (starts[entry + 1] <= start)
            ++entry;
        if (!skipped[entry])
            matched[entry] = true;
        // Its other hits need no second look.
        from = starts[entry + 1] + anchor;
    }
}

void ExpenseListIndex::matchSearch(const ExpenseSearch& search)
{
    // A match of the longer text is a match of the shorter one, unless only the longer one has a digit
    // and so also looks at the amount. Among many last matches one pass over all texts is quicker.
    const bool narrows = m_lastSearch && search.folded.contains(m_lastSearch->folded)
        && (m_lastSearch->hasNumber || !search.hasNumber) && m_lastMatchCount < m_entries.size() / 8;
    m_lastSearch = search;
    // A needle with a separator in it would reach into the next field or entry.
    const bool spansFields = search.folded.contains(QLatin1Char(entrySeparator)) || search.folded.contains(QChar(0x1F));
    if (narrows || spansFields) {
        if (!narrows)
            m_matches.assign(size_t(m_entries.size()), true);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_matches[size_t(i)])
                m_matches[size_t(i)] = search.matches(m_entries[i].foldedSearchFields, m_entries[i].grossText);
        }
    } else {
        m_matches.assign(size_t(m_entries.size()), false);
        m_fields.mark(search.folded, m_matches, m_outdated);
        if (search.hasNumber)
            m_grossTexts.mark(search.folded, m_matches, m_outdated);
        for (const qsizetype i : std::as_const(m_outdatedEntries))
            m_matches[size_t(i)] = search.matches(m_entries[i].foldedSearchFields, m_entries[i].grossText);
    }
    m_lastMatchCount = std::count(m_matches.cbegin(), m_matches.cend(), true);
}

ExpenseListIndex::Evaluation ExpenseListIndex::evaluate(const ExpenseListFilter& filter, const Date& now)
{
    const std::optional<ExpenseSearch> search = ExpenseSearch::parse(filter.searchText);
    if (search) {
        matchSearch(*search);
    } else {
        m_lastSearch.reset();
        // Without a search the evaluation follows from the entries, the other filters and the day.
        ExpenseListFilter unsearched = filter;
        unsearched.searchText.clear();
        const QDate day = now.localDay();
        if (!m_unsearched || !(m_unsearched->filter == unsearched) || m_unsearched->day != day)
            m_unsearched = Unsearched{unsearched, day, evaluateMatches(filter, now, false)};
        Evaluation evaluation = m_unsearched->evaluation;
        // The review queue as it stands, as every evaluation hands it out.
        evaluation.reviewQueue = m_queueExpenses;
        return evaluation;
    }
    return evaluateMatches(filter, now, true);
}

ExpenseListIndex::Evaluation ExpenseListIndex::evaluateMatches(const ExpenseListFilter& filter, const Date& now, bool searched)
{
    Evaluation evaluation;
    const std::optional<std::pair<Date, Date>> interval = filter.period.dateInterval(now);
    const qint64 today = now.localDay().toJulianDay();
    const double from = interval ? interval->first.secondsSinceReference() : -std::numeric_limits<double>::infinity();
    const double until = interval ? interval->second.secondsSinceReference() : std::numeric_limits<double>::infinity();
    // The category test as codes: any, none, or one code (-2 for a key no entry has).
    enum class CategoryTest { any, none, one } categoryTest = CategoryTest::any;
    int category = -2;
    if (filter.categoryKey) {
        if (*filter.categoryKey == QLatin1String(ExpenseListFilter::noCategoryKey)) {
            categoryTest = CategoryTest::none;
        } else {
            categoryTest = CategoryTest::one;
            category = m_categoryCodes.value(*filter.categoryKey, -2);
        }
    }
    ExpenseListSummary::Accumulator sum;
    evaluation.shown.reserve(m_entries.size());
    for (size_t i = 0; i < m_compact.size(); ++i) {
        const Compact& entry = m_compact[i];
        if (entry.removed || (searched && !m_matches[i]) || entry.invoiceDate < from || !(entry.invoiceDate < until))
            continue;
        if ((categoryTest == CategoryTest::none && entry.category != -1)
            || (categoryTest == CategoryTest::one && entry.category != category))
            continue;
        // The status tests of every chip at once, in the order of the statuses.
        const bool overdue = entry.dueDay < today;
        ++evaluation.statusCounts[ExpenseStatusFilter::all];
        evaluation.statusCounts[ExpenseStatusFilter::open] += !entry.markedPaid;
        evaluation.statusCounts[ExpenseStatusFilter::overdue] += overdue;
        evaluation.statusCounts[ExpenseStatusFilter::paid] += entry.markedPaid;
        evaluation.statusCounts[ExpenseStatusFilter::toReview] += entry.needsReview;
        bool kept = true;
        switch (filter.status) {
        case ExpenseStatusFilter::all:
            break;
        case ExpenseStatusFilter::open:
            kept = !entry.markedPaid;
            break;
        case ExpenseStatusFilter::overdue:
            kept = overdue;
            break;
        case ExpenseStatusFilter::paid:
            kept = entry.markedPaid;
            break;
        case ExpenseStatusFilter::toReview:
            kept = entry.needsReview;
            break;
        }
        if (!kept)
            continue;
        // The compact values alone, unless the shares by rate are summed: the full entries are many
        // times larger and would each cost a miss of the cache.
        evaluation.shown.append(entry.expense);
        if (!entry.converted) {
            sum.addUnconverted();
        } else if (m_splitByRate) {
            const ExpenseListEntry& full = std::as_const(m_entries)[qsizetype(i)];
            sum.add(entry.grossCents, entry.inputTaxCents, entry.netCostCents, entry.markedPaid, full.inputTaxShares.constData(),
                full.inputTaxShares.size());
        } else
            sum.add(entry.grossCents, entry.inputTaxCents, entry.netCostCents, entry.markedPaid, nullptr, 0);
    }
    evaluation.summary = sum.result();
    // Review and trash are as prepared.
    evaluation.reviewQueue = m_queueExpenses;
    return evaluation;
}
