// The lists behind the rows of the reports screen.
#include "reports/views/ReportListView.h"

#include "reports/RecentInvoiceRowContent.h"
#include "reports/views/RecentDocumentRow.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/views/ExpenseColors.h"
#include "format/DateFormatting.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/RowTintColor.h"
#include "model/Client.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/RecurringInvoice.h"
#include "recurring/RecurrenceInterval.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Each of the three static factories makes a view, adds one clickable row per record that is still
// live, and closes with finish. Title bar and scroll area come from the constructor, which is why
// addRow and finish can rely on m_rowsColumn. A list is filled once from what it was handed and
// does not follow later changes. Clicks go to the callbacks passed in, and the back button to the
// one the caller gave for leaving the list.
bool isLiveRecord(const ManagedObject* object)
{
    // The null check has to come first, as callers pass relations that may be missing, such as the
    // client of a template.
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

} // namespace

ReportListView::ReportListView(const QString& title, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 6);
    m_back = new QPushButton(QStringLiteral("\u2039 ") + text(QStringLiteral("Auswertung")), this);
    m_back->setFlat(true);
    m_back->setObjectName(QStringLiteral("back"));
    connect(m_back, &QPushButton::clicked, this, [back] {
        if (back)
            back();
    });
    bar->addWidget(m_back);
    bar->addStretch(1);
    bar->addWidget(new StyledLabel(title, FontSpec(TextStyle::Headline, QFont::DemiBold), DesignTokens::primary(), this));
    bar->addStretch(1);
    outer->addLayout(bar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page gets its parent from setWidget below, which also makes the scroll area its owner.
    auto* page = new QWidget;
    m_rowsColumn = new QVBoxLayout(page);
    m_rowsColumn->setContentsMargins(16, 16, 16, 16);
    m_rowsColumn->setSpacing(8);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);
}

RecentDocumentRow* ReportListView::addRow()
{
    // The layout's parent widget is the scrolled page, so the row belongs to the page and is
    // deleted with it.
    auto* row = new RecentDocumentRow(m_rowsColumn->parentWidget());
    m_rowsColumn->addWidget(row);
    m_rows.append(row);
    return row;
}

// Must be called once and after the last addRow: it judges emptiness by m_rows, and rows added
// later would land beneath the closing stretch.
void ReportListView::finish(const QString& symbol, const QString& emptyTitleKey, const QString& emptyMessageKey)
{
    if (m_rows.isEmpty()) {
        auto* empty = new DocumentListEmptyState(m_rowsColumn->parentWidget());
        empty->show(symbol, text(emptyTitleKey), text(emptyMessageKey), QString(), QString());
        empty->setObjectName(QStringLiteral("emptyState"));
        m_rowsColumn->addWidget(empty, 1);
        m_empty = empty;
    }
    // The stretch takes the spare height, so that a few rows stay at the top at their own height.
    m_rowsColumn->addStretch(1);
}

ReportListView* ReportListView::invoices(const QString& title, const QList<Invoice*>& invoices,
    std::function<void(Invoice*)> open, std::function<void()> back, QWidget* parent)
{
    auto* list = new ReportListView(title, std::move(back), parent);
    // One moment serves the whole list, so two rows cannot judge their status by different times.
    const Date now = Date::now();
    for (Invoice* invoice : invoices) {
        // The row content can be missing for a live invoice as well, and such an invoice is left
        // out just like a deleted one.
        const std::optional<RecentInvoiceRowContent> content = isLiveRecord(invoice) ? RecentInvoiceRowContent::of(*invoice, now) : std::nullopt;
        if (!content)
            continue;
        RecentDocumentRow* row = list->addRow();
        row->setContent(content->title, content->subtitle, CurrencyStore::format(content->amount), content->statusText,
            RowTintColor::of(content->statusTint), DateFormatting::localDate(content->date));
        // With the list as context the connection ends when the list is deleted. The lambda copies
        // the callback, since the parameter is gone by the time of a click.
        connect(row, &QAbstractButton::clicked, list, [open, invoice] {
            if (open)
                open(invoice);
        });
    }
    list->finish(QStringLiteral("doc.text"), QStringLiteral("report.empty.title"), QStringLiteral("report.empty.invoices"));
    return list;
}

