// The shared view helpers: the first action after appearing, the change tests of the view context,
// the destination presented for an item, and sheets that refuse dismissal.
#include "TestSupport.h"
#include "app/logic/ContextChanges.h"
#include "app/InitialActionModifier.h"
#include "app/PresentedItemDestinationModifier.h"
#include "ui/views/SheetDialog.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Waits for the action of a second modifier the view gets now: its wait is as long and starts
// later, so a wait of the first that was still running would have ended before it.
void waitForALaterWait(QWidget& view)
{
    // The view is already on screen when a test calls this, so the marker's wait begins now and
    // not with a later show.
    bool later = false;
    auto* marker = new InitialActionModifier(&view, [&later] { later = true; });
    EXPECT_TRUE(TestSupport::waitUntil([&later] { return later; }, 3000));
    // The action refers to the local flag, so the marker must not outlive this function.
    delete marker;
}

} // namespace

TEST(InitialActionModifierTest, RunsOnceAboutHalfASecondAfterTheFirstShow)
{
    QWidget view;
    int runs = 0;
    QElapsedTimer clock;
    // Stays negative until the action has run, so the later comparison cannot pass by accident.
    qint64 ranAfter = -1;
    auto* modifier = new InitialActionModifier(&view, [&] {
        ++runs;
        ranAfter = clock.elapsed();
    });
    clock.start();
    view.show();
    // didRun() turns true when the wait starts, not when the action is done: runs is still 0 in
    // the next line.
    EXPECT_TRUE(modifier->didRun());
    EXPECT_EQ(runs, 0) << "nothing runs before the wait";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return runs == 1; }, 3000));
    // The margin of 5 ms accepts a timer that fires slightly early.
    EXPECT_GE(ranAfter, InitialActionModifier::delayMs - 5);
    view.hide();
    view.show();
    // Gives a wrongly started second wait the time to end before the count is checked.
    waitForALaterWait(view);
    EXPECT_EQ(runs, 1);
}

TEST(InitialActionModifierTest, AViewGoneWithinTheWaitNeverRunsTheAction)
{
    QWidget view;
    int runs = 0;
    new InitialActionModifier(&view, [&] { ++runs; });
    view.show();
    // Hidden before the event loop turns, so within the wait whatever the machine's speed.
    view.hide();
    // Showing the view again does not make up for the lost run: the first show used up the one
    // start, and hiding ended its wait.
    view.show();
    waitForALaterWait(view);
    EXPECT_EQ(runs, 0);
}

TEST(InitialActionModifierTest, WithoutAValueNothingRunsUntilTheViewIsShownWithOne)
{
    QWidget view;
    std::optional<QString> performed;
    auto perform = [&](const QString& value) { performed = value; };
    // Without a value the modifier has no action, and a show then does not count as the first one.
    // didRun() stays false, so a later show can still start the wait.
    auto* modifier = InitialActionModifier::attach<QString>(&view, std::nullopt, perform);
    view.show();
    EXPECT_FALSE(modifier->didRun());
    view.hide();
    // bind() ties value and function into one action. It is set while the view is hidden, so the
    // next show() is the one that starts the wait.
    modifier->setAction(InitialActionModifier::bind<QString>(QStringLiteral("Rechnung 7"), perform));
    view.show();
    EXPECT_TRUE(modifier->didRun());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return performed.has_value(); }, 3000));
    EXPECT_EQ(*performed, QStringLiteral("Rechnung 7"));
}

class ContextChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings live in a file of the temporary directory, so each test starts with none.
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
        controller = std::make_unique<PersistenceController>(true, QString(), defaults.get());
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test works on a
        // store that did not load.
        ASSERT_FALSE(controller->loadState()->error().has_value());
    }
    ObjectContext& context() { return controller->viewContext(); }

    // The order of the members matters, since they are destroyed from last to first: the
    // controller goes before the defaults whose raw pointer it was given, and the directory is
    // removed last.
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceController> controller;
};

