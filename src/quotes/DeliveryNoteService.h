// Delivery notes of an accepted quote or an issued invoice: whether one may be made (or which hint
// tells what is missing), the lines offered, the check of the user's choice, the number claim, the
// printed content and the PDF appended to the source's archive. Notes only accumulate.
#pragma once

#include "quotes/DeliveryNoteContent.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "store/Date.h"
#include "store/ObjectID.h"
#include "tax/DeliveryAddress.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class CompanyProfile;
class Invoice;
class ObjectContext;
class Quote;

class DeliveryNoteService
{
public:
    // The quote or invoice a delivery note is made from.
    class Source
    {
    public:
        Source(Quote& quote) : m_quote(&quote) {}
        Source(Invoice& invoice) : m_invoice(&invoice) {}

        Quote* quote() const { return m_quote; }
        Invoice* invoice() const { return m_invoice; }

        // An accepted, numbered quote; an issued, uncancelled standard or final invoice; not trashed.
        bool allowsDeliveryNote() const;
        // What is missing while no note is possible yet; none otherwise.
        std::optional<QString> hint() const;
        // The archived notes: the empty list without data, none when the data do not read.
        std::optional<DocumentArchiveList> archive() const;

    private:
        Quote* m_quote = nullptr;
        Invoice* m_invoice = nullptr;
    };

    // A line offered for delivery.
    struct Item
    {
        ObjectID id;
        // The count of standard lines up to this one (a text line carries the one before it).
        int position = 0;
        QString name;
        std::optional<QString> description;
        double quantity = 0;
        QString unit;
        bool isText = false;
        bool isCredit = false;
    };

    // One chosen line and the quantity delivered.
    struct Line
    {
        ObjectID itemID;
        double quantity = 0;
        bool operator==(const Line&) const = default;
    };

    struct Input
    {
        QList<Line> lines;
        Date deliveryDate;
        std::optional<DeliveryAddress> deliveryAddress;
        QString purchaseOrderReference;
        QString headerNote;
        QString footerNote;
    };

    struct Failure
    {
        enum class Kind { notAllowed, noLines, invalidQuantity, unreadableArchive };
        Kind kind = Kind::notAllowed;
        QString description() const;
        bool operator==(const Failure&) const = default;
    };

    enum class Outcome { created, numberUnavailable, notSaved };
    using CreateDone = std::function<void(std::variant<Outcome, Failure>)>;

    DeliveryNoteService(ObjectContext& viewContext, const DocumentIssuing& issuing, bool reportsSaveFailures,
        std::function<Date()> now = &Date::now);

    static QList<Item> items(const Source& source);
    // The chosen items in the document's order, each with its chosen quantity.
    static std::variant<QList<Item>, Failure> selectedRows(const Source& source, const Input& input);
    static DeliveryNoteContent content(const Source& source, const QList<Item>& rows, const Input& input,
        const QString& number, const Date& date);

    // Claims the number through the number authority, draws, archives and saves. A number that
    // cannot be claimed gives numberUnavailable with the context as before the claim. `done` is
    // called once on the main thread.
    void create(const Source& source, const Input& input, const CompanyProfile& company, CreateDone done) const;
    // The number from the local counter, flagged for the reconciliation. True when saved; any
    // failure leaves the context as before.
    std::variant<bool, Failure> createWithoutGuarantee(const Source& source, const Input& input,
        const CompanyProfile& company) const;

    // "LS-2024-001.pdf": the number with every character a path could misread replaced.
    static QString fileName(const QString& number);

private:
    // Draws, appends and saves with the number; rolls back to the snapshot on failure.
    bool finish(const Source& source, const QList<Item>& rows, const Input& input, const CompanyProfile& company,
        const QString& number, const Date& date, bool needsConfirmation, const ChangeSnapshot& snapshot) const;

    ObjectContext* m_context;
    DocumentIssuing m_issuing;
    bool m_reportsSaveFailures;
    std::function<Date()> m_now;
};
