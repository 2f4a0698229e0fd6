// The invoice and quote list screens offscreen: a realistic month of documents drawn to PNG,
// chips, search and period driven through the widgets, the row menus, mark unpaid with its
// question, the cancellation with its confirmation and uncertainty dialog, and the routes.
#include "lists/views/InvoiceListView.h"
#include "lists/views/QuoteListView.h"

#include "LayoutCheck.h"
#include "ListsFixture.h"
#include "TestSupport.h"
#include "store/LocalizedStrings.h"

#include "lists/DocumentRowsModel.h"
#include "lists/InvoiceListController.h"
#include "lists/QuoteListController.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/FilterChip.h"
#include "lists/views/DocumentListFrame.h"
#include "ui/AppFontScale.h"
#include "ui/views/ScaledFont.h"
#include "lists/views/InvoiceRowDelegate.h"
#include "lists/views/PeriodChip.h"
#include "model/Reminder.h"
#include "numbering/issuing/InvoiceArchiving.h"
#include "numbering/issuing/NumberAuthority.h"
#include "store/UserDefaults.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <memory>

namespace {

// Holds every claim until the test answers it, or refuses at once.
class HeldAuthority : public NumberAuthority
{
public:
    // Asked on each claim, so a test sets it before the action that needs a number.
    bool refuses = false;
    // The callbacks of open claims, in the order in which they came in.
    std::deque<ClaimDone> held;
    // The number the next answered claim receives. There is one counter for all claims, since the
    // other arguments are ignored.
    qint64 next = 1;

