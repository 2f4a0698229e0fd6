// The bucket tables of wishes and bug reports.
#include "Pellaro/FeedbackSection.h"

#include "Pellaro/PellaroStrings.h"

#include <QSet>

namespace {

// Sorts a flat list of items into titled sections by means of one fixed table per kind. The
// sections method walks the table, gathers the items whose status a bucket names, and leaves out
// buckets without items, so table order is display order.
struct Bucket
{
    const char* id;
    const char* titleKey;
    QSet<FeedbackStatus> statuses;
    bool startsCollapsed;
};

// Within each table every status belongs to exactly one bucket, so no item is lost or shown twice.
// A new status needs a place in both tables, or its items vanish from the sections.
QList<Bucket> buckets(FeedbackKind kind)
{
    using S = FeedbackStatus;
    if (kind == FeedbackKind::bug) {
        return {
            { "open", "fw.status.bug.open", { S::pending, S::open, S::unknown }, false },
            { "planned", "fw.status.bug.confirmed", { S::planned }, false },
            { "in_progress", "fw.status.in_progress", { S::inProgress }, false },
            { "done", "fw.status.bug.fixed", { S::done }, true },
            { "declined", "fw.status.bug.declined", { S::declined }, true },
        };
    }
    // Unlike bug reports, pending wishes get a section of their own; unknown statuses join the
    // open ones in both tables.
    return {
        { "pending", "fw.status.pending", { S::pending }, false },
        { "in_progress", "fw.status.in_progress", { S::inProgress }, false },
        { "planned", "fw.status.planned", { S::planned }, false },
        { "open", "fw.section.votable", { S::open, S::unknown }, false },
        { "done", "fw.status.done", { S::done }, true },
        { "declined", "fw.status.declined", { S::declined }, true },
    };
}

} // namespace

QList<FeedbackSection> FeedbackSection::sections(const QList<FeedbackItem>& items, FeedbackKind kind)
{
    QList<FeedbackSection> result;
    for (const Bucket& bucket : buckets(kind)) {
        FeedbackSection section { QString::fromLatin1(bucket.id), PellaroStrings::text(bucket.titleKey), {}, bucket.startsCollapsed };
        // A full pass per bucket keeps input order inside it: wishes A done, B open, C done give
        // open with B, then done with A and C.
        for (const FeedbackItem& item : items) {
            if (bucket.statuses.contains(item.status))
                section.items.append(item);
        }
        if (!section.items.isEmpty())
            result.append(section);
    }
    return result;
}
