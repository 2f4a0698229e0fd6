// The lists behind the rows of the reports screen: the invoices behind the income, the expenses
// behind the expenses or one category, and the invoices recurring templates will still produce.
// Each shows what it is given, less what was deleted meanwhile, and leads on to each record.
#pragma once

#include "reports/PlannedRecurringInvoice.h"
#include "reports/ReportDateBasis.h"

#include <QWidget>

#include <functional>

class RecentDocumentRow;
class Expense;
class Invoice;
class QPushButton;
class QVBoxLayout;
class RecurringInvoice;

class ReportListView : public QWidget
{
    Q_OBJECT

public:
    static ReportListView* invoices(const QString& title, const QList<Invoice*>& invoices,
        std::function<void(Invoice*)> open, std::function<void()> back, QWidget* parent = nullptr);
    static ReportListView* expenses(const QString& title, const QList<Expense*>& expenses,
        std::function<void(Expense*)> open, std::function<void()> back, QWidget* parent = nullptr);
    // The amounts are net while `showsNet` holds.
    static ReportListView* planned(const QString& title, const QList<PlannedRecurringInvoice>& items,
        ReportDateBasis basis, bool showsNet, std::function<void(RecurringInvoice*)> openTemplate,
        std::function<void(Invoice*)> openDraft, std::function<void()> back, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    const QList<RecentDocumentRow*>& rows() const { return m_rows; }
    // Shown when nothing is left to list.
    QWidget* emptyState() const { return m_empty; }
    QPushButton* backButton() const { return m_back; }

private:
    ReportListView(const QString& title, std::function<void()> back, QWidget* parent);
    RecentDocumentRow* addRow();
    void finish(const QString& symbol, const QString& emptyTitleKey, const QString& emptyMessageKey);

    QString m_title;
    QPushButton* m_back;
    QVBoxLayout* m_rowsColumn;
    QList<RecentDocumentRow*> m_rows;
    QWidget* m_empty = nullptr;
};
