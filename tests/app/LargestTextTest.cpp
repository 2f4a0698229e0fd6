// At the larger and the largest text size, every screen a user works in is readable in the window a
// new user starts with: each section's list, the dashboard, the quote, recurring and expense editors,
// the expense detail, every settings screen and the sheets for a payment, a reminder, a deposit
// invoice and a delivery note show nothing cut, squashed or overlapping, and the rows they paint cut
// no text.
#include "LayoutCheck.h"
#include "SectionLists.h"
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "app/AppState.h"
#include "app/NewItemCommands.h"
#include "app/SettingsView.h"
#include "company/CompanyDirectory.h"
#include "company/views/SettingsActionRow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseDetailView.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/ReminderSheet.h"
#include "lists/views/InvoiceListView.h"
#include "model/InvoiceLineItem.h"
#include "model/QuoteLineItem.h"
#include "payments/views/PaymentEntrySheet.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"
#include "reports/views/DashboardView.h"
#include "reports/views/KPICardView.h"
#include "tax/TaxRegion.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/CardListView.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "invoices/editor_views/LineItemListView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace {

using namespace SectionLists;

// The result of waitUntil is dropped on purpose: if the widget does not appear in time, found is
// still null and that is what comes back. Callers have to test the pointer before they use it.
template <typename T> T* waitForOpen()
{
    T* found = nullptr;
    TestSupport::waitUntil([&] { return (found = shownWidget<T>()) != nullptr; });
    return found;
}

// The parameter is the text size alone, for the tests that build their own data. Tests that also
// vary the section or the editor have fixtures of their own, with a tuple as parameter.
class LargestText : public TextSizeTest, public ::testing::WithParamInterface<AppTextSize::Case>
{
protected:
    AppTextSize::Case textSize() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(TextSizes, LargestText, ::testing::Values(AppTextSize::Larger, AppTextSize::Large),
    [](const ::testing::TestParamInfo<AppTextSize::Case>& info) { return textSizeName(info.param); });

// ---- The lists --------------------------------------------------------------------------------------

class LargestTextLists : public TextSizeTest,
                         public ::testing::WithParamInterface<std::tuple<ListCase, AppTextSize::Case>>
{
protected:
    // The parameter is a pair: the list case at index 0, the text size at index 1. Combine below
    // crosses the two, so every list case runs once at Larger and once at Large.
    AppTextSize::Case textSize() const override { return std::get<1>(GetParam()); }
    const ListCase& listCase() const { return std::get<0>(GetParam()); }
};

TEST_P(LargestTextLists, EachSectionsListIsReadableAtTheStandardSize)
{
    for (int index = 0; index < 12; ++index)
        listCase().add(view(), *m_profile, index);
    // The entries are saved before the window is made. The wait below expects the same number of
    // rows as the loop above adds, so the two twelves have to change together.
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    window->appState()->select(listCase().tab);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (CardListView* list : window->findChildren<CardListView*>()) {
            // The window may hold more than one card list, so a hidden one does not count. Waiting
            // for the full number of rows keeps the layout from being judged on a list that is
            // still filling.
            if (list->isVisible() && list->model()->rowCount() >= 12)
                return true;
        }
        return false;
    }));
    expectReadable(window, QStringLiteral("list-%1").arg(QLatin1String(listCase().name)));
}

INSTANTIATE_TEST_SUITE_P(EverySection, LargestTextLists,
    ::testing::Combine(::testing::ValuesIn(listCases()), ::testing::Values(AppTextSize::Larger, AppTextSize::Large)),
    [](const ::testing::TestParamInfo<std::tuple<ListCase, AppTextSize::Case>>& info) {
        return std::string(std::get<0>(info.param).name) + textSizeName(std::get<1>(info.param));
    });

// ---- Editors, details and the dashboard --------------------------------------------------------------