    // The floor lifts the counter when it is ahead: with a floor of 7 the next number is at least
    // 8. The number itself is fixed only in answerAll, so a later claim with a higher floor also
    // lifts the answers to earlier ones still held.
    void claimNext(const QString&, qint32, qint64 floor, const QList<qint32>&, ClaimDone done) override
    {
        if (refuses) {
            // The refusal arrives before this call returns, so the caller's failure path runs
            // within the same call and a test needs no waiting.
            done(NumberAuthorityError::couldNotClaim);
            return;
        }
        next = std::max(next, floor + 1);
        held.push_back(std::move(done));
    }
    // Raising and resetting answer at once with nullopt and leave the counter alone. Only claims
    // are held back.
    void raise(const QString&, qint32, qint64, const QList<qint32>&, Done done) override { done(std::nullopt); }
    void reset(const QString&, qint32, qint64, Done done) override { done(std::nullopt); }
    void answerAll()
    {
        while (!held.empty()) {
            // The callback leaves the queue before it runs, because it may claim again and so
            // change the queue. Such a new claim is answered by the same loop.
            ClaimDone done = std::move(held.front());
            held.pop_front();
            done(next++);
        }
    }
};

class ListViewsTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // Settings go to a file in the test's own directory, so a stored switch does not touch the
        // settings of an installed application.
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
        // Issuing a cancellation needs a company profile; MissingProfileShowsTheError covers the
        // case without one.
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCompanyName(QStringLiteral("Malerbetrieb Sommer"));
        m_profile->setCountry(QStringLiteral("DE"));
        ASSERT_SAVED(view());
        InvoiceArchiving archiving;
        archiving.build = [](Invoice&, const CompanyProfile&, const Date&) -> Status { return {}; };
        archiving.refreshPaymentState = [](Invoice&) {};
        InvoiceArchiving::install(archiving);
    }
    void TearDown() override
    {
        // Message boxes and menus are top-level widgets of their own, so they are closed one by
        // one before the window they belong to goes.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) || qobject_cast<QMenu*>(widget))
                widget->close();
        }
        // The list works on the view context and the settings, so it is destroyed before the base
        // class takes the store down. Left to the destructor, it would outlive the store.
        m_window.reset();
        InvoiceArchiving::install({});
        ListsTest::TearDown();
    }

    // A month of a painter's business: every state, type and hint the cards show.
    void fillRealisticMonth()
    {
        const QStringList clients = { QStringLiteral("Bäckerei Hoffmann GmbH"), QStringLiteral("Familie Yılmaz"),
            QStringLiteral("Dr. Katharina Weiß"), QStringLiteral("Autohaus Brenner KG"), QStringLiteral("Hausverwaltung Lindner"),
            QStringLiteral("Kita Sonnenschein e. V."), QStringLiteral("Stefan Müller"), QStringLiteral("Zahnarztpraxis Dr. Özdemir") };
        const Date today = Date::now();
        // Counts back from a single moment, so all the documents keep their exact distances. The
        // steps are 86400 seconds each, not calendar days.
        auto daysAgo = [&](int days) { return Date(today.secondsSinceReference() - days * 86400.0); };
        for (int i = 0; i < 24; ++i) {
            const QString number = QStringLiteral("RE-2026-%1").arg(118 - i, 4, 10, QLatin1Char('0'));
            // Indices 0 to 2 are drafts. From there multiples of 4 are paid (4, 8, 12, 16, 20),
            // the remaining multiples of 7 are overdue (7, 14, 21), and the other 13 are sent.
            // Order matters: a number divisible by both would count as paid.
            const char* status = i < 3 ? "draft" : i % 4 == 0 ? "paid" : i % 7 == 0 ? "overdue" : "sent";
            Invoice* document = invoice(i < 3 ? QString() : number, 180.0 + i * 137.35, QString::fromLatin1(status),
                QStringLiteral("standard"), daysAgo(i * 3));
            // Replaces the helper's "Kunde …" name. There are eight clients, so indices 1, 9 and
            // 17 share one, which the search test relies on.
            document->setClientNameSnapshot(clients.at(i % clients.size()));
            if (i < 3)
                document->setInvoiceNumber(QString());
            // Indices 5 and 9 are both sent invoices, so the special types appear with an ordinary
            // status.
            if (i == 5)
                document->setDocumentTypeRaw(QStringLiteral("deposit"));
            if (i == 9)
                document->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
            if (QLatin1String(status) == QLatin1String("paid")) {
                // Paid two days after the invoice date: index 4 was issued 12 days ago and paid 10
                // days ago.
                payment(document, document->grossTotal(), daysAgo(i * 3 - 2));
                document->setPaidDate(daysAgo(i * 3 - 2));
            }
            // Both are sent invoices above 1000, so 100 leaves them partly paid.
            if (i == 6 || i == 10)
                payment(document, 100, daysAgo(5));
            if (i == 10 || i == 13) {
                // Index 10 gets two reminders, 9 and 8 days ago, and index 13 gets one. Index 10
                // thus carries a part payment and reminders at once.
                for (int level = 1; level <= (i == 10 ? 2 : 1); ++level) {
                    auto* reminder = view().insert<Reminder>();
                    reminder->setLevel(level);
                    reminder->setReminderDate(daysAgo(10 - level));
                    reminder->setInvoice(document);
                }
            }
            m_invoices.append(document);
        }
        // Index 15 is one of the sent invoices. The cancellation helper would name the client
        // after the new number, so the original's client is copied over.
        Invoice* cancelled = m_invoices.at(15);
        cancel(cancelled, QStringLiteral("ST-2026-0004"))->setClientNameSnapshot(cancelled->clientNameSnapshot());
        // Neither the credit note nor the cancellation is added to m_invoices, which keeps its 24
        // entries. The store holds 26 invoices in the end.
        Invoice* credit = invoice(QStringLiteral("GS-2026-0002"), -95.20, QStringLiteral("sent"), QStringLiteral("creditNote"), daysAgo(4));
        credit->setClientNameSnapshot(clients.at(3));
        credit->setOriginalInvoiceID(m_invoices.at(8)->id());

        // One entry for each of the eight quotes, newest first. "sent" occurs three times, the
        // count the chip is checked for.
        const char* quoteStates[] = { "draft", "sent", "accepted", "rejected", "expired", "sent", "accepted", "sent" };
        for (int i = 0; i < 8; ++i) {
            Quote* offer = quote(QStringLiteral("AN-2026-%1").arg(41 - i, 4, 10, QLatin1Char('0')), 950.0 + i * 412.5,
                QString::fromLatin1(quoteStates[i]), daysAgo(i * 6));
            offer->setClientNameSnapshot(clients.at((i + 2) % clients.size()));
            // The quote marked as expired ran out a week ago; the last sent one ran out three days ago
            // and keeps its stored status, tinted as past its validity.
            if (i == 4)
                offer->setValidUntilDate(daysAgo(7));
            if (i == 7)
                offer->setValidUntilDate(daysAgo(3));
            // Index 6 became an invoice and index 2 an order. Both are accepted, so the two
            // outcome badges appear side by side in the list.
            if (i == 6)
                offer->setConvertedToInvoiceID(QUuid::createUuid());
            if (i == 2)
                offer->setOrderConfirmationNumber(QStringLiteral("AB-2026-0007"));
        }
        ASSERT_SAVED(view());
    }

    InvoiceListView* showInvoices(int width = 1000, int height = 760)
    {
        // The profile is handed over as a function, so the list reads the member when it needs it
        // rather than at construction.
        auto* list = new InvoiceListView(view(), CompanyScope::main(), [this] { return m_profile; }, *m_defaults);
        // Fixed to true so that the mail entry in the menus does not depend on the machine running
        // the tests.
        list->setCanMail(true);
        list->setNumberAuthority(m_authority);
        show(list, width, height);
        return list;
    }
    QuoteListView* showQuotes(int width = 1000, int height = 760)
    {
        auto* list = new QuoteListView(view(), CompanyScope::main());
        list->setCanMail(true);
        show(list, width, height);
        return list;
    }
    // Takes ownership of the list and destroys the one shown before. Pointers from an earlier
    // showInvoices or showQuotes call are invalid from then on.
    void show(QWidget* list, int width, int height)
    {
        m_window.reset(list);
        list->resize(width, height);
        list->show();
        QApplication::setActiveWindow(list);
        // The checks read visibility, and the menus and dialogs hang on a shown window, so the
        // test waits here until the list is visible.
        TestSupport::waitUntil([list] { return list->isVisible(); });
        QCoreApplication::processEvents();
    }
    static void savePng(QWidget* widget, const char* name)
    {
        // Pending layout and paint work is done first, so the picture shows the final state.
        QCoreApplication::processEvents();
        const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + QString::fromLatin1(name);
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed but
        // goes on.
        ASSERT_TRUE(widget->grab().save(path)) << qPrintable(path);
    }
    // Gives the object names in menu order, with "|" for a divider, and deletes the menu. The
    // caller must not use the pointer afterwards.
    static QStringList menuEntries(QMenu* menu)
    {
        QStringList names;
        for (QAction* action : menu->actions())
            names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
        delete menu;
        return names;
    }
    static QMessageBox* visibleBox(const QString& objectName)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // Visibility is part of the match, because a box already answered may still exist with
            // the same name. Null means that no such box is open.
            if (box && box->isVisible() && box->objectName() == objectName)
                return box;
        }
        return nullptr;
    }
    // The box must not be null. Buttons are found by object name, so the label's language does not
    // matter. After the click the box may be gone.
    static void click(QMessageBox* box, const char* button)
    {
        auto* target = box->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(target) << button;
        target->click();
        QCoreApplication::processEvents();
    }
    int countOf(const char* type)
    {
        int count = 0;
        // A comparison adds 1 or 0, so the sum is the number of invoices with this stored type.
        for (Invoice* document : invoices())
            count += document->documentTypeRaw() == QString::fromLatin1(type);
        return count;
    }

    std::unique_ptr<UserDefaults> m_defaults;
    // Owns whichever list is shown. TearDown empties it by hand, since members would otherwise be
    // destroyed only after the store is down.
    std::unique_ptr<QWidget> m_window;
    // The fixture keeps its share, so a test can answer claims after handing the authority to the
    // list.
    std::shared_ptr<HeldAuthority> m_authority = std::make_shared<HeldAuthority>();
    CompanyProfile* m_profile = nullptr;
    // Filled by fillRealisticMonth only, and the position equals the index used there.
    QList<Invoice*> m_invoices;
};

