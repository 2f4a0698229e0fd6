// Builds every detail and editor screen of a window with its collaborators, so that a screen is
// wired the same wherever it opens: a sidebar section, a client's detail, another detail or a route.
#pragma once

#include "app/AppServices.h"
#include "company/scope/CompanyScope.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "lists/DocumentMenuAction.h"

#include <QUuid>

#include <functional>
#include <optional>

class Client;
class CompanyProfile;
class Expense;
class ExpenseDetailView;
class Invoice;
class InvoiceDetailView;
class QStackedWidget;
class QWidget;
class Quote;
class QuoteDetailView;
class RecurringInvoice;
class RecurringInvoiceDetailView;

class ScreenFactory
{
public:
    // `windowProfile` answers the window's company profile at the time of asking (may be null);
    // `windowReceiver` the receipt receiver of the window's intake (none outside one).
    ScreenFactory(const AppServices& services, std::function<CompanyProfile*()> windowProfile,
        std::function<std::optional<QUuid>()> windowReceiver = {});

    // ---- Details ------------------------------------------------------------------------------------
    // Each runs `close` once the screen asks to be left (trash, deletion), after that call returned.
    InvoiceDetailView* invoiceDetail(
        Invoice& invoice, std::optional<DocumentMenuAction> action, std::function<void()> close) const;
    // `showQuote` opens a quote saved from here (a copy); without it the copy only joins its lists.
    QuoteDetailView* quoteDetail(Quote& quote, std::optional<DocumentMenuAction> action, std::function<void()> close,
        std::function<void(const QUuid&)> showQuote = {}) const;
    // The expense's detail, in the expense's own company; a saved duplicate's detail and the
    // supplier's screen are pushed over it.
    ExpenseDetailView* expenseDetail(Expense& expense, std::function<void()> close) const;
    // The template's detail on a page stack of its own, its generated invoices pushed over it.
    QWidget* recurringDetail(RecurringInvoice& recurring, std::function<void()> close) const;
    // "Bearbeiten" and the generated invoices of a template's detail built elsewhere (a list, a flow).
    void wireRecurringDetail(RecurringInvoiceDetailView& detail, std::function<void(Invoice*)> openInvoice) const;
    // Opens a generated invoice's detail over `base`, a page of `pages`; back returns to `base`.
    std::function<void(Invoice*)> invoiceOpener(QStackedWidget* pages, QWidget* base, const QString& backTitle) const;

    // ---- Editors ------------------------------------------------------------------------------------
    // The invoice editor as a sheet over `anchor`, in the company of the document or its client.
    void presentInvoiceEditor(QWidget* anchor, InvoiceEditorView::Inputs inputs) const;
    // A new invoice written inside the window (a new document, one for a client, a duplicate): the
    // editor pushed over the host's list or detail, which becomes the saved invoice's detail, in the
    // company of what it starts from. `leave` takes the page away once cancelled or closed.
    QWidget* invoiceCapture(InvoiceEditorView::Inputs inputs, std::function<void()> leave) const;
    // The template editor as a sheet over `anchor`: `existing`, or a new template (for `client`, in
    // the client's company). A new template's detail follows its save in the sheet; its generated
    // invoices open through `openInvoice`.
    void presentRecurringEditor(QWidget* anchor, RecurringInvoice* existing, Client* client,
        std::function<void(Invoice*)> openInvoice) const;
    // The quote editor in place of a quote's detail; `done` runs after it saved or was cancelled.
    QWidget* quoteEditor(Quote& quote, std::function<void(const QUuid& saved)> done) const;
    // The editor of a copy of `source` in a sheet over `anchor`; `saved` runs with the copy's id.
    void presentQuoteDuplicate(QWidget* anchor, Quote& source, std::function<void(const QUuid&)> saved) const;
    // A new quote for `client` in its own company; once saved the page becomes the quote's detail.
    QWidget* newQuoteForClient(Client& client, std::function<void()> leave) const;
    // The editor of a stored expense in place of its detail; `close` runs after a save or a cancel.
    ExpenseEditorView* expenseEditor(Expense& expense, std::function<void()> close) const;
    // The expense editor with the given inputs, for a host that places it itself (a review step).
    ExpenseEditorView* expenseEditor(ExpenseEditorView::Inputs inputs) const;
    // The expense editor with the given inputs in a sheet over `anchor` (at least 960 by 700); the
    // sheet closes after a save or a cancel.
    void presentExpenseEditor(QWidget* anchor, ExpenseEditorView::Inputs inputs) const;
    // A new expense pushed onto a section's navigation: the editor, then the saved expense's detail.
    ExpenseCaptureFlow* expenseCapture(ExpenseCaptureFlow::Inputs inputs) const;
    // A new expense in a sheet over `anchor` (at least 960 by 700): the editor, then the saved
    // expense's detail with "Fertig".
    void presentExpenseCapture(QWidget* anchor, ExpenseCaptureFlow::Inputs inputs) const;

    // ---- Company ------------------------------------------------------------------------------------
    // The profile form of the company of `scope` in a sheet over `anchor`.
    void presentCompanyProfile(QWidget* anchor, const CompanyScope& scope) const;

private:
    CompanyScope documentScope(const InvoiceEditorView::Inputs& inputs) const;
    ExpenseEditorView::Environment expenseEnvironment() const;
    // The profile of `scope`, the window's own when it is that company.
    CompanyProfile* profileOf(const CompanyScope& scope) const;

    AppServices m_services;
    std::function<CompanyProfile*()> m_windowProfile;
    std::function<std::optional<QUuid>()> m_windowReceiver;
};