TEST_P(LargestText, TheDashboardIsReadableAtTheStandardSize)
{
    // A large amount outstanding: its card shows it whole, smaller if need be, never "1.234.5…".
    Invoice* invoice = addOverdueInvoice();
    // This position brings 1,000,000 net and, at 19 %, 190,000 VAT. The totals set below add the
    // 310 net and 58.90 VAT of the rest of the invoice: 1,000,310 + 190,058.90 = 1,190,368.90, the
    // amount the card has to show.
    auto* installation = view().insert<InvoiceLineItem>();
    installation->setItemType(QStringLiteral("standard"));
    installation->setName(QStringLiteral("Heizzentrale"));
    installation->setQuantity(1);
    installation->setUnit(QStringLiteral("Stück"));
    installation->setUnitPrice(1000000);
    installation->setVatRate(0.19);
    installation->setPosition(3);
    installation->setInvoice(invoice);
    invoice->setNetTotal(1000310);
    invoice->setVatTotal(190058.9);
    invoice->setGrossTotal(1190368.9);
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::dashboard);
    auto* dashboard = waitForOpen<DashboardView>();
    ASSERT_NE(dashboard, nullptr);
    expectReadable(window, QStringLiteral("dashboard"));
    // In every window, with two cards a row or four.
    for (const LayoutCheck::WindowSize& size : LayoutCheck::windowSizes(window)) {
        // The readability check above covers the window as it opened. The cards are measured again
        // at each size, after settling, because their width changes with the number that fit in a
        // row.
        window->resize(size.size);
        LayoutCheck::settle(window);
        QStringList values;
        for (KPICardView* card : dashboard->findChildren<KPICardView*>()) {
            if (!card->isVisible())
                continue;
            // shownValue() is compared with the full value(), so a figure that was shortened to
            // fit its card fails here even if nothing in the layout overlaps.
            EXPECT_EQ(card->shownValue(), card->value()) << card->title().toStdString() << " at " << size.size.width();
            values.append(card->shownValue());
        }
        // This also guards the loop above: with no visible card, or without the large amount among
        // them, the comparisons would have passed without testing anything.
        EXPECT_TRUE(values.contains(KPICardView::formattedValue(1190368.9, true)))
            << values.join(QLatin1Char('|')).toStdString();
        // The size's suffix keeps the pictures apart; with "-min" at the largest text the file is
        // "largest-text-dashboard-cards-min.png".
        ASSERT_TRUE(window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/%1-text-dashboard-cards%2.png")
                .arg(textSize() == AppTextSize::Large ? QStringLiteral("largest") : QStringLiteral("larger"), size.suffix)));
    }
}

// A Swiss company's invoice of hours: the quantity with its unit and every amount read whole, in the
// smallest window too, where a figure's column grows and the description gives way.
TEST_P(LargestText, TheDocumentDetailShowsEveryFigureWhole)
{
    // Country and tax region are set as a pair, before the invoice is added and the window opens,
    // so that the document is made and shown under the Swiss profile.
    m_profile->setCountry(QStringLiteral("CH"));
    m_profile->setTaxRegion(TaxRegion::fromCompanyCountry(CompanyCountry::switzerland));
    Invoice* invoice = addOverdueInvoice();
    auto* hours = view().insert<InvoiceLineItem>();
    hours->setItemType(QStringLiteral("standard"));
    hours->setName(QStringLiteral("Beratung"));
    // 2.5 hours at 1,940.20 make 4,850.50, the amount looked for below in its Swiss form
    // "4’850.50". A change to the quantity or the price has to be carried over to that text.
    hours->setQuantity(2.5);
    hours->setUnit(QStringLiteral("Stunden"));
    hours->setUnitPrice(1940.2);
    hours->setVatRate(0.081);
    hours->setPosition(3);
    hours->setInvoice(invoice);
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::invoices);
    auto* list = waitForOpen<InvoiceListView>();
    ASSERT_NE(list, nullptr);
    list->openInvoice(invoice->id());
    auto* detail = waitForOpen<InvoiceDetailView>();
    ASSERT_NE(detail, nullptr);
    for (const LayoutCheck::WindowSize& size : LayoutCheck::windowSizes(window)) {
        window->resize(size.size);
        // The sidebar beside the smallest window is the shell's own matter: there the positions are
        // read for their figures alone.
        if (size.suffix == QLatin1String("-min")) {
            LayoutCheck::settle(window);
            ASSERT_TRUE(window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/%1-text-document-detail-min.png")
                    .arg(textSize() == AppTextSize::Large ? QStringLiteral("largest") : QStringLiteral("larger"))));
        } else {
            expectReadable(window, QStringLiteral("document-detail") + size.suffix);
        }
        auto* body = detail->findChild<InvoiceDocumentBodyView*>();
        ASSERT_NE(body, nullptr);
        const QStringList drawn = LayoutCheck::drawnTexts(body);
        for (StyledLabel* label : body->findChildren<StyledLabel*>()) {
            // A label that wraps may rightly be narrower than its text on one line, so it is left
            // out. For the others, a width below the text's advance means that the end is cut off.
            if (label->isVisibleTo(body) && !label->wordWrap())
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << label->text().toStdString() << " cut at " << size.size.width();
        }
        // A horizontal scroll bar whose maximum is 0 has nothing to scroll to, which means that
        // the content fits the width of the view.
        EXPECT_LE(detail->findChild<QScrollArea*>(QStringLiteral("detailScroll"))->horizontalScrollBar()->maximum(), 0)
            << "scrolls sideways at " << size.size.width();
        // Where the row is too narrow for both on one line, the unit wraps beneath its number, whole.
        const qsizetype number = drawn.indexOf(QStringLiteral("2.5"));
        // Three forms pass: "2.5 Stunden", "2,5 Stunden", or "2.5" with "Stunden" as the very next
        // text drawn. The check for number >= 0 matters because indexOf answers -1 when nothing is
        // found, and the test would then look at the first text. value() gives an empty string
        // past the end, so a number drawn last fails without reading out of range.
        EXPECT_TRUE(drawn.contains(QStringLiteral("2.5 Stunden")) || drawn.contains(QStringLiteral("2,5 Stunden"))
            || (number >= 0 && drawn.value(number + 1) == QStringLiteral("Stunden")))
            << drawn.join(QLatin1Char('|')).toStdString();
        // Currency and amount must stand in the same drawn text, but whatever separates them is
        // left open, so the kind of space between them does not matter.
        EXPECT_TRUE(std::any_of(drawn.cbegin(), drawn.cend(),
            [](const QString& text) { return text.startsWith(QStringLiteral("CHF")) && text.contains(QStringLiteral("4’850.50")); }))
            << drawn.join(QLatin1Char('|')).toStdString();
    }
}