TEST_F(ListViewsTest, RendersBothListsOfARealisticMonth)
{
    fillRealisticMonth();
    InvoiceListView* invoicesList = showInvoices();
    // The cancelled case (original and storno) is hidden: 24 + 1 credit note - 1 original.
    EXPECT_EQ(invoicesList->rows().rowCount(), 24);
    EXPECT_TRUE(invoicesList->cancelledSwitch()->isVisible());
    // The number in brackets counts cases, not documents: one original with its cancellation makes
    // 1.
    EXPECT_EQ(invoicesList->cancelledSwitch()->text(), QStringLiteral("Stornierte einblenden (1)"));
    EXPECT_EQ(invoicesList->allChip()->count(), 24);
    EXPECT_TRUE(invoicesList->statusChip(DocumentStatus::draft)->isVisible());
    // While cancelled cases are hidden their chip would lead to an empty list, so it is not
    // offered.
    EXPECT_FALSE(invoicesList->statusChip(DocumentStatus::cancelled)->isVisible());
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(invoicesList, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("invoice-list.png")),
        testing::IsEmpty());
    // Beside the sidebar of the smallest window.
    invoicesList->resize(520, 760);
    // Positions and the compact mode are valid only once the new width has been laid out.
    LayoutCheck::settle(invoicesList);
    EXPECT_TRUE(invoicesList->delegate()->isCompact());
    EXPECT_THAT(LayoutCheck::problems(invoicesList), testing::IsEmpty());
    savePng(invoicesList, "invoice-list-compact.png");
    // The chips that do not fit go on to a further row, the switch at the bar's end with them.
    const auto at = [invoicesList](const QWidget* widget) { return QRect(widget->mapTo(invoicesList, QPoint()), widget->size()); };
    // The chips are compared in the list's coordinates, because positions relative to their
    // parents could not be set against the list's own rectangle.
    const QRect cancelled = at(invoicesList->cancelledSwitch());
    EXPECT_TRUE(invoicesList->rect().contains(cancelled));
    // Starting below the bottom edge of the first chip means that the switch stands in a later
    // row.
    EXPECT_GT(cancelled.top(), at(invoicesList->allChip()).bottom());
    // The rule before the period chip shows only between two chips of one row, never at a row's edge.
    QFrame* divider = nullptr;
    // The divider has no accessor, so it is found as the vertical line among the direct children
    // of the bar. Deeper frames inside the chips are left out.
    for (auto* frame : invoicesList->periodChip()->parentWidget()->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        if (frame->frameShape() == QFrame::VLine)
            divider = frame;
    ASSERT_NE(divider, nullptr);
    const QRect period = at(invoicesList->periodChip());
    const QRect rule = at(divider);
    // Where the row breaks depends on the fonts, so both outcomes are accepted. If the period chip
    // has the same left edge as the first chip, it starts a row and the rule must have no width;
    // otherwise the rule stands left of it, at the same height.
    if (period.left() == at(invoicesList->allChip()).left())
        EXPECT_EQ(rule.width(), 0) << "the period chip starts a row";
    else
        EXPECT_TRUE(rule.width() > 0 && rule.right() < period.left() && rule.center().y() > period.top()
            && rule.center().y() < period.bottom());

    // This destroys the invoice list, so invoicesList is not used from here on.
    QuoteListView* quotesList = showQuotes();
    EXPECT_EQ(quotesList->rows().rowCount(), 8);
    // Indices 1, 5 and 7. The last one has run out but is still counted by its stored status.
    EXPECT_EQ(quotesList->statusChip(QuoteStatus::sent)->count(), 3);
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(quotesList, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("quote-list.png")),
        testing::IsEmpty());
    quotesList->resize(520, 760);
    LayoutCheck::settle(quotesList);
    EXPECT_THAT(LayoutCheck::problems(quotesList), testing::IsEmpty());
    savePng(quotesList, "quote-list-compact.png");
}

// The numbers issued twice are read off the interface thread: the banner follows once they are in,
// and a number issued twice later shows on the next appearance.
TEST_F(ListViewsTest, TheBannerOfNumbersIssuedTwiceFollowsTheReading)
{
    // RE-7 is taken twice and RE-8 once. The banner counts numbers, not documents, so it says 1.
    invoice(QStringLiteral("RE-7"), 119, QStringLiteral("sent"));
    invoice(QStringLiteral("RE-7"), 80, QStringLiteral("paid"));
    invoice(QStringLiteral("RE-8"), 50, QStringLiteral("sent"));
    ASSERT_SAVED(view());
    InvoiceListView* list = showInvoices();
    // The reading finishes at some later time, so the test waits for the banner instead of
    // checking right after the list appears.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->duplicateBanner()->isHidden(); }));
    EXPECT_EQ(list->duplicateBannerText()->text(),
        LocalizedStrings::plural(QStringLiteral("invoiceList.duplicateNumbers %lld"), 1));
    savePng(list, "invoice-list-numbers-issued-twice.png");

    invoice(QStringLiteral("RE-8"), 60, QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Hiding and showing the list makes a new appearance, which starts another reading. The old
    // text stays until that is done, so the wait below looks for the new one.
    list->hide();
    list->show();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return list->duplicateBannerText()->text()
            == LocalizedStrings::plural(QStringLiteral("invoiceList.duplicateNumbers %lld"), 2);
    }));
}

