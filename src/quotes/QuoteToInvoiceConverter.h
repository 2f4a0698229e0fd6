// Invoices made from a quote: the full conversion, a partial invoice over chosen lines, a deposit
// invoice over an allocated amount and the final invoice that deducts the deposits paid. Each
// inserts a draft invoice without number, records on the quote what was invoiced and saves; a
// failure leaves the context exactly as it was before the action.
#pragma once

#include "quotes/QuoteDepositAllocation.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentType.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CompanyProfile;
class Invoice;
class InvoiceLineItem;
class ObjectContext;
class Quote;
class QuoteLineItem;

class QuoteToInvoiceConverter
{
public:
    // Why a partial invoice was refused before anything changed.
    enum class PartialInvoiceError { noBillableSelection };
    static constexpr char partialInvoiceErrorDomain[] = "Tallwick.PartialInvoice";
    // A rule error with "Bitte mindestens eine offene Position auswählen."
    static Error partialInvoiceError(PartialInvoiceError code);

    // `now` is the clock of the invoice date.
    explicit QuoteToInvoiceConverter(ObjectContext& viewContext, std::function<Date()> now = &Date::now);

    // One standard invoice over every ordered line.
    Result<Invoice*> convert(Quote& quote, const CompanyProfile& company) const;
    // A standard invoice over the chosen open standard lines (and chosen text lines); marks them.
    Result<Invoice*> makePartialInvoice(Quote& quote, const CompanyProfile& company,
        const QList<QuoteLineItem*>& lines) const;
    // A deposit invoice with one lump-sum line per part of the allocation.
    Result<Invoice*> makeDepositInvoice(Quote& quote, const CompanyProfile& company,
        const QuoteDepositAllocation& allocation) const;
    // The invoice over every ordered line that deducts and settles the deposits paid before.
    Result<Invoice*> makeFinalInvoice(Quote& quote, const CompanyProfile& company) const;
    // A deposit invoice the final invoice deducts: sent, paid or overdue, outside the trash, not yet
    // settled by a final invoice, with money received.
    static bool deductsDeposit(const Invoice& deposit);

    // ---- Texts of deposit invoices ---------------------------------------------------------------
    // The order a deposit is for ("Auftrag AB-2024-001", "Angebot AN-…", "Angebot vom …").
    static QString depositTargetText(const Quote& quote, std::optional<DocumentLanguage> language);
    static QString depositHeaderText(const Quote& quote, std::optional<DocumentLanguage> language);
    // 30 gives "30"; 12.5 gives "12,5" in German.
    static QString depositNumberText(double value, std::optional<DocumentLanguage> language, bool swissCompany);

private:
    Invoice* makeInvoiceHeader(Quote& quote, const CompanyProfile& company, DocumentType type) const;
    InvoiceLineItem* copyLine(const QuoteLineItem& line, Invoice& invoice, int position) const;
    Invoice* makeOrderedInvoice(Quote& quote, const CompanyProfile& company, DocumentType type) const;
    // The frame: stale check, then `buildAndSave`.
    Result<Invoice*> run(Quote& quote, const std::function<Result<Invoice*>()>& build) const;
    // Snapshot, build, save; rolls back on a failure of build or save.
    Result<Invoice*> buildAndSave(const std::function<Result<Invoice*>()>& build) const;

    ObjectContext* m_context;
    std::function<Date()> m_now;
};