// ---- The document editors with their positions ------------------------------------------------------

struct LargeTextEditorCase
{
    // The picture name serves twice: for the pictures and, without its hyphens, for the name of
    // the test.
    const char* picture;
    // A function and not the action itself, because the table is built before a fixture has an
    // application to ask. The lambdas in the table capture nothing, which is what lets them
    // convert to plain function pointers.
    QAction* (*command)(TallwickApp&);
    QWidget* (*open)(Client*);
};

class LargestTextEditors : public TextSizeTest,
                           public ::testing::WithParamInterface<std::tuple<LargeTextEditorCase, AppTextSize::Case>>
{
public:
    // The editor of the type once its menu item opened it, its client chosen and the tiling
    // positions added; answers the window it stands in.
    template <typename Editor> static QWidget* openWithTiling(Client* client)
    {
        // The menu item must have been triggered before this is called, since it waits for the
        // editor and does not open it. If none appears the answer is null, and the test asserts on
        // that. The function is public and static so that the table below can take its address.
        auto* editor = waitForOpen<Editor>();
        if (!editor)
            return nullptr;
        editor->model().setSelectedClient(client);
        for (const auto& [name, quantity, price] : tiling) {
            editor->model().addLineItem();
            // This is a copy of the position just added, so the changes to it reach the model only
            // through updateLineItem. Leaving that call out would show empty positions and test
            // far less text.
            LineItemFormData line = editor->model().lineItems().last();
            line.name = QString::fromUtf8(name);
            line.quantity = quantity;
            line.unit = QStringLiteral("m²");
            line.unitPrice = price;
            editor->model().updateLineItem(line);
        }
        return editor->window();
    }

protected:
    AppTextSize::Case textSize() const override { return std::get<1>(GetParam()); }
    const LargeTextEditorCase& largeTextEditorCase() const { return std::get<0>(GetParam()); }
};

const LargeTextEditorCase largeTextEditorCases[] = {
    { "quote-editor", [](TallwickApp& app) { return app.menus().newItems().newQuote(); },
        &LargestTextEditors::openWithTiling<QuoteEditorView> },
    { "invoice-editor", [](TallwickApp& app) { return app.menus().newItems().newInvoice(); },
        &LargestTextEditors::openWithTiling<InvoiceEditorView> },
};

TEST_P(LargestTextEditors, EachDocumentEditorWithItsPositionsIsReadableAtTheStandardSize)
{
    Client* client = addClient();
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    ASSERT_TRUE(activate(window));
    largeTextEditorCase().command(*m_app)->trigger();
    // The order matters: the client is already saved, the command has been triggered, and open()
    // now waits for the editor and fills it. What comes back is the editor's window, which need
    // not be the main window.
    QWidget* shown = largeTextEditorCase().open(client);
    ASSERT_NE(shown, nullptr);
    expectReadable(shown, QString::fromLatin1(largeTextEditorCase().picture));
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, LargestTextEditors,
    ::testing::Combine(::testing::ValuesIn(largeTextEditorCases), ::testing::Values(AppTextSize::Larger, AppTextSize::Large)),
    [](const ::testing::TestParamInfo<std::tuple<LargeTextEditorCase, AppTextSize::Case>>& info) {
        std::string name = std::get<0>(info.param).picture;
        // GoogleTest does not allow hyphens in a parameter name, so "quote-editor" becomes
        // "quoteeditor" before the text size is added.
        std::erase(name, '-');
        return name + textSizeName(std::get<1>(info.param));
    });