TEST_F(ListViewsTest, ChipsSearchAndPeriodThroughTheWidgets)
{
    fillRealisticMonth();
    InvoiceListView* list = showInvoices();
    // Read before the click: filtering by the chip has to show just as many rows as the chip
    // promised.
    const int sent = list->statusChip(DocumentStatus::sent)->count();
    ASSERT_GT(sent, 0);
    QTest::mouseClick(list->statusChip(DocumentStatus::sent), Qt::LeftButton);
    EXPECT_EQ(list->rows().rowCount(), sent);
    EXPECT_TRUE(list->statusChip(DocumentStatus::sent)->isSelected());
    EXPECT_EQ(list->allChip()->count(), 24) << "the counts ignore the status filter";

    list->searchField()->lineEdit()->insert(QStringLiteral("Yılmaz"));
    EXPECT_EQ(list->controller().filter().searchText, QStringLiteral("Yılmaz"));
    // The chip and the search apply together. Of the three invoices for this client, index 1 is a
    // draft, so indices 9 and 17 are the ones that fit both.
    for (ManagedObject* object : list->rows().rows()) {
        auto* document = ManagedObject::as<Invoice>(object);
        EXPECT_EQ(document->clientNameSnapshot(), QStringLiteral("Familie Yılmaz"));
        EXPECT_EQ(document->statusRaw(), QStringLiteral("sent"));
    }
    EXPECT_FALSE(list->controller().searchIndex().preparedRevision().has_value())
        << "a search reads no tables on the interface thread";
    EXPECT_FALSE(list->cancelledSwitch()->isVisible()) << "no switch while searching";
    list->searchField()->lineEdit()->clear();

    // The storno is found by search although its case is hidden.
    QTest::mouseClick(list->statusChip(DocumentStatus::sent), Qt::LeftButton);
    QTest::keyClicks(list->searchField()->lineEdit(), QStringLiteral("ST-2026"));
    // The original has an "RE-" number, so only the cancellation matches. It is listed alone,
    // without the other half of its case.
    ASSERT_EQ(list->rows().rowCount(), 1);
    list->searchField()->lineEdit()->clear();

    // A period far back leaves nothing: the "no matching invoices" state resets the filters.
    std::unique_ptr<QMenu> periods(list->periodChip()->makeMenu());
    // The chip builds a new menu on each request and the caller owns it. Its entries are reached
    // by object name, without opening it.
    periods->findChild<QAction*>(QStringLiteral("lastYear"))->trigger();
    EXPECT_TRUE(list->periodChip()->isActive());
    // The outcome depends on the day of the run. The invoices reach back 69 days (index 23, three
    // days apart), so early in a year some of them belong to last year and the empty state does
    // not appear.
    const bool any = list->rows().rowCount() > 0;
    if (!any) {
        EXPECT_EQ(list->emptyState()->title()->text(), QStringLiteral("Keine passenden Rechnungen"));
        // The button of the empty state clears the period, and all 24 visible documents are back.
        list->emptyState()->button()->click();
        EXPECT_EQ(list->controller().filter().period, ExpensePeriod::all);
        EXPECT_EQ(list->rows().rowCount(), 24);
    } else {
        // In the first days of a year the recent documents stand in last year: back to every period.
        periods.reset(list->periodChip()->makeMenu());
        periods->findChild<QAction*>(QStringLiteral("all"))->trigger();
        EXPECT_EQ(list->rows().rowCount(), 24);
    }

    // Showing the cancelled cases lists both documents and is stored.
    list->cancelledSwitch()->click();
    // The 24 from before plus the original and its cancellation.
    EXPECT_EQ(list->rows().rowCount(), 26);
    EXPECT_TRUE(m_defaults->boolValue(QStringLiteral("invoiceList.showCancelled")));
    QTest::mouseClick(list->statusChip(DocumentStatus::cancelled), Qt::LeftButton);
    // Both halves of the case answer to the cancelled chip, although the cancellation itself is
    // stored as sent.
    EXPECT_EQ(list->rows().rowCount(), 2);
    // The chip disappears along with the cases, so a filter left on it could no longer be taken
    // off by the user. Hiding them therefore clears the filter too.
    list->cancelledSwitch()->click();
    EXPECT_FALSE(list->controller().filter().status.has_value()) << "hiding the cases clears the cancelled chip";
}

TEST_F(ListViewsTest, EmptyCompanyOffersTheFirstInvoice)
{
    // Empty until the flow is called, so the check below also proves that the button reached it.
    std::optional<DocumentType> started;
    InvoiceListView* list = showInvoices();
    InvoiceListNavigation navigation;
    // The function refers to locals of the test, while the list lives until TearDown, so it may be
    // called only within this test. Returning null means there is no page to show.
    navigation.captureFlow = [&](std::optional<DocumentType> type, Client*, Invoice*) {
        started = type;
        return nullptr;
    };
    list->setNavigation(navigation);
    EXPECT_EQ(list->emptyState()->title()->text(), QStringLiteral("Keine Rechnungen"));
    list->emptyState()->button()->click();
    EXPECT_EQ(started, DocumentType::standard);
    savePng(list, "invoice-list-empty.png");
}

