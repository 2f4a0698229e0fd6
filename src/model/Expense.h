// The entity Expense: an incoming invoice or receipt.
#pragma once

#include "model/ExpenseAmounts.h"
#include "model/ExpensePaymentDefaults.h"
#include "model/ExpenseVATLine.h"

#include "company/scope/CompanyScope.h"
#include "store/ManagedObject.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class CompanyProfile;
class ExpenseChange;
class ExpenseDocument;
class ObjectContext;
class Supplier;

#define TALLWICK_EXPENSE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt) \
    ATTR(OptDate, trashedAt, TrashedAt) \
    ATTR(OptText, internalNumber, InternalNumber) \
    ATTR(Text, documentKindRaw, DocumentKindRaw) \
    ATTR(OptText, typeCode, TypeCode) \
    ATTR(OptText, supplierInvoiceNumber, SupplierInvoiceNumber) \
    ATTR(DateTime, invoiceDate, InvoiceDate) \
    ATTR(DateTime, receivedDate, ReceivedDate) \
    ATTR(OptDate, serviceDate, ServiceDate) \
    ATTR(OptDate, servicePeriodStart, ServicePeriodStart) \
    ATTR(OptDate, servicePeriodEnd, ServicePeriodEnd) \
    ATTR(OptDate, dueDate, DueDate) \
    ATTR(Text, currencyCode, CurrencyCode) \
    ATTR(Double, netTotal, NetTotal) \
    ATTR(Double, vatTotal, VatTotal) \
    ATTR(Double, grossTotal, GrossTotal) \
    ATTR(OptDouble, grossInBaseCurrencyValue, GrossInBaseCurrencyValue) \
    ATTR(Data, vatLinesData, VatLinesData) \
    ATTR(Text, taxTreatmentRaw, TaxTreatmentRaw) \
    ATTR(Bool, ownSmallBusiness, OwnSmallBusiness) \
    ATTR(Bool, inputTaxFlatRate, InputTaxFlatRate) \
    ATTR(OptText, categoryKey, CategoryKey) \
    ATTR(Text, paymentStatusRaw, PaymentStatusRaw) \
    ATTR(OptDate, paidDate, PaidDate) \
    ATTR(OptText, paymentMethodRaw, PaymentMethodRaw) \
    ATTR(OptText, supplierIBAN, SupplierIBAN) \
    ATTR(OptText, supplierBIC, SupplierBIC) \
    ATTR(OptText, paymentReference, PaymentReference) \
    ATTR(OptText, precedingInvoiceNumber, PrecedingInvoiceNumber) \
    ATTR(OptText, sellerName, SellerName) \
    ATTR(OptText, sellerVATID, SellerVATID) \
    ATTR(Text, sourceKindRaw, SourceKindRaw) \
    ATTR(OptDate, reviewedAt, ReviewedAt) \
    ATTR(OptDate, lockedAt, LockedAt) \
    ATTR(OptText, notes, Notes) \
    TO_ONE(supplier, Supplier, Supplier, expenses, Nullify) \
    TO_MANY(documents, Documents, ExpenseDocument, expense, Cascade) \
    TO_MANY(changeLog, ChangeLog, ExpenseChange, expense, Cascade)

class Expense : public ManagedObject
{
    TALLWICK_ENTITY(Expense, TALLWICK_EXPENSE_PROPERTIES)

public:
    // ---- Creating and finding ---------------------------------------------------------------------
    // Inserts an expense of the company (none: the main company) captured from the source (the raw value
    // of its source kind): an additional company's id and an empty internal number, the company's
    // currency ("CHF" in Switzerland), and whether it was a small business or used the agricultural
    // flat-rate scheme. Not saved.
    static Expense *create(const QString &sourceKindRaw, const CompanyProfile *company, ObjectContext &context);
    // The expense with the id; none when there is none or the fetch fails.
    static Expense *fetch(const QUuid &id, ObjectContext &context);
    // Whether an expense of the company has exactly this internal number; the failure of the fetch when
    // it fails (never "not taken").
    static Result<bool> internalNumberExists(const QString &number, const CompanyScope &company, ObjectContext &context);