TEST_P(LargestText, TheRecurringEditorIsReadableAtTheStandardSize)
{
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::recurring);
    QAbstractButton* create = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The button is found by its label, so a change to that wording has to be made here too.
        // Invisible buttons are skipped, and the search is repeated until the section has brought
        // its page up.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("Neue wiederkehrende Rechnung"))
                create = button;
        return create != nullptr;
    }));
    create->click();
    auto* editor = waitForOpen<RecurringInvoiceEditorView>();
    ASSERT_NE(editor, nullptr);
    editor->form().setSelectedClient(addClient());
    // The position is added through its button, so the editor is checked with a position row in it
    // and not just in its empty state.
    editor->lineItems()->addButton(0)->click();
    expectReadable(editor->window(), QStringLiteral("recurring-editor"));
}

TEST_P(LargestText, TheExpenseEditorAndDetailAreReadableAtTheStandardSize)
{
    Expense* expense = Expense::create(QStringLiteral("manual"), m_profile, view());
    expense->setSellerName(QStringLiteral("Bürobedarf Muster GmbH"));
    expense->setSupplierInvoiceNumber(QStringLiteral("2026-04711"));
    expense->setInvoiceDate(Date::now().addingDays(-3));
    expense->setReviewedAt(Date::now());
    expense->setPaymentStatusRaw(QStringLiteral("open"));
    // 19 % of 84.03 is 15.9657, rounded 15.97, so net and VAT make exactly 100.00. The result is
    // asserted because the expense would otherwise go on without its VAT line.
    ASSERT_TRUE(expense->applyVATLines({ ExpenseVATLine(0.19, 84.03, 15.97) }).ok());
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::expenses);
    ExpenseListView* list = waitForOpen<ExpenseListView>();
    ASSERT_NE(list, nullptr);
    // The list can be on screen before its rows are loaded, and openRow(0) needs a first row to
    // open.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->rows().rowCount() > 0; }));
    list->openRow(0);
    auto* detail = waitForOpen<ExpenseDetailView>();
    ASSERT_NE(detail, nullptr);
    expectReadable(window, QStringLiteral("expense-detail"));

    detail->showEditor();
    auto* editor = waitForOpen<ExpenseEditorView>();
    ASSERT_NE(editor, nullptr);
    expectReadable(editor->window(), QStringLiteral("expense-editor"));
}

// ---- Settings ---------------------------------------------------------------------------------------

TEST_P(LargestText, EverySettingsScreenIsReadableAtTheStandardSize)
{
    AppWindow* window = standardWindow();
    ASSERT_TRUE(activate(window));
    m_app->menus().settings()->trigger();
    auto* settings = waitForOpen<SettingsView>();
    ASSERT_NE(settings, nullptr);
    QWidget* frame = settings->window();
    // expandedTo takes the larger value for width and height separately. If large text makes the
    // minimum wider than the standard size, the frame gets that width and keeps the standard
    // height.
    frame->resize(LayoutCheck::standardWindow.expandedTo(frame->minimumSize()));
    QWidget* root = settings->currentScreen();
    expectReadable(frame, QStringLiteral("settings"));
    // The names are collected before the first click, and each row is looked up again by name in
    // the loop. No pointer to a row has to survive the change from one screen to another.
    QStringList rows;
    for (SettingsActionRow* row : settings->findChildren<SettingsActionRow*>()) {
        if (row->isVisibleTo(settings))
            rows.append(row->objectName());
    }
    // Without a lower bound, an empty or nearly empty list of rows would let the loop below pass
    // having checked next to nothing.
    ASSERT_GE(rows.size(), 8);
    for (const QString& name : rows) {
        SCOPED_TRACE(name.toStdString());
        // Adding a company is a sheet of its own flow, not a settings screen.
        if (name == QStringLiteral("companyAdd"))
            continue;
        settings->row(name)->click();
        // root is the screen the settings opened with. Leaving it shows that the click took
        // effect, and coming back to it is awaited as well, since the next row is clicked from
        // there.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return settings->currentScreen() != root; }));
        expectReadable(frame, QStringLiteral("settings-%1").arg(name));
        auto* back = settings->currentScreen()->findChild<QAbstractButton*>(QStringLiteral("settingsBack"));
        ASSERT_NE(back, nullptr);
        back->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return settings->currentScreen() == root; }));
    }
}

