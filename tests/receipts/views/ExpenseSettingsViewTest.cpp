// The settings page of expenses and receipts offscreen: the figures measured off the interface thread
// behind a busy indicator, the recognition switch, the number server's storage-full hint and banner,
// the retention rules by country and the company line. Pictures land in the build folder.
#include "receipts/views/ExpenseSettingsView.h"
#include "receipts/views/CounterStoreFullBanner.h"

#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyContextLine.h"
#include "format/ByteCountText.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "receipts/CounterStoreMonitor.h"
#include "receipts/ReceiptRecognition.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/views/CardContainer.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"

#include <QTest>

namespace {

// The narrow size is small enough to make the cards compact, the standard size is not; the first
// page test relies on both.
const QSize settingsMinimumSize(420, 640);
const QSize settingsStandardSize(900, 820);
const QSize settingsTallSize(1100, 1600);

// The layout is settled after the resize and before the grab, so the picture and the check for
// problems see the final geometry. A picture that cannot be written fails the test too, so the
// build folder must exist.
void renderSettings(QWidget* widget, const QSize& size, const QString& name)
{
    widget->resize(size);
    LayoutCheck::settle(widget);
    EXPECT_TRUE(widget->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/") + name)) << qPrintable(name);
    EXPECT_THAT(LayoutCheck::problems(widget), testing::IsEmpty()) << qPrintable(name);
}

// Gives each test a German company in a store of its own, the active company and the monitor. The
// page is not built here, because some tests change the data first and call page() afterwards.
class ExpenseSettingsViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Several tests compare whole German sentences, so the language is fixed before any page
        // is built.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Malerei Weiß GmbH"));
        m_company->setCountry(QStringLiteral("DE"));
        ASSERT_SAVED(view());
        m_active = std::make_unique<ActiveCompany>(defaults());
        // The active company is refreshed after the profile has been saved. A test that adds or
        // changes companies later has to refresh again itself.
        m_active->refresh(view());
        m_monitor = std::make_unique<CounterStoreMonitor>(defaults());
    }

    // The page receives the context, the active company and the monitor from the fixture and does
    // not own them. It must therefore be gone before the fixture is, which holds as the tests keep
    // it in a local variable.
    std::unique_ptr<ExpenseSettingsView> page()
    {
        auto screen = std::make_unique<ExpenseSettingsView>(
            ExpenseSettingsView::Services { view(), *m_active, defaults(), m_monitor.get() });
        screen->resize(settingsStandardSize);
        return screen;
    }

    // Shows the page and waits for its figures.
    void showMeasured(ExpenseSettingsView& screen)
    {
        // Showing the page is what starts the measurement. The usage stays empty until the result
        // arrives, so waiting for a value is enough the first time, but not for a second
        // measurement.
        screen.show();
        EXPECT_TRUE(TestSupport::waitUntil([&screen] { return screen.usage().has_value(); }));
    }

    // Stores a file of exactly the given size, so the expected totals can be added up from the
    // calls. The caller has to save.
    void original(Expense* expense, qint64 size)
    {
        auto* document = view().insert<ExpenseDocument>();
        const QByteArray bytes(size, 'x');
        document->setFileData(bytes);
        document->setByteSize(size);
        // The running number goes into the hash but not into the file data. Every original thus
        // has its own hash, even if two have the same size and so the same bytes.
        document->setSha256(ExpenseDocument::sha256Hex(bytes + QByteArray::number(++m_files)));
        document->setExpense(expense);
    }

    QString text(const ExpenseSettingsView& screen, const char* name)
    {
        const auto* label = screen.findChild<StyledLabel*>(QString::fromLatin1(name));
        // A label that is not found gives a text of its own, so the comparison fails with a
        // readable message instead of a null access.
        return label ? label->text() : QStringLiteral("(fehlt)");
    }

    CompanyProfile* m_company = nullptr;
    std::unique_ptr<ActiveCompany> m_active;
    std::unique_ptr<CounterStoreMonitor> m_monitor;
    int m_files = 0;
};