TEST_F(ContextChangesTest, RelatedRecordsCountOnlyWhenInsertedUpdatedOrRefreshed)
{
    Client* client = context().insert<Client>();
    Client* otherClient = context().insert<Client>();
    Invoice* invoice = context().insert<Invoice>();
    invoice->setClient(client);
    Quote* quote = context().insert<Quote>();
    quote->setClient(client);
    RecurringInvoice* recurring = context().insert<RecurringInvoice>();
    recurring->setClient(client);
    // Linked to the recurring invoice and not to a client, while the first invoice has a client
    // and no recurring invoice. So each stands for one relation alone.
    Invoice* generated = context().insert<Invoice>();
    generated->setRecurringInvoice(recurring);
    Supplier* supplier = context().insert<Supplier>();
    Expense* expense = context().insert<Expense>();
    expense->setSupplier(supplier);

    // Builds a change set with one object in one list. The pointer to member chooses the list, so
    // the loop below can repeat the same checks for each of the three.
    auto only = [](QList<ManagedObject*> ObjectChanges::*list, ManagedObject* object) {
        ObjectChanges changes;
        (changes.*list).append(object);
        return changes;
    };
    for (auto list : { &ObjectChanges::inserted, &ObjectChanges::updated, &ObjectChanges::refreshed }) {
        EXPECT_TRUE(ContextChanges::touches(client, only(list, client)));
        EXPECT_TRUE(ContextChanges::touchesClient(client, only(list, invoice)));
        EXPECT_TRUE(ContextChanges::touchesClient(client, only(list, quote)));
        // The same invoice does not count for another client: the relation decides, not the type.
        EXPECT_FALSE(ContextChanges::touchesClient(otherClient, only(list, invoice)));
        EXPECT_TRUE(ContextChanges::touchesClientTemplates(client, only(list, recurring)));
        // An invoice of this client is no template; only the recurring invoice counts here.
        EXPECT_FALSE(ContextChanges::touchesClientTemplates(client, only(list, invoice)));
        EXPECT_TRUE(ContextChanges::touchesSupplier(supplier, only(list, expense)));
        EXPECT_TRUE(ContextChanges::touchesRecurringInvoice(recurring, only(list, generated)));
        EXPECT_FALSE(ContextChanges::touchesRecurringInvoice(recurring, only(list, invoice)));
    }
    // Deleted objects are never looked at.
    EXPECT_FALSE(ContextChanges::touchesClient(client, only(&ObjectChanges::deleted, client)));
    EXPECT_FALSE(ContextChanges::touchesSupplier(supplier, only(&ObjectChanges::deleted, expense)));

    const auto isQuote = [](const ManagedObject* object) { return dynamic_cast<const Quote*>(object) != nullptr; };
    EXPECT_TRUE(ContextChanges::touches(client, isQuote, only(&ObjectChanges::updated, quote)));
    // The invoice belongs to the client, yet this overload goes by the record itself and the given
    // test, which accepts quotes only.
    EXPECT_FALSE(ContextChanges::touches(client, isQuote, only(&ObjectChanges::updated, invoice)));

    EXPECT_FALSE(ContextChanges::touches(client, std::nullopt, only(&ObjectChanges::updated, client)))
        << "no identifier: false even when the record itself changed";
    // With an identifier, either match is enough: the record itself, as here, or the object that
    // has the identifier, as in the next line.
    EXPECT_TRUE(ContextChanges::touches(client, invoice->id(), only(&ObjectChanges::updated, client)));
    EXPECT_TRUE(ContextChanges::touches(client, invoice->id(), only(&ObjectChanges::updated, invoice)));
    EXPECT_FALSE(ContextChanges::touches(client, QUuid::createUuid(), only(&ObjectChanges::updated, invoice)));
}