    // ---- Originals and history ---------------------------------------------------------------------
    // Earliest imported first; at the same instant by the upper-case text of the id.
    QList<ExpenseDocument *> sortedDocuments() const;
    // The first of them with the role "original".
    ExpenseDocument *originalDocument() const;
    // Oldest change first; at the same instant by field key.
    QList<ExpenseChange *> sortedChangeLog() const;

    // ---- States --------------------------------------------------------------------------------------
    // The stored payment status is "paid" (whether or not the paid day has come).
    bool hasPaidStatus() const { return primitiveTextEquals(int(Prop::paymentStatusRaw), u"paid"); }
    bool isLocked() const { return lockedAt().has_value(); }
    // In the trash: a locked expense never counts as trashed.
    bool isTrashed() const { return trashedAt().has_value() && !lockedAt().has_value(); }
    bool needsReview() const { return !reviewedAt().has_value(); }
    // Nothing entered yet: gross exactly 0, not reviewed, no VAT line.
    bool isEmptyDraft() const;
    // Locks the expense for good, completing an empty seller name and VAT identifier from a live
    // supplier; nothing changes on a locked expense.
    void lock(const Date &date);
    // Links the supplier (none unlinks) and takes over the category, payment method and bank account
    // that the expense has not got yet.
    void assignSupplier(Supplier *supplier);

    // ---- Payment -------------------------------------------------------------------------------------
    // Days count in the current time zone.
    // What a new expense from a receipt or e-invoice starts with: paid at its date when it costs nothing,
    // is a receipt or was paid on the spot; else due after the payment term, and paid at the due date
    // when the method is direct debit.
    ExpensePaymentDefaults paymentDefaults(std::optional<int> termDays) const;
    // The same rule over the facts themselves, for a form that has no expense yet: whether the amounts
    // add up to nothing, the raw kind and method, the invoice date, and a due date that stays.
    static ExpensePaymentDefaults paymentDefaults(bool costsNothing, const QString &documentKindRaw,
        const std::optional<QString> &paymentMethodRaw, const Date &invoiceDate,
        const std::optional<Date> &keptDueDate, std::optional<int> termDays);
    // Writes the payment defaults into status, paid date and due date; `updatedAt` stays.
    void applyPaymentDefaults(std::optional<int> termDays);
    // Status paid on the day; the method's raw value when one is given.
    void markPaid(const Date &date, const std::optional<QString> &paymentMethodRaw);
    // Paid with no paid date, or paid on or before the day.
    bool isPaid(const Date &asOf) const;
    // Marked paid, but with a paid date after the day.
    bool isPaymentScheduled(const Date &asOf) const;
    // Not paid, no credit note, and the due day lies before the day.
    bool isOverdue(const Date &day) const;

    // ---- VAT lines and amounts -----------------------------------------------------------------------
    // The stored lines; none for absent, empty or unreadable data.
    QList<ExpenseVATLine> vatLines() const;
    // Stores the lines with net and tax rounded to cents and sets the three totals from them; taxes of
    // another type than VAT count in the gross only. Lines with an amount that is not a finite number
    // are refused and nothing changes.
    Status applyVATLines(const QList<ExpenseVATLine> &lines);
    // The stored form: a JSON array, one object per line with sorted keys ("category", "derived", "net",
    // "rate", "taxType", "vat"), absent texts and a false "derived" left out; none when a number is not
    // finite.
    static std::optional<QByteArray> encodeVATLines(const QList<ExpenseVATLine> &lines);
    // The lines of the stored form; every key may be missing, but a value of the wrong kind, or data that
    // is no array of objects, makes the whole list unreadable (none).
    static std::optional<QList<ExpenseVATLine>> decodeVATLines(const QByteArray &data);
    // The VAT that may be deducted: none for an own receipt, a small business, the agricultural flat-rate
    // scheme, reverse charge, intra-community acquisition and foreign VAT.
    double deductibleInputTax() const;
    // The taxes of the lines that are not value added tax, rounded to cents.
    double otherTaxTotal() const;
    // The amounts in the base currency, negative for a credit note; none for an expense in another
    // currency whose converted gross is needed but missing.
    std::optional<ExpenseAmounts> amounts(const QString &baseCurrencyCode) const;

protected:
    void awakeFromInsert() override;
    // A locked expense stays, in every context.
    std::optional<Error> validateForDelete() const override;
    // A lock, once saved, is final, in every context.
    std::optional<Error> validateForUpdate() const override;
};
