// Issuing of documents: a draft invoice, cancellation or quote becomes a document with a number no
// other document of its company carries, frozen totals, its status and (invoices) its archive, in
// one saved change; follow-up and expense numbers. Every issue runs from a change snapshot and
// rolls back to it when it stops after its first change: a failed save, a failed archive or a
// failed check leaves the draft, its counters and its client exactly as they were.
//
// Numbers are claimed under the issuing lock of the store (IssuingLock), from the claim to the
// save, so that two processes on one store never hand out one number twice.
#pragma once

#include <QHash>

#include "numbering/DocumentNumbering.h"
#include "numbering/issuing/DocumentIssuer.h"
#include "numbering/issuing/InvoiceArchiving.h"

#include "numbering/vocabulary/DocumentType.h"
#include "store/ChangeSnapshot.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/ObjectID.h"
#include "store/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CompanyProfile;
class CompanyScope;
class Expense;
class Invoice;
class ManagedObject;
class ObjectContext;
class Quote;

class DocumentIssuing
{
public:
    struct IssueOutcome
    {
        enum class Kind { issued, uncertain, saveFailed, alreadyInProgress, notDraft, message };
        Kind kind = Kind::uncertain;
        QString text;

        static IssueOutcome of(Kind kind) { return { kind, {} }; }
        static IssueOutcome withMessage(QString text) { return { Kind::message, std::move(text) }; }
        bool operator==(const IssueOutcome&) const = default;
    };
    using IssueDone = std::function<void(IssueOutcome)>;

    struct CancellationOutcome
    {
        enum class Kind { issued, failed, uncertain, saveFailed, alreadyInProgress };
        Kind kind = Kind::uncertain;
        // The saved cancellation (`issued`).
        Invoice* cancellation = nullptr;
        // Why it failed (`failed`); its description is for the user.
        std::optional<Error> error;
    };
    using CancellationDone = std::function<void(CancellationOutcome)>;

    enum class CustomerNumberError { noClient };
    static constexpr char errorDomain[] = "Tallwick.Issuing";

    // `now` is the clock of issuing (the date of the numbers); the archive functions are the
    // installed ones unless given.
    DocumentIssuing(ObjectContext& viewContext, bool reportsSaveFailures,
        std::shared_ptr<NumberAuthority> authority = nullptr, std::function<Date()> now = &Date::now,
        InvoiceArchiving archiving = InvoiceArchiving::installed());

    ObjectContext& viewContext() const { return *m_context; }
    const DocumentNumbering& numbering() const { return m_numbering; }
    const DocumentIssuer& issuer() const { return m_issuer; }
    DocumentIssuer& issuer() { return m_issuer; }
    bool reportsSaveFailures() const { return m_reportsSaveFailures; }

    // ---- Shared steps --------------------------------------------------------------------------
    // The "company.issue.wrongCompany" text (logged as a consistency finding) when the document
    // belongs to another company than the record; none when they agree.
    std::optional<QString> checkCompany(const ManagedObject& document, const CompanyProfile& company) const;
    // Saves; on failure rolls back to the snapshot, logs and (when reporting) shows the alert.
    bool saveAfterIssue(const ChangeSnapshot& snapshot) const;

    // ---- Invoice documents -----------------------------------------------------------------------
    // The normal road. The invoice is among the documents being issued until `done` is called.
    void issueInvoiceAsync(Invoice& invoice, const CompanyProfile& company, bool force, IssueDone done) const;
    // The fallback: the local counter, `numberNeedsConfirmation` set; refuses silently (false).
    bool issueInvoice(Invoice& invoice, const CompanyProfile& company, bool force) const;
    // The trimmed custom number of a standard, deposit or final invoice; none for the other types.
    static std::optional<QString> customInvoiceNumber(const Invoice& invoice);
    IssueOutcome issueWithCustomNumber(Invoice& invoice, const QString& number, const CompanyProfile& company) const;
    // The customer number that per-customer invoice numbers need, claimed for the client when it
    // has none (stored on the client, unsaved). None when the document needs none.
    Result<std::optional<QString>> ensureCustomerNumber(Invoice& invoice, const CompanyProfile& company) const;
    static Error customerNumberError(CustomerNumberError code);

    // The next number text of the type's sequence that no invoice document of the company carries,
    // claimed through the issuer; none when no number could be claimed or checked.
    void claimInvoiceNumber(DocumentType type, const std::optional<QString>& customerNumber,
        const CompanyProfile& company, std::function<void(std::optional<QString>)> done) const;
    // The same from the local counter alone; when every candidate is taken, counter + 1 although
    // taken. An error only when the store could not be read.
    Result<QString> nextLocalInvoiceNumber(
        DocumentType type, const std::optional<QString>& customerNumber, const CompanyProfile& company) const;
    // The number text of the type for n at the date of issuing.
    QString invoiceNumberText(DocumentType type, qint64 number, const std::optional<QString>& customerNumber,
        const CompanyProfile& company) const;

    // ---- Cancellations ---------------------------------------------------------------------------
    void issueCancellation(Invoice& original, const CompanyProfile& profile, CancellationDone done) const;
    CancellationOutcome issueCancellationLocally(Invoice& original, const CompanyProfile& profile) const;
    // Freezes a built cancellation with its number and saves (the step both roads share).
    IssueOutcome freezeCancellation(Invoice& cancellation, const QString& number, const CompanyProfile& profile,
        bool needsConfirmation, const ChangeSnapshot& snapshot) const;

