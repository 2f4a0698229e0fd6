// At the larger and the largest text size, every screen a user works in is readable in the window a
// new user starts with: each section's list, the dashboard, the quote, recurring and expense editors,
// the expense detail, every settings screen and the sheets for a payment, a reminder, a deposit
// invoice and a delivery note show nothing cut, squashed or overlapping, and the rows they paint cut
// no text.
#include "LayoutCheck.h"
#include "SectionLists.h"
#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/AppState.h"
#include "app/NewItemCommands.h"
#include "app/SettingsView.h"
#include "company/CompanyDirectory.h"
#include "company/views/SettingsActionRow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseDetailView.h"
#include "invoices/views/ReminderSheet.h"
#include "model/InvoiceLineItem.h"
#include "model/QuoteLineItem.h"
#include "payments/views/PaymentEntrySheet.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"
#include "reports/views/DashboardView.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/CardListView.h"
#include "ui/views/ModernActionButton.h"
#include "invoices/editor_views/LineItemListView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QPointer>

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace SectionLists;

template <typename T> T* waitForOpen()
{
    T* found = nullptr;
    TestSupport::waitUntil([&] { return (found = shownWidget<T>()) != nullptr; });
    return found;
}

// What keeps the screen from being read: the layout check's faults, and any text a list's painted
// rows cut short, since the records of these screens have short names that always fit.
QStringList unreadableParts(QWidget* screen)
{
    LayoutCheck::settle(screen);
    QStringList found = LayoutCheck::problems(screen);
    for (QAbstractItemView* rows : screen->findChildren<QAbstractItemView*>()) {
        if (!rows->isVisibleTo(screen))
            continue;
        for (const QString& text : LayoutCheck::drawnTexts(rows->viewport())) {
            if (text.contains(QChar(0x2026)))
                found << QStringLiteral("%1 draws \"%2\" cut short").arg(QString::fromLatin1(rows->metaObject()->className()), text);
        }
    }
    return found;
}

// A test at one of the larger text sizes, as the user sets it.
class TextSizeTest : public AppShellTest
{
protected:
    virtual AppTextSize::Case textSize() const = 0;

    void SetUp() override
    {
        AppShellTest::SetUp();
        // As the user sets it: the running application follows the stored size.
        for (int step = 0; step < AppTextSize(textSize()).rawValue(); ++step)
            AppTextSize::increase(*m_defaults);
        ASSERT_DOUBLE_EQ(AppFontScale::shared().factor(), AppTextSize(textSize()).scale());
        m_profile = CompanyDirectory::profile(CompanyScope::main(), view());
        ASSERT_NE(m_profile, nullptr);
    }
    void TearDown() override
    {
        AppShellTest::TearDown();
        AppFontScale::shared().setFactor(1.0);
    }

    // The main window at the size a new user starts with, active.
    AppWindow* standardWindow()
    {
        AppWindow* window = openWindow();
        window->resize(LayoutCheck::standardWindow);
        return window;
    }
    // The screen as the user reads it, and its picture in the build folder.
    void expectReadable(QWidget* screen, const QString& name)
    {
        ASSERT_NE(screen, nullptr) << name.toStdString() << " did not open";
        const QStringList faults = unreadableParts(screen);
        const QString size = textSize() == AppTextSize::Large ? QStringLiteral("largest") : QStringLiteral("larger");
        ASSERT_TRUE(screen->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/%1-text-%2.png").arg(size, name)));
        EXPECT_THAT(faults, testing::IsEmpty()) << name.toStdString();
    }

    struct Position
    {
        const char* name;
        double quantity;
        double price;
    };
    // What a heating engineer bills, and what a tiler offers by the square metre.
    static constexpr Position servicing[] = { { "Wartung Heizungsanlage", 1.0, 240.0 }, { "Anfahrt", 2.0, 35.0 } };
    static constexpr Position tiling[] = { { "Fliesen verlegen", 24.5, 48.0 }, { "Fliesenkleber", 6.0, 18.9 } };

    Client* addClient()
    {
        auto* client = view().insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        client->setStreet(QStringLiteral("Lindenstraße 12"));
        client->setPostalCode(QStringLiteral("80331"));
        client->setCity(QStringLiteral("München"));
        client->setCountry(QStringLiteral("DE"));
        return client;
    }
    // A sent invoice of two positions, its payment due a week ago.
    Invoice* addOverdueInvoice()
    {
        Client* client = addClient();
        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-0117"));
        invoice->setInvoiceDate(Date::now().addingDays(-21));
        invoice->setDueDate(Date::now().addingDays(-7));
        invoice->setClient(client);
        invoice->setClientNameSnapshot(client->companyName().value_or(QString()));
        int position = 1;
        for (const auto& [name, quantity, price] : servicing) {
            auto* line = view().insert<InvoiceLineItem>();
            line->setItemType(QStringLiteral("standard"));
            line->setName(QString::fromUtf8(name));
            line->setQuantity(quantity);
            line->setUnit(QStringLiteral("Stück"));
            line->setUnitPrice(price);
            line->setVatRate(0.19);
            line->setPosition(position++);
            line->setInvoice(invoice);
        }
        invoice->setNetTotal(310);
        invoice->setVatTotal(58.9);
        invoice->setGrossTotal(368.9);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }
    // An accepted quote of two positions.
    Quote* addQuote()
    {
        Client* client = addClient();
        auto* quote = view().insert<Quote>();
        quote->setQuoteNumber(QStringLiteral("AN-2026-0041"));
        quote->setStatusRaw(QStringLiteral("accepted"));
        quote->setQuoteDate(Date::now().addingDays(-10));
        quote->setValidUntilDate(Date::now().addingDays(20));
        quote->setClient(client);
        quote->setClientNameSnapshot(client->companyName().value_or(QString()));
        int position = 1;
        for (const auto& [name, quantity, price] : tiling) {
            auto* line = view().insert<QuoteLineItem>();
            line->setItemType(QStringLiteral("standard"));
            line->setName(QString::fromUtf8(name));
            line->setQuantity(quantity);
            line->setUnit(QStringLiteral("m²"));
            line->setUnitPrice(price);
            line->setVatRate(0.19);
            line->setPosition(position++);
            line->setQuote(quote);
        }
        quote->setNetTotal(1289.4);
        quote->setVatTotal(244.99);
        quote->setGrossTotal(1534.39);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return quote;
    }

    // A sheet opened over the window as its screen opens it: window-modal, deleted once closed.
    template <typename Sheet> Sheet* openSheet(Sheet* sheet)
    {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
        TestSupport::waitUntil([sheet = QPointer<Sheet>(sheet)] { return sheet && sheet->isVisible(); });
        return sheet;
    }

    CompanyProfile* m_profile = nullptr;
};

std::string textSizeName(AppTextSize::Case size)
{
    return size == AppTextSize::Large ? "Largest" : "Larger";
}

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
    AppTextSize::Case textSize() const override { return std::get<1>(GetParam()); }
    const ListCase& listCase() const { return std::get<0>(GetParam()); }
};

