// Number claims from the local counters or the authority.
#include "numbering/issuing/DocumentIssuer.h"

#include "model/DocumentSequence.h"
#include "store/ObjectContext.h"

#include <QLoggingCategory>

namespace {
// Claims the next number of a sequence and records it in the local counter row. claimNumber()
// refreshes the rows, reads the last number, and either adds one itself or passes that number to
// the authority as a floor and stores what it answers. An empty answer means that no number was
// claimed. The process-wide storage handler is copied by each issuer on construction, so
// installing another one affects only issuers created later.
Q_LOGGING_CATEGORY(issuerLog, "com.vorlix.Tallwick.Nummern")

std::function<void(const Date&)>& storageFullHandlerSlot()
{
    static std::function<void(const Date&)> handler;
    return handler;
}
}

void DocumentIssuer::installStorageFullHandler(std::function<void(const Date&)> handler)
{
    storageFullHandlerSlot() = std::move(handler);
}

std::function<void(const Date&)> DocumentIssuer::installedStorageFullHandler()
{
    return storageFullHandlerSlot();
}

void DocumentIssuer::claimNumber(const QString& key, qint32 period, Claimed done) const
{
    // A copy, which the authority's callback captures as well, so that a late answer does not
    // depend on this issuer still existing.
    DocumentNumbering numbering = m_numbering;
    // Must come before lastNumber(), or the floor could be an outdated value.
    refreshCounters(numbering.viewContext(), key);
    const Result<qint32> floor = numbering.lastNumber(key, period);
    if (!floor) {
        qCWarning(issuerLog, "Zähler %s/%d nicht lesbar: %s", qPrintable(key), period,
            qPrintable(floor.error().fullDescription()));
        done(std::nullopt);
        return;
    }
    if (!m_authority) {
        // Widened before adding, so the largest qint32 does not overflow. A last number of 41
        // gives 42, and 0 gives 1.
        const qint64 next = qint64(floor.value()) + 1;
        if (!numbering.setLastNumber(key, period, next).ok()) {
            done(std::nullopt);
            return;
        }
        done(next);
        return;
    }
    const Date now = numbering.now();
    const Result<QList<qint32>> legacy = numbering.legacyYears(key, period, now);
    if (!legacy) {
        done(std::nullopt);
        return;
    }
    auto storageFull = m_storageFull;
    m_authority->claimNext(key, period, floor.value(), legacy.value(),
        [numbering, key, period, now, storageFull, done](std::variant<qint64, NumberAuthorityError> answer) mutable {
            if (const auto* error = std::get_if<NumberAuthorityError>(&answer)) {
                if (*error == NumberAuthorityError::counterStoreFull && storageFull)
                    storageFull(now);
                done(std::nullopt);
                return;
            }
            // The authority may be ahead of the local row: with a floor of 41 and an answer of 57
            // the row goes to 57, which is the floor of the next claim.
            const qint64 number = std::get<qint64>(answer);
            if (!numbering.setLastNumber(key, period, number).ok()) {
                done(std::nullopt);
                return;
            }
            done(number);
        });
}

// Covers all periods of the key. If the fetch fails the rows stay as they are, and the caller gets
// no notice of it.
void DocumentIssuer::refreshCounters(ObjectContext& context, const QString& key)
{
    FetchRequest request = DocumentSequence::fetchRequest();
    request.where(Predicate::equal(QStringLiteral("type"), key));
    const Result<QList<DocumentSequence*>> rows = context.fetch<DocumentSequence>(request);
    if (!rows)
        return;
    for (DocumentSequence* row : rows.value())
        context.refreshObject(row, true);
}
