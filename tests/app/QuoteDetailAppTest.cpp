// The quote detail in the running application: an invoice made there opens in its own detail over
// the quote, and its back button returns to the quote.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/TallwickApp.h"
#include "invoices/views/InvoiceDetailView.h"
#include "lists/views/QuoteListView.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "quotes/views/QuoteDetailView.h"
#include "quotes/views/QuoteEditorView.h"

#include <QAbstractButton>

// Runs the quote detail inside real application windows on the fixture's store. Each test inserts
// a quote into the view context and saves it, selects the quotes tab, opens the quote by its ID
// through the list and then works on the detail it finds below the window. Screens appear through
// the event loop, so each step waits for its widget to exist, and mostly to be visible, before the
// next one uses it. One test follows an invoice from the quote and back, the other closes a second
// window to see that the first still edits.
class QuoteDetailApp : public AppShellTest
{
protected:
    QuoteDetailApp()
        : AppShellTest(QStringLiteral("Holzbau Berger GmbH"))
    {
    }

    // A new window showing the quotes tab.
    AppWindow* openQuotes()
    {
        AppWindow* window = openWindow();
        window->appState()->select(AppTab::quotes);
        // EXPECT instead of ASSERT, because a function that returns a value cannot use ASSERT. If
        // the list never shows, the test fails but the window is still returned.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return window->findChild<QuoteListView*>() != nullptr; }));
        return window;
    }
};

TEST_F(QuoteDetailApp, PartialInvoiceOpensItsDetailOverTheQuoteAndGoesBack)
{
    auto* quote = view().insert<Quote>();
    quote->setStatusRaw(QStringLiteral("accepted"));
    quote->setQuoteNumber(QStringLiteral("AN-2024-020"));
    quote->setClientNameSnapshot(QStringLiteral("Bäckerei Sommer"));
    for (int position = 0; position < 2; ++position) {
        auto* line = view().insert<QuoteLineItem>();
        line->setPosition(position);
        line->setName(position == 0 ? QStringLiteral("Regal") : QStringLiteral("Montage"));
        line->setUnit(QStringLiteral("Stück"));
        line->setQuantity(1);
        // The lines cost 100 and 200, which gives the totals set below: 300 net, 300 × 0.19 = 57
        // VAT and 357 gross.
        line->setUnitPrice(100 * (position + 1));
        line->setVatRate(0.19);
        line->setItemType(QStringLiteral("standard"));
        line->setQuote(quote);
    }
    quote->setNetTotal(300);
    quote->setVatTotal(57);
    quote->setGrossTotal(357);
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = m_app->windows().openAdditionalWindow();
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return contentOf(window) && contentOf(window)->hasAppeared(); }));
    window->appState()->select(AppTab::quotes);
    QuoteListView* list = nullptr;
    // The assignment inside the condition is meant: each poll looks again and leaves the list
    // found in the variable.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = window->findChild<QuoteListView*>()) != nullptr; }));
    list->openQuote(quote->id());
    QuoteDetailView* detail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        detail = window->findChild<QuoteDetailView*>();
        return detail && detail->isVisible();
    }));

    // Only the first of the two lines is billed, which makes the invoice a partial one.
    detail->createPartialInvoice({ quote->billableLineItems().first() });
    InvoiceDetailView* invoiceDetail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        invoiceDetail = detail->findChild<InvoiceDetailView*>();
        return invoiceDetail && invoiceDetail->isVisible();
    }));
    // The billed line carries the ID of its invoice and is still the first in the list. Without
    // that link the null ID stands in, and the comparison fails instead of reading an empty
    // optional.
    const QUuid invoiceID = quote->billableLineItems().first()->invoicedInvoiceID().value_or(QUuid());
    EXPECT_EQ(invoiceDetail->invoice().id(), invoiceID);

    QAbstractButton* back = nullptr;
    // More than one button below the detail can bear this name, as the invoice screen lies inside
    // it. The visible one is the one the user could click.
    for (QAbstractButton* button : detail->findChildren<QAbstractButton*>(QStringLiteral("back"))) {
        if (button->isVisible())
            back = button;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("Angebot AN-2024-020"));
    back->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return detail->invoiceScreen() == nullptr; }));
    EXPECT_TRUE(detail->isVisible());
}

TEST_F(QuoteDetailApp, EditingInPlaceStillWorksAfterAnotherWindowWithQuotesClosed)
{
    auto* quote = view().insert<Quote>();
    quote->setStatusRaw(QStringLiteral("draft"));
    quote->setClientNameSnapshot(QStringLiteral("Bäckerei Sommer"));
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* first = openQuotes();
    AppWindow* second = openQuotes();
    ASSERT_NE(first, second);
    ASSERT_TRUE(second->close());
    // The first window is used only once the second has left the application's list and its queued
    // work has run, so that anything still pointing into the closed window would show.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().windows().size() == 1; }));
    TestSupport::deliverQueued();

    // The screens the closed window's quotes tab set up for every window must not lead into it.
    first->findChild<QuoteListView*>()->openQuote(quote->id());
    QuoteDetailView* detail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        detail = first->findChild<QuoteDetailView*>();
        return detail && detail->isVisible();
    }));
    detail->startEditing();
    // Looked up without waiting: the editor has to exist as soon as editing starts, and only its
    // becoming visible may take time.
    auto* editor = detail->findChild<QuoteEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor->isVisible(); }));
}