TEST_P(LargestTextLists, EachSectionsListIsReadableAtTheStandardSize)
{
    for (int index = 0; index < 12; ++index)
        listCase().add(view(), *m_profile, index);
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    window->appState()->select(listCase().tab);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (CardListView* list : window->findChildren<CardListView*>()) {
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
    addOverdueInvoice();
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::dashboard);
    ASSERT_NE(waitForOpen<DashboardView>(), nullptr);
    expectReadable(window, QStringLiteral("dashboard"));
}

TEST_P(LargestText, TheQuoteEditorWithItsPositionsIsReadableAtTheStandardSize)
{
    Client* client = addClient();
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    m_app->menus().newItems().newQuote()->trigger();
    auto* editor = waitForOpen<QuoteEditorView>();
    ASSERT_NE(editor, nullptr);
    editor->model().setSelectedClient(client);
    for (const auto& [name, quantity, price] : tiling) {
        editor->model().addLineItem();
        LineItemFormData line = editor->model().lineItems().last();
        line.name = QString::fromUtf8(name);
        line.quantity = quantity;
        line.unit = QStringLiteral("m²");
        line.unitPrice = price;
        editor->model().updateLineItem(line);
    }
    expectReadable(window, QStringLiteral("quote-editor"));
}

TEST_P(LargestText, TheRecurringEditorIsReadableAtTheStandardSize)
{
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::recurring);
    QAbstractButton* create = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("Neue wiederkehrende Rechnung"))
                create = button;
        return create != nullptr;
    }));
    create->click();
    auto* editor = waitForOpen<RecurringInvoiceEditorView>();
    ASSERT_NE(editor, nullptr);
    editor->form().setSelectedClient(addClient());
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
    ASSERT_TRUE(expense->applyVATLines({ ExpenseVATLine(0.19, 84.03, 15.97) }).ok());
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::expenses);
    ExpenseListView* list = waitForOpen<ExpenseListView>();
    ASSERT_NE(list, nullptr);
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
    frame->resize(LayoutCheck::standardWindow.expandedTo(frame->minimumSize()));
    QWidget* root = settings->currentScreen();
    expectReadable(frame, QStringLiteral("settings"));
    QStringList rows;
    for (SettingsActionRow* row : settings->findChildren<SettingsActionRow*>()) {
        if (row->isVisibleTo(settings))
            rows.append(row->objectName());
    }
    ASSERT_GE(rows.size(), 8);
    for (const QString& name : rows) {
        SCOPED_TRACE(name.toStdString());
        // Adding a company is a sheet of its own flow, not a settings screen.
        if (name == QStringLiteral("companyAdd"))
            continue;
        settings->row(name)->click();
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
    payment->reject();

    ReminderSheet* reminder = openSheet(new ReminderSheet(*invoice, view(), m_profile, Date::now(), window));
    expectReadable(reminder, QStringLiteral("reminder-sheet"));
    reminder->chooseKind(true);
    expectReadable(reminder, QStringLiteral("reminder-sheet-mahnung"));
    reminder->reject();
}

TEST_P(LargestText, TheDepositAndDeliveryNoteSheetsAreReadableAsTheyOpen)
{
    Quote* quote = addQuote();
    AppWindow* window = standardWindow();
    DepositInvoiceSheet* deposit = openSheet(new DepositInvoiceSheet(view(), *quote, [](const QuoteDepositAllocation&) {}, window));
    expectReadable(deposit, QStringLiteral("deposit-sheet"));
    deposit->reject();

    DeliveryNoteSheet* delivery = DeliveryNoteSheet::present(window, view(), DeliveryNoteService::Source(*quote), *m_profile, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delivery->isVisible(); }));
    expectReadable(delivery, QStringLiteral("delivery-note-sheet"));
    delivery->reject();
}

} // namespace
