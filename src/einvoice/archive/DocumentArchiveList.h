// The archived PDFs of order confirmations, delivery notes and payment receipts, kept in the quote
// or invoice they belong to: entries are only appended, a replaced one is marked and kept.
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Date.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class Invoice;
class ObjectContext;
class Quote;

struct DocumentArchiveList
{
    struct Entry
    {
        QUuid id;
        // The number printed on the PDF (for a receipt the invoice's number).
        QString number;
        Date date;
        Date createdAt;
        QByteArray pdf;
        bool isReplaced = false;
        // Chosen by the producing service to recognise an unchanged document.
        std::optional<QString> contentFingerprint;

        bool operator==(const Entry&) const = default;

        // A new entry archived now with a random id.
        static Entry make(const QString& number, const Date& date, const QByteArray& pdf,
            const std::optional<QString>& contentFingerprint = std::nullopt);
    };

    // Oldest first.
    QList<Entry> entries;

    bool operator==(const DocumentArchiveList&) const = default;

    // With `replacingLatest`, marks the latest active entry replaced first; then appends the entry.
    void append(const Entry& entry, bool replacingLatest);
    // The last entry not replaced; none when the list is empty or all are replaced.
    std::optional<Entry> latestActiveEntry() const;

    // ---- Stored form ------------------------------------------------------------------------
    // The binary property list {"entries": [...]}; none when encoding fails (the producer then
    // keeps the attribute's previous bytes and abandons the document).
    std::optional<QByteArray> encoded() const;
    // Absent bytes: the empty list. Bytes that do not read as a whole (any format the property-list
    // reader knows): none, so that callers refuse to add to a list they cannot see.
    static std::optional<DocumentArchiveList> decode(const std::optional<QByteArray>& bytes);

    // ---- The four lists ---------------------------------------------------------------------
    static std::optional<DocumentArchiveList> orderConfirmations(const Quote& quote);
    static std::optional<DocumentArchiveList> deliveryNotes(const Quote& quote);
    static std::optional<DocumentArchiveList> deliveryNotes(const Invoice& invoice);
    static std::optional<DocumentArchiveList> receipts(const Invoice& invoice);
    // Presence only, without decoding.
    static bool hasArchivedDeliveryNotes(const Quote& quote);
    static bool hasArchivedDeliveryNotes(const Invoice& invoice);

    // The numbers that occur in more than one archived entry of the kind (order confirmations, or
    // delivery notes of quotes and invoices together) within the company; replaced entries count.
    // Unreadable lists and failed fetches contribute nothing.
    static QSet<QString> duplicateNumbers(bool deliveryNotes, const CompanyScope& scope, ObjectContext& context);
};