TEST_F(ListViewsTest, RowMenusOfferWhatTheInvoiceAllows)
{
    Invoice* draft = invoice(QString(), 50, QStringLiteral("draft"));
    Invoice* sent = invoice(QStringLiteral("RE-2"), 119, QStringLiteral("sent"));
    Invoice* paid = invoice(QStringLiteral("RE-3"), 80, QStringLiteral("paid"));
    payment(paid, 80);
    Invoice* credit = invoice(QStringLiteral("GS-1"), -20, QStringLiteral("sent"), QStringLiteral("creditNote"));
    Invoice* credited = invoice(QStringLiteral("RE-4"), 200, QStringLiteral("sent"));
    // The link goes from the credit note to the invoice. The menu of the credited invoice has to
    // find it from the other side.
    credit->setOriginalInvoiceID(credited->id());
    ASSERT_SAVED(view());
    InvoiceListView* list = showInvoices();
    auto entries = [&](Invoice* document) { return menuEntries(list->contextMenu(list->rows().rowOf(document))); };
    // The names carry the number of the menu action. Together with action.4, the conversion of a
    // quote, these are the ones the tests use.
    const QString mail = QStringLiteral("action.0"), pdf = QStringLiteral("action.1"), print = QStringLiteral("action.2"),
                  reminder = QStringLiteral("action.3");
    // A draft can be deleted but not cancelled. A sent invoice is the opposite: it leaves only
    // through a cancellation.
    EXPECT_EQ(entries(draft), QStringList({ mail, pdf, print, QStringLiteral("|"), QStringLiteral("duplicate"), QStringLiteral("delete") }));
    EXPECT_EQ(entries(sent), QStringList({ QStringLiteral("markPaid"), QStringLiteral("|"), mail, pdf, print, reminder,
                                 QStringLiteral("|"), QStringLiteral("duplicate"), QStringLiteral("cancel") }));
    EXPECT_EQ(entries(paid).first(), QStringLiteral("markUnpaid"));
    EXPECT_FALSE(entries(credited).contains(QStringLiteral("cancel"))) << "a credit note was issued for it";
    EXPECT_EQ(entries(credit), QStringList({ mail, pdf, print })) << "no duplicate, cancel, delete and no divider";
    // The setting is read when a menu is built, so the next menu already lacks the entry.
    list->setCanMail(false);
    EXPECT_FALSE(entries(sent).contains(mail));
}

TEST_F(ListViewsTest, MarkPaidBooksTheOpenAmountAndMarkUnpaidAsksFirst)
{
    Invoice* sent = invoice(QStringLiteral("RE-1"), 119, QStringLiteral("sent"));
    // With 19 of 119 paid, marking as paid has to book the remaining 100 as a second payment.
    // Booking the whole amount again would give a sum of 138.
    payment(sent, 19);
    ASSERT_SAVED(view());
    InvoiceListView* list = showInvoices();
    list->contextMenu(list->rows().rowOf(sent))->findChild<QAction*>(QStringLiteral("markPaid"))->trigger();
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("paid"));
    ASSERT_EQ(sent->paymentRows().size(), 2);
    double booked = 0;
    for (InvoicePayment* row : sent->paymentRows())
        booked += row->amount();
    EXPECT_DOUBLE_EQ(booked, 119);
    // A counter of successful actions. The tests read it because the feedback itself leaves
    // nothing to inspect.
    EXPECT_EQ(list->successFeedback(), 1);

    list->contextMenu(list->rows().rowOf(sent))->findChild<QAction*>(QStringLiteral("markUnpaid"))->trigger();
    // Triggering the entry returns while the question is still open, so the test can find the box
    // and answer it.
    QMessageBox* question = visibleBox(QStringLiteral("markUnpaidAlert"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->informativeText().contains(QStringLiteral("2 erfassten Zahlungen")));
    click(question, "abort");
    EXPECT_EQ(sent->paymentRows().size(), 2) << "nothing removed without the confirmation";
    // Asks the same question without going through the menu; this time it is confirmed.
    list->requestMarkUnpaid(*sent);
    click(visibleBox(QStringLiteral("markUnpaidAlert")), "confirm");
    // Both payments go, the earlier 19 included, not just the amount booked by marking as paid.
    EXPECT_TRUE(sent->paymentRows().isEmpty());
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("sent"));
    // Counts in the store alone, which shows that the removal was saved and not merely pending in
    // the context.
    EXPECT_EQ(view().count(InvoicePayment::fetchRequest().storeOnly()).value(), 0);
}

TEST_F(ListViewsTest, FailedMarkPaidRollsBackWithTheAlert)
{
    Invoice* sent = invoice(QStringLiteral("RE-1"), 119, QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Called after the invoice is saved, because from here on nothing more gets into the store.
    refuseSaves();
    InvoiceListView* list = showInvoices();
    list->markPaid(*sent);
    // After the refused save the object in memory is back to its stored state, with neither the
    // new status nor the booked payment.
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("sent"));
    EXPECT_TRUE(sent->paymentRows().isEmpty());
    const QStringList alerts = takeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    // The fixture joins title and message with "|", so this checks the whole title.
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|")));
    // Success is reported only once the save has gone through.
    EXPECT_EQ(list->successFeedback(), 0);
}

