// Order confirmations of a quote: whether one may be made, the claim of its numbers, the confirmed
// lines, references and texts written onto the quote, the PDF version archived (each new version
// marks the current one replaced) and whether the quote changed after its current confirmation.
#pragma once

#include "numbering/issuing/DocumentIssuing.h"
#include "store/ChangeSnapshot.h"
#include "store/Date.h"
#include "store/ObjectID.h"
#include "tax/DeliveryAddress.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class CompanyProfile;
class ObjectContext;
class Quote;

class OrderConfirmationService
{
public:
    struct Input
    {
        // The quote lines the client ordered (standard and text lines).
        QSet<ObjectID> orderedItemIDs;
        QString purchaseOrderReference;
        QString contractReference;
        std::optional<Date> deliveryDate;
        std::optional<DeliveryAddress> deliveryAddress;
        QString headerNote;
        QString footerNote;
        bool operator==(const Input&) const = default;
    };

    // The numbers already claimed when a claim failed.
    struct ClaimedNumbers
    {
        std::optional<QString> quote;
        std::optional<QString> order;
        bool operator==(const ClaimedNumbers&) const = default;
    };

    struct Outcome
    {
        enum class Kind { created, notSaved, numbersUnavailable };
        Kind kind = Kind::notSaved;
        // numbersUnavailable: what was claimed, and the snapshot taken before the first claim. The
        // caller either completes with these numbers and this snapshot, or abandons them (rolls back
        // to the snapshot) when the user cancels or retries, so that no raised counter is saved later.
        ClaimedNumbers claimed;
        std::shared_ptr<ChangeSnapshot> snapshot;
    };

    struct Failure
    {
        enum class Kind { staleTotals, notAllowed, noOrderedItems, unreadableArchive };
        Kind kind = Kind::notAllowed;
        // staleTotals: the rule's text.
        QString text;
        // The German sentence for the alert.
        QString description() const;
        bool operator==(const Failure&) const = default;
    };
    using CreateDone = std::function<void(std::variant<Outcome, Failure>)>;

    // `now` is the clock of the confirmation date.
    OrderConfirmationService(ObjectContext& viewContext, const DocumentIssuing& issuing, bool reportsSaveFailures,
        std::function<Date()> now = &Date::now);

    bool isAllowed(const Quote& quote) const;
    // The first failing check; changes nothing.
    std::optional<Failure> validate(const Quote& quote, const Input& input) const;
    // Validates, claims the missing quote number and the order confirmation number, then completes.
    // `done` is called once, on the main thread, possibly before create returns.
    void create(Quote& quote, const Input& input, const CompanyProfile& company, CreateDone done) const;
    // Writes the confirmation with the given numbers, draws, archives and saves; rolls back to the
    // snapshot on any failure. True when saved.
    bool complete(Quote& quote, const Input& input, const CompanyProfile& company,
        const std::optional<QString>& quoteNumber, bool quoteNumberNeedsConfirmation, const QString& orderNumber,
        bool orderNumberNeedsConfirmation, const ChangeSnapshot& snapshot) const;
    // After numbersUnavailable, "Trotzdem erstellen (ohne Garantie)": keeps the numbers claimed, takes
    // the missing ones from the local counters (flagged for the reconciliation) and completes from
    // the outcome's snapshot. Any failure rolls back to that snapshot. A validation failure is
    // returned; otherwise whether it was saved.
    std::variant<bool, Failure> completeWithoutGuarantee(Quote& quote, const Input& input,
        const CompanyProfile& company, const Outcome& pending) const;
    // Gives up the numbers of a numbersUnavailable outcome (cancel, retry, closed sheet).
    void abandon(const Outcome& pending) const;

    // Lower-case hexadecimal SHA-256 of the confirmed content: header fields and every line.
    static QString contentFingerprint(const Quote& quote);
    // The quote's confirmed content changed after its current confirmation.
    static bool isOutdated(const Quote& quote);

private:
    ObjectContext* m_context;
    DocumentIssuing m_issuing;
    bool m_reportsSaveFailures;
    std::function<Date()> m_now;
};