TEST_F(ContextChangesTest, ObservesTheContextAndRunsTheActionForMatchingChanges)
{
    Client* client = context().insert<Client>();
    // Reports the new client before anyone observes, so its insertion is not counted below.
    context().processPendingChanges();
    QObject owner;
    int runs = 0;
    new ContextChanges(
        context(), [client](const ObjectChanges& changes) { return ContextChanges::touchesClient(client, changes); },
        [&] { ++runs; }, &owner);

    // The observer gets this change too, but the filter turns it down and the action does not run.
    context().insert<Supplier>();
    context().processPendingChanges();
    EXPECT_EQ(runs, 0);
    Invoice* invoice = context().insert<Invoice>();
    invoice->setClient(client);
    context().processPendingChanges();
    // Inserting the invoice and setting its client were both pending, so they arrive as one change
    // set and run the action once.
    EXPECT_EQ(runs, 1);
}

TEST(PresentedItemDestinationModifierTest, PushesForAnItemAndKeepsTheLastOneWhileLeaving)
{
    // Declared before the modifier, which is given a pointer to it, so the stack is destroyed
    // later.
    QStackedWidget stack;
    auto* content = new QLabel(QStringLiteral("Liste"));
    stack.addWidget(content);
    std::optional<QString> binding;
    PresentedItemDestinationModifier<QString> modifier(
        &stack, [](const QString& item) { return new QLabel(item); },
        [&](const std::optional<QString>& item) { binding = item; });
    EXPECT_FALSE(modifier.isPresented());
    EXPECT_EQ(stack.currentWidget(), content);

    modifier.setItem(QStringLiteral("RE-2026-001"));
    EXPECT_TRUE(modifier.isPresented());
    ASSERT_NE(modifier.destinationView(), nullptr);
    EXPECT_EQ(stack.currentWidget(), modifier.destinationView());
    EXPECT_EQ(qobject_cast<QLabel*>(modifier.destinationView())->text(), QStringLiteral("RE-2026-001"));

    // From one item directly to another: still presented, the destination shows the new one.
    modifier.setItem(QStringLiteral("RE-2026-002"));
    EXPECT_TRUE(modifier.isPresented());
    // Read from the stack and not from the modifier, so the page on screen is proven to have
    // changed.
    EXPECT_EQ(qobject_cast<QLabel*>(stack.currentWidget())->text(), QStringLiteral("RE-2026-002"));

    // One call clears the item, reports the empty value through the callback and brings the
    // content back to the front.
    modifier.goBack();
    EXPECT_FALSE(modifier.item().has_value());
    EXPECT_FALSE(binding.has_value()) << "going back clears the bound item";
    EXPECT_EQ(stack.currentWidget(), content);
    // item() and shownItem() differ from here on: the first is empty, the second still holds the
    // last item for a view on its way out.
    EXPECT_EQ(modifier.shownItem(), QStringLiteral("RE-2026-002")) << "the outgoing destination keeps the last item";
}

TEST(SheetDialogTest, RefusesInteractiveDismissalOnlyWhileDisabled)
{
    QWidget window;
    window.show();
    // Declared after its window, so the sheet on the stack is destroyed first and the window never
    // has to delete it as a child.
    SheetDialog sheet(&window);
    sheet.setInteractiveDismissDisabled(true);
    sheet.present();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.isVisible(); }));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_TRUE(SheetDialog::hasSheet(&window));
    EXPECT_FALSE(sheet.close());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is delivered straight to the sheet, so the refusal does not depend on which widget
    // has the focus.
    QApplication::sendEvent(&sheet, &escape);
    EXPECT_TRUE(sheet.isVisible());
    // accept() is not held up by the setting, which covers close() and Escape.
    sheet.accept();
    EXPECT_FALSE(sheet.isVisible()) << "the sheet's own buttons still close it";
    EXPECT_FALSE(SheetDialog::hasSheet(&window));

    sheet.setInteractiveDismissDisabled(false);
    // The same sheet can be presented again after it was closed, now with Escape allowed.
    sheet.present();
    QApplication::sendEvent(&sheet, &escape);
    EXPECT_FALSE(sheet.isVisible());
}