TEST_F(ListViewsTest, DoubleConfirmedCancellationIssuesExactlyOne)
{
    Invoice* sent = invoice(QStringLiteral("RE-1"), 119, QStringLiteral("sent"));
    // A part payment makes the prompt use its wording for partly paid invoices.
    payment(sent, 30);
    ASSERT_SAVED(view());
    InvoiceListView* list = showInvoices();
    list->contextMenu(list->rows().rowOf(sent))->findChild<QAction*>(QStringLiteral("cancel"))->trigger();
    QMessageBox* prompt = visibleBox(QStringLiteral("cancellationAlert"));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text(), QStringLiteral("Teilweise bezahlte Rechnung stornieren?"));
    // Cancelled cases are hidden in this list, so the prompt adds the note about the list. The 30
    // is the amount already paid.
    EXPECT_EQ(prompt->informativeText(),
        LocalizedStrings::format(QStringLiteral("cancellation.prompt.messagePartial %@"), { CurrencyStore::format(30) })
            + QLatin1Char(' ') + LocalizedStrings::text(QStringLiteral("invoiceList.cancel.listNote")));
    // Confirming starts the number claim, which the authority holds. The cancellation is under way
    // but not yet stored.
    click(prompt, "confirm");
    // The number claim is still out; a second confirmation of the same invoice finds it being issued.
    list->requestCancellation(*sent);
    click(visibleBox(QStringLiteral("cancellationAlert")), "confirm");
    // Every held claim is answered. Had the second confirmation claimed a number as well, it would
    // now yield a second cancellation and the count below would be 2.
    m_authority->answerAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(countOf("cancellation"), 1);
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("cancelled"));
    EXPECT_EQ(list->successFeedback(), 1);
    // rowOf gives a negative value for a document that is not listed.
    EXPECT_TRUE(list->rows().rowOf(sent) < 0) << "the cancelled case left the list";
}

TEST_F(ListViewsTest, UncertainNumberOffersRetryAndForce)
{
    Invoice* sent = invoice(QStringLiteral("RE-1"), 119, QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Set before the cancellation is issued, so the claim fails at once and the dialog is already
    // open when the call returns.
    m_authority->refuses = true;
    InvoiceListView* list = showInvoices();
    list->issueCancellation(*sent, false);
    QMessageBox* dialog = visibleBox(QStringLiteral("uncertaintyDialog"));
    ASSERT_TRUE(dialog);
    // The number in doubt is that of the cancellation being issued.
    EXPECT_EQ(dialog->text(), QStringLiteral("Nummer der Stornorechnung kann nicht eindeutig bestätigt werden"));
    // A claim that could not be made speaks of the counter store, not of a cloud service.
    EXPECT_TRUE(dialog->informativeText().contains(QStringLiteral("Nummernspeicher")));
    EXPECT_FALSE(dialog->informativeText().contains(QStringLiteral("iCloud")));
    // While the question is open nothing has been written. The failed claim has left no
    // half-issued document.
    EXPECT_EQ(countOf("cancellation"), 0);
    EXPECT_EQ(list->cancellationWarnings(), 1);
    // The authority still refuses, so the cancellation is issued without a confirmed number and
    // marked as needing confirmation, which the loop below checks.
    click(dialog, "force");
    TestSupport::waitUntil([&] { return countOf("cancellation") == 1; });
    // Fatal, because without exactly one cancellation the loop would have nothing to check.
    ASSERT_EQ(countOf("cancellation"), 1);
    for (Invoice* document : invoices()) {
        if (document->documentTypeRaw() == QLatin1String("cancellation")) {
            EXPECT_TRUE(document->numberNeedsConfirmation());
        }
    }
}

TEST_F(ListViewsTest, MissingProfileShowsTheError)
{
    Invoice* sent = invoice(QStringLiteral("RE-1"), 119, QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Built by hand because showInvoices always supplies a profile. No number authority is set
    // either: the missing profile has to stop the process before a number is claimed.
    auto* list = new InvoiceListView(view(), CompanyScope::main(), [] { return nullptr; }, *m_defaults);
    // Hands the list to the fixture, which destroys it in TearDown like any other.
    show(list, 800, 600);
    list->issueCancellation(*sent, false);
    QMessageBox* error = visibleBox(QStringLiteral("errorAlert"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->informativeText(), QStringLiteral("Unternehmensprofil fehlt – bitte in den Einstellungen einrichten."));
    EXPECT_EQ(countOf("cancellation"), 0);
}

TEST_F(ListViewsTest, RoutesOpenTheirDocumentOrThePlaceholder)
{
    Invoice* sent = invoice(QStringLiteral("RE-1"), 119, QStringLiteral("sent"));
    Client* own = client(QStringLiteral("Adler"));
    Client* foreign = client(QStringLiteral("Fremd"));
    // A random company ID puts this client outside the main company whose list is shown. The other
    // client keeps what the helper gave it.
    foreign->setCompanyID(QUuid::createUuid());
    ASSERT_SAVED(view());
    InvoiceListView* list = showInvoices();
    std::optional<DocumentMenuAction> openedWith;
    Invoice* opened = nullptr;
    QList<std::pair<std::optional<DocumentType>, Client*>> flows;
    InvoiceListNavigation navigation;
    // Returns a fresh widget without a parent, which the list shows as its page, and notes the
    // document and action it was asked for.
    navigation.invoiceDetail = [&](Invoice& document, std::optional<DocumentMenuAction> action) -> QWidget* {
        opened = &document;
        openedWith = action;
        return new QWidget;
    };
    // Records each start and returns null, so no page is pushed and the calls below can follow one
    // another on the list itself.
    navigation.captureFlow = [&](std::optional<DocumentType> type, Client* client, Invoice*) -> QWidget* {
        flows.append({ type, client });
        return nullptr;
    };
    list->setNavigation(navigation);

    list->contextMenu(list->rows().rowOf(sent))->findChild<QAction*>(QStringLiteral("action.3"))->trigger();
    EXPECT_EQ(opened, sent);
    EXPECT_EQ(openedWith, DocumentMenuAction::reminder);
    // No invoice has this ID, so the list shows a placeholder page instead of calling the detail
    // function.
    list->openInvoice(QUuid::createUuid());
    ASSERT_TRUE(list->pushedPage());
    EXPECT_EQ(list->pushedPage()->objectName(), QStringLiteral("invoiceNotFound"));
    // Back to the list before the next route, so the placeholder is not left on top.
    list->popToList();

    // A client of this company, one of another company, and an ID nobody has. Each call starts a
    // flow; only the first carries a client.
    list->startNewInvoice(own->id());
    list->startNewInvoice(foreign->id());
    list->startNewInvoice(QUuid::createUuid());
    QMenu* menu = list->newDocumentButton()->menu();
    menu->findChild<QAction*>(QStringLiteral("finalInvoice"))->trigger();
    // Three starts by ID and one from the menu. Fatal, because the entries are read by position
    // below.
    ASSERT_EQ(flows.size(), 4);
    EXPECT_EQ(flows[0].second, own);
    EXPECT_EQ(flows[1], std::make_pair(std::optional<DocumentType>(DocumentType::standard), static_cast<Client*>(nullptr)))
        << "another company's client is not taken over";
    EXPECT_EQ(flows[2].first, DocumentType::standard);
    EXPECT_EQ(flows[3].first, DocumentType::finalInvoice);
}

TEST_F(ListViewsTest, QuoteMenuAnswersConvertsAndSaves)
{
    Quote* sent = quote(QStringLiteral("AN-1"), 500, QStringLiteral("sent"));
    Quote* converted = quote(QStringLiteral("AN-2"), 500, QStringLiteral("accepted"));
    converted->setConvertedToInvoiceID(QUuid::createUuid());
    Quote* withDeposit = quote(QStringLiteral("AN-3"), 500, QStringLiteral("sent"));
    // A draft without a number, tied to the quote only by the source ID set next.
    Invoice* deposit = invoice(QString(), 100, QStringLiteral("draft"), QStringLiteral("deposit"));
    deposit->setSourceQuoteID(withDeposit->id());
    ASSERT_SAVED(view());
    QuoteListView* list = showQuotes();
    auto entries = [&](Quote* document) { return menuEntries(list->contextMenu(list->rows().rowOf(document))); };
    // The order counts as well: answers to the quote and its conversion, then the output actions,
    // then duplicate and delete.
    EXPECT_EQ(entries(sent),
        QStringList({ QStringLiteral("status.accepted"), QStringLiteral("status.rejected"), QStringLiteral("action.4"),
            QStringLiteral("|"), QStringLiteral("action.0"), QStringLiteral("action.1"), QStringLiteral("action.2"),
            QStringLiteral("|"), QStringLiteral("duplicate"), QStringLiteral("delete") }));
    // Once an invoice exists, the quote can be neither converted again nor rejected.
    EXPECT_FALSE(entries(converted).contains(QStringLiteral("action.4")));
    EXPECT_FALSE(entries(converted).contains(QStringLiteral("status.rejected")));
    EXPECT_FALSE(entries(withDeposit).contains(QStringLiteral("action.4"))) << "a draft deposit blocks the conversion";

    list->contextMenu(list->rows().rowOf(sent))->findChild<QAction*>(QStringLiteral("status.accepted"))->trigger();
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("accepted"));
    // The quote just accepted and the one already converted.
    EXPECT_EQ(list->statusChip(QuoteStatus::accepted)->count(), 2);
    const QStringList accepted = entries(sent);
    // An accepted quote can still be turned down or set back to sent, so the answer is not final
    // until it is converted.
    EXPECT_TRUE(accepted.contains(QStringLiteral("status.rejected")));
    EXPECT_TRUE(accepted.contains(QStringLiteral("status.sent")));

    // This adds an invoice, not a quote, so the rows of the quote list stay the same.
    refuseSaves();
    list->contextMenu(list->rows().rowOf(sent))->findChild<QAction*>(QStringLiteral("status.rejected"))->trigger();
    // The refused save takes the status back to the last stored one, accepted, and not to the
    // original sent.
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("accepted")) << "rolled back";
    EXPECT_EQ(takeAlerts().size(), 1);
}

} // namespace

