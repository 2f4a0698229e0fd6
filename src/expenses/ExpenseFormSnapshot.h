// The 32 fields of the expense form the user can change, compared to tell whether the form holds
// unsaved input: texts, dates and numbers exactly, the supplier by object, the pending original by id,
// the VAT lines element by element with their ids.
#pragma once

#include "expenses/ExpenseServiceMode.h"
#include "expenses/ExpenseVATLineInput.h"

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "model/SupplierDraft.h"
#include "store/Date.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class Supplier;

struct ExpenseFormSnapshot
{
    ExpenseDocumentKind documentKind;
    const Supplier* supplier = nullptr;
    QString sellerName;
    QString supplierInvoiceNumber;
    QString precedingInvoiceNumber;
    std::optional<QString> sellerVATID;
    std::optional<QString> eInvoiceTypeCode;
    std::optional<SupplierDraft> eInvoiceSeller;
    bool createsSupplierOnSave = false;
    Date invoiceDate;
    Date receivedDate;
    ExpenseServiceMode serviceMode;
    Date serviceDate;
    Date servicePeriodStart;
    Date servicePeriodEnd;
    std::optional<QString> categoryKey;
    ExpenseTaxTreatment taxTreatment;
    bool inputTaxFlatRate = false;
    QString currencyCode;
    std::optional<double> grossInBaseCurrency;
    QList<ExpenseVATLineInput> vatLines;
    std::optional<ExpensePaymentMethod> paymentMethod;
    bool isPaid = false;
    Date paidDate;
    bool hasDueDate = false;
    Date dueDate;
    QString supplierIBAN;
    QString supplierBIC;
    QString paymentReference;
    QString notes;
    std::optional<QUuid> pendingOriginal;
    bool removesStoredOriginal = false;

    bool operator==(const ExpenseFormSnapshot&) const = default;
};
