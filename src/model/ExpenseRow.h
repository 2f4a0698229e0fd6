// The values of a stored expense that its amounts, dates and payment state are worked out from, read
// from the store without making the expense: a reading over many expenses takes these alone. Each
// rule here is the expense's own (the same code serves both), so that the two cannot drift apart.
#pragma once

#include "model/ExpenseAmounts.h"
#include "model/ExpenseVATLine.h"

#include "store/Date.h"
#include "store/FetchRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class ExpenseRow
{
public:
    // The properties to fetch, in the order `fromValues` takes them.
    static const QList<FetchExpression>& properties();
    // A row of those properties; a null value reads as the expense reads it.
    static ExpenseRow fromValues(const QVariantList& values);

    const QString& documentKindRaw() const { return m_documentKindRaw; }
    const QString& currencyCode() const { return m_currencyCode; }
    const QString& taxTreatmentRaw() const { return m_taxTreatmentRaw; }
    const QString& paymentStatusRaw() const { return m_paymentStatusRaw; }
    double grossTotal() const { return m_grossTotal; }
    double vatTotal() const { return m_vatTotal; }
    std::optional<double> grossInBaseCurrencyValue() const { return m_grossInBaseCurrencyValue; }
    bool ownSmallBusiness() const { return m_ownSmallBusiness; }
    bool inputTaxFlatRate() const { return m_inputTaxFlatRate; }
    const Date& invoiceDate() const { return m_invoiceDate; }
    std::optional<Date> dueDate() const { return m_dueDate; }
    std::optional<Date> paidDate() const { return m_paidDate; }
    std::optional<Date> trashedAt() const { return m_trashedAt; }
    std::optional<Date> lockedAt() const { return m_lockedAt; }
    std::optional<Date> reviewedAt() const { return m_reviewedAt; }
    QList<ExpenseVATLine> vatLines() const;

    bool hasPaidStatus() const;
    bool isTrashed() const { return m_trashedAt.has_value() && !m_lockedAt.has_value(); }
    bool needsReview() const { return !m_reviewedAt.has_value(); }
    bool isEmptyDraft() const;
    bool isOverdue(const Date& day) const;
    double deductibleInputTax() const;
    // As `Expense::amounts`.
    std::optional<ExpenseAmounts> amounts(const QString& baseCurrencyCode) const;

private:
    QString m_documentKindRaw;
    QString m_currencyCode;
    QString m_taxTreatmentRaw;
    QString m_paymentStatusRaw;
    double m_grossTotal = 0;
    double m_vatTotal = 0;
    std::optional<double> m_grossInBaseCurrencyValue;
    bool m_ownSmallBusiness = false;
    bool m_inputTaxFlatRate = false;
    Date m_invoiceDate;
    std::optional<Date> m_dueDate;
    std::optional<Date> m_paidDate;
    std::optional<Date> m_trashedAt;
    std::optional<Date> m_lockedAt;
    std::optional<Date> m_reviewedAt;
    std::optional<QByteArray> m_vatLinesData;
};