// An invoice marked paid by an older version, beside a part payment that does not cover the mark:
// the compact card names the mark in its badge rows, whole, however narrow the window.
TEST_F(ListViewsTest, TheCompactCardShowsTheNoteOnAnOlderPaidMarkWhole)
{
    Invoice* marked = invoice(QStringLiteral("RE-2024-0031"), 1190, QStringLiteral("paid"));
    marked->setPaidDate(localDay(2024, 3, 20));
    // The mark covers 1190 while the payments come to only 500. This gap brings up the note, which
    // names the amount and date of the mark, not those of the payment.
    marked->setPaidAmountValue(1190);
    payment(marked, 500, localDay(2024, 3, 12));
    ASSERT_SAVED(view());
    const QString note = QStringLiteral("Auf einem Gerät mit älterer App-Version als bezahlt markiert: ")
        + CurrencyStore::format(1190) + QStringLiteral(", 20.03.2024");
    // Each width gets a new list, which destroys the previous one.
    for (const int width : { 520, 380 }) {
        SCOPED_TRACE(width);
        InvoiceListView* list = showInvoices();
        list->resize(width, 500);
        LayoutCheck::settle(list);
        ASSERT_TRUE(list->delegate()->isCompact());
        // A wrapped text is drawn in several pieces, so the pieces are joined and the note is
        // looked up word by word. The check asks whether words are missing, not where the lines
        // break.
        const QString drawn = LayoutCheck::drawnTexts(list).join(QLatin1Char(' ')).simplified();
        for (const QString& word : note.simplified().split(QLatin1Char(' ')))
            EXPECT_TRUE(drawn.contains(word)) << word.toStdString() << " in " << drawn.toStdString();
        savePng(list, width == 520 ? "invoice-list-compact-legacy.png" : "invoice-list-narrow-legacy.png");
    }
}