// ---- Sheets -----------------------------------------------------------------------------------------

TEST_P(LargestText, ThePaymentAndReminderSheetsAreReadableAsTheyOpen)
{
    Invoice* invoice = addOverdueInvoice();
    AppWindow* window = standardWindow();
    PaymentEntrySheet* payment = PaymentEntrySheet::presentForRecording(*invoice, window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return payment->isVisible(); }));
    expectReadable(payment, QStringLiteral("payment-sheet"));
    // The payment sheet is closed before the next one opens, so that the reminder stands alone
    // over the window.
    payment->reject();

    ReminderSheet* reminder = openSheet(new ReminderSheet(*invoice, view(), m_profile, Date::now(), window));
    expectReadable(reminder, QStringLiteral("reminder-sheet"));
    // Changing the kind alters the sheet that is already open, so it is checked a second time
    // under its own picture name.
    reminder->chooseKind(true);
    expectReadable(reminder, QStringLiteral("reminder-sheet-mahnung"));
    reminder->reject();
}

TEST_P(LargestText, TheDepositAndDeliveryNoteSheetsAreReadableAsTheyOpen)
{
    Quote* quote = addQuote();
    AppWindow* window = standardWindow();
    // The callback does nothing because the test ends in reject(): the sheet is opened for its
    // layout, and no deposit is confirmed.
    DepositInvoiceSheet* deposit = openSheet(new DepositInvoiceSheet(view(), *quote, [](const QuoteDepositAllocation&) {}, window));
    expectReadable(deposit, QStringLiteral("deposit-sheet"));
    deposit->reject();

    DeliveryNoteSheet* delivery = DeliveryNoteSheet::present(window, view(), DeliveryNoteService::Source(*quote), *m_profile, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delivery->isVisible(); }));
    expectReadable(delivery, QStringLiteral("delivery-note-sheet"));
    delivery->reject();
}

// ---- The smallest window ------------------------------------------------------------------------------

// The sidebar grows with the text while the screen beside it keeps its least width: the smallest window
// grows with them, so that neither is cut and no sidebar entry loses its end.
TEST_P(LargestText, TheSmallestWindowHoldsTheSidebarBesideEveryScreenUncut)
{
    AppWindow* window = standardWindow();
    // The base minimum must stay the same at both text sizes. What the window needs beyond it is
    // read from its layout below.
    EXPECT_EQ(window->baseMinimumSize(), QSize(800, 500));
    const std::pair<AppTab, const char*> sections[] = { { AppTab::dashboard, "dashboard" },
        { AppTab::invoices, "invoices" }, { AppTab::feedback, "feedback" }, { AppTab::settings, "settings" } };
    for (const auto& [tab, name] : sections) {
        SCOPED_TRACE(name);
        window->appState()->select(tab);
        TestSupport::deliverQueued();
        // The section is selected and its events delivered first, so that the window knows its new
        // minimum before it is asked to shrink. Qt holds a resize to the widget's minimum size, so
        // the window may end up larger than requested.
        window->resize(LayoutCheck::minimumWindow);
        TestSupport::deliverQueued();
        // The need is measured for each section, after the resize, and the real size is compared
        // with it. A window smaller than its layout's minimum would squeeze the sidebar or the
        // screen beside it.
        const QSize needed = window->layout()->minimumSize();
        EXPECT_GE(window->width(), needed.width());
        EXPECT_GE(window->height(), needed.height());
        expectReadable(window, QStringLiteral("smallest-window-%1").arg(QLatin1String(name)));
    }
    InvoiceEditorView* editor = nullptr;
    ASSERT_TRUE(activate(window));
    m_app->menus().newItems().newInvoice()->trigger();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (editor = shownWidget<InvoiceEditorView>()) != nullptr; }));
    // The window is shrunk again now that the editor is open, because the sizes tested above
    // belonged to other screens and say nothing about the room the editor needs.
    window->resize(LayoutCheck::minimumWindow);
    TestSupport::deliverQueued();
    expectReadable(window, QStringLiteral("smallest-window-invoice-editor"));
}

} // namespace