TEST(ExpenseSettingsRetention, RulesOfTheSixCountriesAndTheGermanFallback)
{
    struct Case
    {
        const char* country;
        CompanyCountry expected;
        qint64 years;
        const char* reference;
        const char* procedure;
    };
    // The lower-case "at" shows that case is ignored. An unsupported country and none at all both
    // get the German rule, and only that rule has its own procedure text; the other five share the
    // general one.
    const Case cases[] = {
        { "DE", CompanyCountry::germany, 8, "§ 147 AO, § 14b UStG", "expense.settings.procedure.de" },
        { "at", CompanyCountry::austria, 7, "§ 132 BAO", "expense.settings.procedure" },
        { "CH", CompanyCountry::switzerland, 10, "Art. 958f OR", "expense.settings.procedure" },
        { "FR", CompanyCountry::france, 10, "Code de commerce L123-22", "expense.settings.procedure" },
        { "LU", CompanyCountry::luxembourg, 10, "Art. 65 LTVA, Art. 16 Code de commerce", "expense.settings.procedure" },
        { "NL", CompanyCountry::netherlands, 7, "Art. 52 AWR, Art. 2:10 BW", "expense.settings.procedure" },
        { "IT", CompanyCountry::germany, 8, "§ 147 AO, § 14b UStG", "expense.settings.procedure.de" },
        { nullptr, CompanyCountry::germany, 8, "§ 147 AO, § 14b UStG", "expense.settings.procedure.de" },
    };
    for (const Case& c : cases) {
        // A null pointer becomes an absent country rather than an empty string, so the last row
        // tests the case without any value.
        const auto rule = ExpenseSettingsView::retentionRule(
            c.country ? std::optional<QString>(QString::fromLatin1(c.country)) : std::nullopt);
        EXPECT_EQ(rule.country, c.expected) << (c.country ? c.country : "none");
        EXPECT_EQ(rule.years, c.years) << (c.country ? c.country : "none");
        EXPECT_EQ(rule.legalReference, QString::fromUtf8(c.reference));
        EXPECT_EQ(rule.procedureKey, QString::fromLatin1(c.procedure));
        EXPECT_NE(LocalizedStrings::text(rule.procedureKey), rule.procedureKey) << "the text is in the string table";
    }
}

TEST_F(ExpenseSettingsViewTest, WithoutOriginalsZeroAndNoTrashRow)
{
    auto screen = page();
    // Before the page is shown nothing is measured, and the figures are hidden rather than shown
    // as zeros.
    EXPECT_FALSE(screen->usage().has_value());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("figures"))->isHidden());
    showMeasured(*screen);
    EXPECT_EQ(*screen->usage(), ExpenseStorageUsage());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("measuring"))->isHidden());
    EXPECT_EQ(text(*screen, "documentCount"), QStringLiteral("0"));
    EXPECT_EQ(text(*screen, "totalBytes"), ByteCountText::fileStyle(0));
    // isVisibleTo asks whether the label would show if the page did, taking the widgets between
    // them into account. It therefore gives an answer even for a page that is not on screen.
    EXPECT_FALSE(screen->findChild<StyledLabel*>(QStringLiteral("trashedBytes"))->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->findChild<CompanyContextLine*>()->isVisibleTo(screen.get())) << "one company only";
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("storageFullSince"))->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->findChild<CounterStoreFullBanner*>()->isVisibleTo(screen.get()));
    // The citation breaks only after its comma.
    EXPECT_EQ(text(*screen, "retentionText"),
        QStringLiteral("Aufbewahrungsfrist (Deutschland): 8 Jahre nach §\u00A0147\u00A0AO, §\u00A014b\u00A0UStG."));
    // The rendering also resizes the page, so the compact check after it belongs to the size just
    // used: compact at 420 pixels, no longer so at 900. The pictures and checks cannot be
    // reordered freely.
    renderSettings(screen.get(), settingsMinimumSize, QStringLiteral("expense-settings-empty-minimum.png"));
    EXPECT_TRUE(screen->findChild<CardContainer*>(QStringLiteral("originals"))->isCompact()) << "a narrow page is compact";
    renderSettings(screen.get(), settingsStandardSize, QStringLiteral("expense-settings-empty.png"));
    EXPECT_FALSE(screen->findChild<CardContainer*>(QStringLiteral("originals"))->isCompact());
    renderSettings(screen.get(), settingsTallSize, QStringLiteral("expense-settings-empty-tall.png"));
}

