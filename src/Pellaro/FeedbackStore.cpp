// Loading, voting and taking in new entries for the feedback screens.
#include "Pellaro/FeedbackStore.h"

#include "Pellaro/FeedbackResponseTracker.h"

// Keeps the wish and bug lists in step with the server and with the response tracker. load
// replaces a list, vote changes a wish at once and lets the answer correct it, and insert adds a
// fresh entry. They change lists and states through setItems and setState, which emit changed only
// on a real difference. Loaded, server-confirmed and inserted lists also go to the tracker, which
// counts unread answers from its own copy.
FeedbackStore::FeedbackStore(PellaroConfiguration configuration, FeedbackResponseTracker& responses, APIClient client,
    QString userId, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_responses(responses)
    , m_client(std::move(client))
    , m_userId(std::move(userId))
{
}

const QList<FeedbackItem>& FeedbackStore::items(FeedbackKind kind) const
{
    return kind == FeedbackKind::bug ? m_bugs : m_wishes;
}

FeedbackStore::LoadState FeedbackStore::state(FeedbackKind kind) const
{
    return kind == FeedbackKind::bug ? m_bugState : m_wishState;
}

void FeedbackStore::setItems(FeedbackKind kind, const QList<FeedbackItem>& items)
{
    QList<FeedbackItem>& list = kind == FeedbackKind::bug ? m_bugs : m_wishes;
    if (list == items)
        return;
    list = items;
    Q_EMIT changed(kind);
}

void FeedbackStore::setState(FeedbackKind kind, const LoadState& state)
{
    LoadState& current = kind == FeedbackKind::bug ? m_bugState : m_wishState;
    if (current == state)
        return;
    current = state;
    Q_EMIT changed(kind);
}

// Gives -1 for an id not in the list. An index holds only until the list is replaced, so vote
// looks it up again when the answer arrives.
qsizetype FeedbackStore::wishIndex(const QString& id) const
{
    for (qsizetype index = 0; index < m_wishes.size(); ++index) {
        if (m_wishes[index].id == id)
            return index;
    }
    return -1;
}

void FeedbackStore::load(FeedbackKind kind, bool showsLoading, std::function<void()> done)
{
    if (showsLoading)
        setState(kind, { LoadState::Kind::loading, {} });
    m_client.list(kind, m_userId, this, [this, kind, done = std::move(done)](PellaroResult<QList<FeedbackItem>> result) {
        if (result.ok()) {
            // The list is set before the state, so a listener that sees loaded already finds the
            // new items.
            setItems(kind, result.value());
            m_responses.setItems(kind, result.value());
            setState(kind, { LoadState::Kind::loaded, {} });
        } else if (!items(kind).isEmpty()) {
            // The old list stays on screen; the failure is not shown.
            setState(kind, { LoadState::Kind::loaded, {} });
        } else {
            // Reached only with an empty list, where there is nothing else to show.
            setState(kind, LoadState::failed(result.error().description()));
        }
        if (done)
            done();
    });
}

// Two quick votes on a wish with 5 votes show 6, then 5 again. The first answer, 6 and voted, only
// updates m_confirmed because a newer vote is under way; if the second request then fails, the row
// returns to 6 and voted.
void FeedbackStore::vote(const FeedbackItem& item, std::function<void()> done)
{
    const qsizetype index = wishIndex(item.id);
    if (index < 0) {
        if (done)
            done();
        return;
    }
    // Copied because item may refer to an element of m_wishes, which setItems replaces below.
    const QString id = item.id;
    // Only the first of several overlapping votes takes the snapshot; a later one would record the
    // provisional row instead of the server's state.
    if (!m_latestVote.contains(id))
        m_confirmed.insert(id, m_wishes[index]);
    const quint64 serial = ++m_voteSerial;
    m_latestVote.insert(id, serial);

    // The change is made on a copy: edited in place, the list would equal itself in setItems and
    // changed would not be emitted.
    QList<FeedbackItem> wishes = m_wishes;
    FeedbackItem& wish = wishes[index];
    // Toggles the row in the list, not the item passed in, which may be out of date.
    wish.votedByMe = !wish.votedByMe;
    wish.voteCount += wish.votedByMe ? 1 : -1;
    const FeedbackItem changedWish = wish;
    setItems(FeedbackKind::wish, wishes);
    // A vote makes the wish eligible for unread answers, so an answer already on it is marked as
    // seen.
    if (changedWish.votedByMe)
        m_responses.markSeen(changedWish);

    m_client.vote(id, m_userId, this, [this, id, serial, done = std::move(done)](PellaroResult<VoteResponse> result) {
        // A missing entry reads as 0, which matches no vote because serials start at 1.
        const bool newest = m_latestVote.value(id) == serial;
        const qsizetype at = wishIndex(id);
        if (result.ok()) {
            if (m_confirmed.contains(id)) {
                m_confirmed[id].voteCount = result.value().voteCount;
                m_confirmed[id].votedByMe = result.value().voted;
            }
            // An older answer is overtaken by the vote sent after it, whose answer decides.
            if (newest && at >= 0) {
                QList<FeedbackItem> wishes = m_wishes;
                // Only the two vote fields are taken over, so a title or status loaded in the
                // meantime stays.
                wishes[at].voteCount = result.value().voteCount;
                wishes[at].votedByMe = result.value().voted;
                setItems(FeedbackKind::wish, wishes);
                m_responses.setItems(FeedbackKind::wish, m_wishes);
            }
        } else if (newest && at >= 0 && m_confirmed.contains(id)) {
            // Back to what the server last said; a failure of an older vote never undoes a later one.
            QList<FeedbackItem> wishes = m_wishes;
            wishes[at].voteCount = m_confirmed[id].voteCount;
            wishes[at].votedByMe = m_confirmed[id].votedByMe;
            setItems(FeedbackKind::wish, wishes);
        }
        if (newest) {
            // Both entries go together, so the next vote takes a fresh snapshot and an older
            // answer arriving afterwards changes nothing.
            m_latestVote.remove(id);
            m_confirmed.remove(id);
        }
        if (done)
            done();
    });
}

void FeedbackStore::insert(const FeedbackItem& item, FeedbackKind kind)
{
    QList<FeedbackItem> list = items(kind);
    if (kind == FeedbackKind::bug)
        list.prepend(item);
    else
        list.append(item);
    setItems(kind, list);
    // Also replaces a failed state, so the new entry is not hidden behind an earlier load error.
    setState(kind, { LoadState::Kind::loaded, {} });
    m_responses.setItems(kind, list);
}