    // ---- Quotes ----------------------------------------------------------------------------------
    void issueQuote(Quote& quote, const CompanyProfile& profile, IssueDone done) const;
    bool issueQuoteLocally(Quote& quote, const CompanyProfile& profile) const;
    void claimQuoteNumber(const CompanyProfile& profile, std::function<void(std::optional<QString>)> done) const;
    Result<QString> nextLocalQuoteNumber(const CompanyProfile& profile) const;

    // ---- Order confirmations and delivery notes ----------------------------------------------------
    // Numbers of their own sequences for the document's date, unique among the company's order
    // confirmations respectively delivery notes. The caller saves them with its document.
    void claimFollowUpNumber(bool isDeliveryNote, const Date& date, const CompanyProfile& profile,
        std::function<void(std::optional<QString>)> done) const;
    Result<QString> nextLocalFollowUpNumber(bool isDeliveryNote, const Date& date, const CompanyProfile& profile) const;
    // Whether an order confirmation (or delivery note) of the company already carries the text:
    // the same test the claims above make, for screens that let the user set the next number.
    Result<bool> isFollowUpNumberUsed(bool isDeliveryNote, const QString& text, const CompanyProfile& company) const
    {
        return followUpNumberTaken(isDeliveryNote, text, company);
    }

    // ---- Internal numbers of expenses ------------------------------------------------------------
    // "ER-2025-0007": true when the expense has a number afterwards (saved).
    void assignInternalNumber(Expense& expense, std::function<void(bool)> done) const;
    // Numbers every expense of the companies older than the minimum age that has none, one after
    // another; a second call while a run is under way returns at once.
    // The run goes in slices that each hold the caller's thread a few milliseconds; the first slice
    // runs within the call, so a short run is done when it returns. `progress` hears how many of how
    // many were handled after each slice.
    using CatchUpProgress = std::function<void(qsizetype handled, qsizetype total)>;
    void assignMissingExpenseNumbers(const QList<CompanyScope>& companies, const Date& now, double minimumAgeSeconds,
        std::function<void()> done = {}, CatchUpProgress progress = {}) const;

private:
    struct ExpenseCatchUp
    {
        // A run its context drops unfinished (the context ends first) lets the next one start.
        ~ExpenseCatchUp();
        // Ends the run: the next one may start.
        void release();
        QList<ObjectID> pending;
        qsizetype next = 0;
        std::function<void()> done;
        CatchUpProgress progress;
        bool running = true;
    };
    void continueCatchUp(std::shared_ptr<ExpenseCatchUp> run) const;
    Result<QString> nextLocalExpenseNumber(const CompanyScope& scope, const Date& now) const;
    // The local counters of one slice of the catch-up by sequence: each read from the store when
    // the slice meets its first expense, raised here as the slice draws, written at its end.
    struct SliceCounters
    {
        QHash<QString, qint64> last;
        // The context held no changes as the slice began: its unsaved numbers are those the slice
        // drew, all below its counters, and a number after them is free unless saved.
        bool onlyItsOwnChanges = false;
    };
    Result<QString> drawExpenseNumber(SliceCounters& counters, const CompanyScope& scope, const Date& now) const;
    Status writeCounters(const SliceCounters& counters, const Date& now) const;
    // Sets the number, amounts, status and archive and saves; the outcome of the save or archive.
    IssueOutcome freezeAndSave(Invoice& invoice, const QString& number, const CompanyProfile& company,
        bool needsConfirmation, const ChangeSnapshot& snapshot) const;
    std::optional<QString> invoiceChecks(Invoice& invoice, const CompanyProfile& company, bool force) const;
    Result<bool> invoiceNumberTaken(const QString& text, const CompanyProfile& company) const;
    Result<bool> followUpNumberTaken(bool isDeliveryNote, const QString& text, const CompanyProfile& company) const;
    // Searches n, n+1, … for a free text; with an authority a taken text is claimed past again.
    void findFreeNumber(const QString& key, qint32 period, std::function<QString(qint64)> text,
        std::function<Result<bool>(const QString&)> taken, std::function<void(std::optional<QString>)> done) const;
    // The first free text after the local counter; when every candidate is taken, the first
    // candidate (or, with `lastWhenExhausted`, the last one).
    Result<QString> nextLocalFree(const QString& key, qint32 period, std::function<QString(qint64)> text,
        std::function<Result<bool>(const QString&)> taken, bool lastWhenExhausted = false) const;
    // The number of that text after `last`.
    static Result<qint64> firstFreeAfter(qint64 last, const std::function<QString(qint64)>& text,
        const std::function<Result<bool>(const QString&)>& taken, bool lastWhenExhausted);
    void failSave(const Error& error, const ChangeSnapshot& snapshot) const;
    // The same issuing with its clock stopped at one moment, so that a number's text and the
    // counting period kept with it come from the same date.
    DocumentIssuing at(const Date& moment) const;

    ObjectContext* m_context;
    DocumentNumbering m_numbering;
    DocumentIssuer m_issuer;
    bool m_reportsSaveFailures;
    std::function<Date()> m_now;
    InvoiceArchiving m_archiving;
};