TEST_F(ExpenseSettingsViewTest, FiguresOfStoredOriginalsAndTheTrash)
{
    Expense* live = Expense::create(QStringLiteral("pdf"), m_company, view());
    original(live, 1'500'000);
    original(live, 250'000);
    Expense* trashed = Expense::create(QStringLiteral("pdf"), m_company, view());
    trashed->setTrashedAt(Date::now());
    original(trashed, 300'000);
    // Trashed and locked at once: this original counts towards the total but not towards the
    // figure for the trash.
    Expense* locked = Expense::create(QStringLiteral("pdf"), m_company, view());
    locked->setTrashedAt(Date::now());
    locked->setLockedAt(Date::now());
    original(locked, 40'000);
    ASSERT_SAVED(view());

    auto screen = page();
    showMeasured(*screen);
    // Four files with 1,500,000 + 250,000 + 300,000 + 40,000 = 2,090,000 bytes. The trash shows
    // 300,000 and leaves out the 40,000 of the locked expense.
    EXPECT_EQ(*screen->usage(), (ExpenseStorageUsage { 4, 2'090'000, 300'000 }));
    EXPECT_EQ(text(*screen, "documentCount"), QStringLiteral("4"));
    EXPECT_EQ(text(*screen, "totalBytes"), ByteCountText::fileStyle(2'090'000));
    EXPECT_EQ(text(*screen, "trashedBytes"), ByteCountText::fileStyle(300'000));
    EXPECT_TRUE(screen->findChild<StyledLabel*>(QStringLiteral("trashedBytes"))->isVisibleTo(screen.get()));

    // Shown again: measured again, the earlier figures stay meanwhile.
    original(live, 10'000);
    ASSERT_SAVED(view());
    // Saving alone is not expected to refresh the figures; hiding and showing the page starts the
    // next measurement.
    screen->hide();
    screen->show();
    // Read directly after show, before any waiting, so the old count of 4 must still stand. The
    // fifth file appears only once the new result has been delivered.
    EXPECT_EQ(screen->usage()->documentCount, 4);
    EXPECT_TRUE(TestSupport::waitUntil([&screen] { return screen->usage()->documentCount == 5; }));
    renderSettings(screen.get(), settingsMinimumSize, QStringLiteral("expense-settings-originals-minimum.png"));
    renderSettings(screen.get(), settingsStandardSize, QStringLiteral("expense-settings-originals.png"));
    renderSettings(screen.get(), settingsTallSize, QStringLiteral("expense-settings-originals-tall.png"));
}

TEST_F(ExpenseSettingsViewTest, TheSwitchTakesEffectWithTheNextFile)
{
    auto screen = page();
    auto* toggle = screen->findChild<ModernToggle*>(QStringLiteral("recognizeReceipts"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn()) << "a fresh installation reads receipts";
    toggle->setOn(false);
    // The stored value is checked as well as the function that reads it, so the switch has to
    // write a real false under the key and not merely remove it.
    EXPECT_EQ(defaults().value(QLatin1String(ReceiptRecognition::recognizeReceiptsKey)), QVariant(false));
    EXPECT_FALSE(ReceiptRecognition::recognizesReceipts(defaults()));
    // Written past the switch, directly into the settings, to see that the page also listens in
    // the other direction.
    defaults().setValue(QLatin1String(ReceiptRecognition::recognizeReceiptsKey), true);
    EXPECT_TRUE(toggle->isOn()) << "the page follows the setting";
}

TEST_F(ExpenseSettingsViewTest, StorageFullBannerAndDateFollowTheMonitor)
{
    auto screen = page();
    showMeasured(*screen);
    auto* banner = screen->findChild<CounterStoreFullBanner*>();
    ASSERT_TRUE(banner);
    // Taken while the banner is still hidden: it must have its content and a height before it is
    // needed.
    const int heightBefore = banner->sizeHint().height();
    EXPECT_FALSE(banner->isVisibleTo(screen.get()));
    const Date since = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The monitor changes after the page is up, so the banner has to react to the monitor itself
    // and not to a state read when the page was built.
    m_monitor->markStorageFull(since);
    EXPECT_TRUE(banner->isVisibleTo(screen.get())) << "shown without rebuilding the page";
    EXPECT_GT(heightBefore, 0);
    // The named widget is a container; the text with the date sits in a label inside it.
    const QString hint = screen->findChild<QWidget*>(QStringLiteral("storageFullSince"))->findChild<QLabel*>()->text();
    EXPECT_TRUE(hint.contains(QStringLiteral("02.03.2026"))) << qPrintable(hint);
    EXPECT_FALSE(hint.contains(QStringLiteral("iCloud")));
    renderSettings(screen.get(), settingsStandardSize, QStringLiteral("expense-settings-storage-full.png"));
    // heightForWidth gives no positive value for a widget whose height does not depend on its
    // width. In that case 90 pixels are used for the picture.
    renderSettings(banner, QSize(560, banner->heightForWidth(560) > 0 ? banner->heightForWidth(560) : 90),
        QStringLiteral("storage-full-banner.png"));
    // Clearing has to reach the open page in the same way, with no second showing.
    m_monitor->clearStorageFull();
    EXPECT_FALSE(banner->isVisibleTo(screen.get()));
}

TEST_F(ExpenseSettingsViewTest, TheCompanyLineAndTheRetentionFollowTheCompany)
{
    m_company->setCountry(QStringLiteral("at"));
    auto* branch = view().insert<AdditionalCompany>();
    branch->setCompanyName(QStringLiteral("Weiß Immobilien"));
    ASSERT_SAVED(view());
    // The refresh in SetUp saw one German company. Without this second one the active company
    // would not have taken in the branch before the page is built.
    m_active->refresh(view());
    auto screen = page();
    EXPECT_TRUE(screen->findChild<CompanyContextLine*>()->isVisibleTo(screen.get())) << "two companies";
    // The retention follows the main company's country even though the branch was added last. The
    // lower-case code again leads to the Austrian rule, with 7 years.
    EXPECT_EQ(text(*screen, "retentionText"), QStringLiteral("Aufbewahrungsfrist (Österreich): 7 Jahre nach §\u00A0132\u00A0BAO."));
    EXPECT_EQ(text(*screen, "procedureText"), LocalizedStrings::text(QStringLiteral("expense.settings.procedure")));
}

} // namespace