// With the note, a part payment and two reminders the compact card's badges take more than the two
// rows every card keeps: the card grows for them, and "2× gemahnt" never paints over the client.
TEST_F(ListViewsTest, TheCompactCardGrowsForItsBadgesAndNote)
{
    // Marked as paid without an amount on the mark, a payment or a reminder. Its card gives the
    // height to compare with.
    Invoice* plain = invoice(QStringLiteral("RE-2024-0030"), 100, QStringLiteral("paid"));
    plain->setPaidDate(localDay(2024, 3, 20));
    Invoice* marked = invoice(QStringLiteral("RE-2024-0031"), 1190, QStringLiteral("paid"));
    marked->setPaidDate(localDay(2024, 3, 20));
    marked->setPaidAmountValue(1190);
    payment(marked, 500, localDay(2024, 3, 12));
    // Two reminders add a further badge beside the partial payment and the note.
    for (int level : { 1, 2 }) {
        auto* reminder = view().insert<Reminder>();
        reminder->setLevel(level);
        reminder->setInvoice(marked);
    }
    ASSERT_SAVED(view());
    InvoiceListView* list = showInvoices();
    list->resize(380, 600);
    LayoutCheck::settle(list);
    ASSERT_TRUE(list->delegate()->isCompact());
    QStyleOptionViewItem option;
    // Copies the view's rectangle, font metrics and palette, so the delegate measures for the
    // width the list really has. The widget is not part of that copy and is set separately.
    option.initFrom(list->list());
    option.widget = list->list();
    // The rows may stand in any order, so each index is looked up through its document.
    const int plainHeight = list->delegate()->sizeHint(option, list->rows().index(list->rows().rowOf(plain), 0)).height();
    const int markedHeight = list->delegate()->sizeHint(option, list->rows().index(list->rows().rowOf(marked), 0)).height();
    EXPECT_GT(markedHeight, plainHeight) << "the card with its note and reminders keeps the plain card's height";
    const QString drawn = LayoutCheck::drawnTexts(list).join(QLatin1Char(' '));
    // The badge must appear as one unbroken piece, not only word by word.
    EXPECT_TRUE(drawn.contains(QStringLiteral("2× gemahnt"))) << drawn.toStdString();
    savePng(list, "invoice-list-compact-badges.png");
}

// The regular card shows the note on an older paid mark whole below its details, wrapped at the
// row's width: its row is higher than that of an invoice without one, at every regular width.
TEST_F(ListViewsTest, TheRegularCardShowsTheNoteOnAnOlderPaidMarkWrappedWhole)
{
    Invoice* marked = invoice(QStringLiteral("RE-2024-0031"), 1190, QStringLiteral("paid"));
    marked->setClientNameSnapshot(QStringLiteral("Zahnarztpraxis Dr. Özdemir und Partner"));
    marked->setPaidDate(localDay(2024, 3, 20));
    marked->setPaidAmountValue(1190);
    payment(marked, 500, localDay(2024, 3, 12));
    // A plain sent invoice for the same list, one day older. The difference between the two row
    // heights is what the note adds.
    Invoice* open = invoice(QStringLiteral("RE-2024-0030"), 300, QStringLiteral("sent"), QStringLiteral("standard"),
        localDay(2024, 3, 9));
    ASSERT_SAVED(view());
    const QString note = QStringLiteral("Auf einem Gerät mit älterer App-Version als bezahlt markiert: ")
        + CurrencyStore::format(1190) + QStringLiteral(", 20.03.2024");
    // A window width, a text size factor and the number of lines the note is expected to take
    // there.
    struct Case
    {
        int width;
        double textSize;
        int noteLines;
    };
    // The last case is the tightest for a regular card: just 40 above the compact limit and with
    // text at 1.3, where the note needs a second line.
    for (const Case& c : { Case { 1100, 1.0, 1 }, Case { 760, 1.0, 1 }, Case { DocumentListFrame::compactWidth + 40, 1.3, 2 } }) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.textSize));
        // Set before the list is built and before the caption font is measured, so both use the
        // same size.
        AppFontScale::shared().setFactor(c.textSize);
        InvoiceListView* list = showInvoices(c.width, 500);
        LayoutCheck::settle(list);
        // In compact mode the note stands in the badge rows, and the height comparison would
        // measure something else.
        ASSERT_FALSE(list->delegate()->isCompact());
        savePng(list, c.width == 760 ? "invoice-list-regular-legacy.png"
                : c.width == 1100   ? "invoice-list-wide-legacy.png"
                                    : "invoice-list-narrowest-largest-legacy.png");
        const QString drawn = LayoutCheck::drawnTexts(list).join(QLatin1Char(' ')).simplified();
        for (const QString& word : note.simplified().split(QLatin1Char(' ')))
            EXPECT_TRUE(drawn.contains(word)) << word.toStdString() << " in " << drawn.toStdString();
        QListView* rows = list->list();
        const auto rowHeight = [&](Invoice* document) {
            // The height as laid out in the view, so this covers the space a row really gets and
            // not only the delegate's wish.
            return rows->visualRect(rows->model()->index(list->rows().rowOf(document), 0)).height();
        };
        // The note's lines below the details, a small gap above them.
        const int caption = QFontMetrics(ScaledFont::font({ TextStyle::Caption })).height();
        // Whole-number division drops the small gap above the note. With a caption height of 15
        // and a gap of 4, for instance, one line gives 19 / 15 = 1 and two lines give 34 / 15 = 2.
        // This holds as long as the gap stays below one line.
        EXPECT_EQ((rowHeight(marked) - rowHeight(open)) / caption, c.noteLines);
        EXPECT_THAT(LayoutCheck::problems(list), testing::IsEmpty());
    }
    // The factor is shared by the whole process, so it goes back to normal for the tests that
    // follow.
    AppFontScale::shared().setFactor(1.0);
}