ReportListView* ReportListView::expenses(const QString& title, const QList<Expense*>& expenses,
    std::function<void(Expense*)> open, std::function<void()> back, QWidget* parent)
{
    auto* list = new ReportListView(title, std::move(back), parent);
    const QString currency = ExpenseDisplay::baseCurrencyCode();
    const Date now = Date::now();
    for (Expense* expense : expenses) {
        if (!isLiveRecord(expense))
            continue;
        const ExpensePaymentState state = ExpenseDisplay::paymentState(*expense, now);
        RecentDocumentRow* row = list->addRow();
        // An expense without a number gets an empty subtitle rather than being skipped.
        row->setContent(ExpenseDisplay::displayTitle(*expense), ExpenseDisplay::displayNumber(*expense).value_or(QString()),
            ExpenseDisplay::formattedGross(*expense, currency), state.shortText(), ExpenseColors::color(state.color()),
            DateFormatting::localDate(expense->invoiceDate()));
        connect(row, &QAbstractButton::clicked, list, [open, expense] {
            if (open)
                open(expense);
        });
    }
    list->finish(QStringLiteral("tray"), QStringLiteral("report.empty.title"), QStringLiteral("report.empty.expenses"));
    return list;
}

// An item stands for a template still to run or for a draft already made. The template goes first
// wherever both are set: for the title, the client and the target of the click.
ReportListView* ReportListView::planned(const QString& title, const QList<PlannedRecurringInvoice>& items,
    ReportDateBasis basis, bool showsNet, std::function<void(RecurringInvoice*)> openTemplate,
    std::function<void(Invoice*)> openDraft, std::function<void()> back, QWidget* parent)
{
    auto* list = new ReportListView(title, std::move(back), parent);
    const QString currency = ExpenseDisplay::baseCurrencyCode();
    for (const PlannedRecurringInvoice& item : items) {
        RecurringInvoice* recurring = item.recurringTemplate();
        Invoice* draft = item.draft();
        // With neither template nor draft this tests a null pointer and skips the item, so the
        // branch for a missing template below can use the draft unchecked. The cast gives both
        // alternatives one common pointer type.
        if (!isLiveRecord(recurring ? static_cast<ManagedObject*>(recurring) : draft))
            continue;
        QString rowTitle;
        QString client;
        if (recurring) {
            rowTitle = recurring->name();
            client = isLiveRecord(recurring->client()) ? recurring->client()->displayName() : QString();
        } else {
            // A draft that belongs to no template takes the client's name as its title, and the
            // same name then appears in the line below.
            rowTitle = draft->recurringInvoice() ? draft->recurringInvoice()->name() : draft->clientNameSnapshot();
            client = draft->clientNameSnapshot();
        }
        QString dateLine = basis == ReportDateBasis::payment
            ? text(QStringLiteral("Fällig am")) + QLatin1Char(' ') + DateFormatting::localDate(item.date)
            : DateFormatting::localDate(item.date);
        // The interval is known only through the template, so a row of a draft alone ends with the
        // date. A stored value that cannot be read counts as monthly.
        if (recurring) {
            dateLine += QStringLiteral(" \u00B7 ")
                + RecurrenceInterval::fromRawValue(recurring->intervalRaw()).value_or(RecurrenceInterval::monthly).title();
        }
        RecentDocumentRow* row = list->addRow();
        // The separator is added only after a client, so a row without one starts directly with
        // its date.
        row->setContent(rowTitle, client.isEmpty() ? dateLine : client + QStringLiteral(" \u00B7 ") + dateLine,
            ExpenseAmountFormatter::format(currency, showsNet ? item.net : item.gross),
            draft ? text(QStringLiteral("Entwurf")) : QString(), draft ? QColor(Qt::gray) : RowTintColor::of(RowTint::teal),
            QString());
        connect(row, &QAbstractButton::clicked, list, [openTemplate, openDraft, recurring, draft] {
            if (recurring && openTemplate)
                openTemplate(recurring);
            else if (draft && openDraft)
                openDraft(draft);
        });
    }
    list->finish(QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("report.planned.empty.title"),
        QStringLiteral("report.planned.empty.message"));
    return list;
}
