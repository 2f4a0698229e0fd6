// The export screen for the tax adviser offscreen on a real store: the starting period and the
// presets, the preview's figures, hints and buttons, the lock card and its confirmation, runs that are
// saved, cancelled, closed or fail, and the locking after a saved export. Pictures land in the build
// folder.
#include "LayoutCheck.h"
#include "ReportsTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyContextLine.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "export/TemporaryFolders.h"
#include "export/accountant/views/AccountingExportView.h"
#include "export/views/ExportService.h"
#include "store/LocalizedStrings.h"
#include "store/SqliteConnection.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using LocalizedStrings::text;
using Phase = AccountingExportView::Phase;
using Format = AccountingExportRequest::Format;

const QSize standardSize(720, 900);

// The layout has to settle between resizing and grabbing, or the picture would show the widgets at
// their former places.
void render(QWidget* widget, const QSize& size, const QString& name)
{
    widget->resize(size);
    LayoutCheck::settle(widget);
    widget->grab().save(QStringLiteral(RENDER_DIR "/") + name);
}

// The screen at the sizes of the sheet that hosts it, laid out as the layout check wants it; the
// pictures land in the build folder.
QStringList pictures(QWidget* widget, const QString& name)
{
    return LayoutCheck::checkAtSizes(
        widget, LayoutCheck::sheetSizes(AccountingExportView::minimumSheetSize), QStringLiteral(RENDER_DIR), name);
}

// Drops the time, so that tests compare calendar days whatever hour the screen keeps with them.
QString day(const Date& date)
{
    return date.localDay().toString(Qt::ISODate);
}

// A save panel that answers with a path in the folder, or cancels.
struct SavePanel
{
    // Grows with each offer, including one that is then cancelled. Its length tells how many runs
    // got as far as saving.
    QStringList offeredNames;
    // Empty means the user cancels the panel.
    std::optional<QString> folder;
};

// The tests use the screen as a user would. They fill the store, let screen() save and show it,
// start a run by a click or by a direct call, and turn the event loop in waitForEnd() until the
// run has left its working phases. The outcome is then read from the phase, the names offered to
// the save panel, the files on disk and the locks in the store. Save panel, language and active
// currency are process-wide settings, which SetUp() or a test changes and TearDown() puts back.
class AccountingExportViewTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Several checks compare with German wording and German number formats.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        ASSERT_TRUE(m_temporary.isValid());
        ASSERT_TRUE(m_saved.isValid());
        privateFolder = TemporaryFolders::privateFolder(m_temporary.path()).value_or(QString());
        ASSERT_FALSE(privateFolder.isEmpty());
        // Created only after the base class has set up, as it is built on that class's defaults.
        active = std::make_unique<ActiveCompany>(defaults());
        panel.folder = m_saved.path();
        // Answers in place of a real panel, which would block the test. The function reads the
        // panel's folder at each call, so a test can change the answer between two runs.
        ExportService::overrideSavePanel([this](const ExportFile& file, QWidget*) -> std::optional<QString> {
            panel.offeredNames.append(file.fileName);
            if (!panel.folder)
                return std::nullopt;
            return QDir(*panel.folder).filePath(file.fileName);
        });
    }

    void TearDown() override
    {
        // A test that ends while the lock question is open would leave the box to the next one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                box->close();
        }
        // Closing can leave work in the event queue; it is delivered while the store and the
        // active company still exist.
        TestSupport::deliverQueued();
        // The replaced panel holds a pointer to this fixture and must not outlive it.
        ExportService::overrideSavePanel({});
        // Tests for Swiss companies set this for the whole process; left in place, it would turn
        // later tests to francs.
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
        active.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        ReportsTest::TearDown();
    }

    // Inserts the company without saving it; screen() does that and then refreshes the active
    // company.
    CompanyProfile* profile(const QString& country)
    {
        auto* company = view().insert<CompanyProfile>();
        company->setCompanyName(country == QLatin1String("CH") ? QStringLiteral("Schreinerei Brunner AG")
                                                               : QStringLiteral("Müller & Söhne GmbH"));
        company->setCountry(country);
        return company;
    }

    // An expense ready to be locked, since the review date is what makes it lockable. Without an
    // original it counts toward the hint on missing originals.
    Expense* reviewed(double gross, const Date& date, bool withOriginal = true)
    {
        Expense* cost = expense(gross, date, date, true);
        cost->setSellerName(QStringLiteral("Büro Schmidt"));
        cost->setReviewedAt(date);
        if (withOriginal)
            original(cost, date, true);
        return cost;
    }

    // Without data the record describes an original whose bytes are not there: the expense has a
    // document, but the export has no file to write for it.
    ExpenseDocument* original(Expense* cost, const Date& date, bool withData)
    {
        auto* document = view().insert<ExpenseDocument>();
        document->setRoleRaw(QStringLiteral("original"));
        if (withData)
            document->setFileData(QByteArray("%PDF-1.7 receipt"));
        // 2.4 million bytes each, so that three originals add up to the 7.2 MB the preview test
        // expects.
        document->setByteSize(2'400'000);
        document->setContentType(QStringLiteral("com.adobe.pdf"));
        document->setSha256(QStringLiteral("3fa9c2d1aa"));
        document->setImportedAt(date);
        document->setExpense(cost);
        return document;
    }

    std::unique_ptr<AccountingExportView> screen(std::optional<AccountingExportView::Interval> interval = std::nullopt,
        const Date& now = at(2025, 5, 15), std::function<void()> onClose = {})
    {
        // Saved first because runs and background readings work from the store, and refreshed
        // before the screen is built so that it starts with the right company.
        EXPECT_TRUE(view().saveIfChanged().ok());
        active->refresh(view());
        // The clock is captured by value, because the screen goes on asking for the time after
        // this method has returned.
        AccountingExportView::Services services { view(), *active, [now] { return now; }, privateFolder };
        auto shown = std::make_unique<AccountingExportView>(std::move(services), interval, std::move(onClose));
        shown->resize(standardSize);
        shown->show();
        TestSupport::deliverQueued();
        return shown;
    }

    // A quarter with two invoices, three reviewed expenses with originals, one unreviewed without
    // one and one already locked.
    void firstQuarter()
    {
        invoice(1000, 0.19, QStringLiteral("sent"), at(2025, 1, 20));
        invoice(250, 0.07, QStringLiteral("paid"), at(2025, 3, 3));
        reviewed(119, at(2025, 1, 8));
        reviewed(59.5, at(2025, 2, 12));
        reviewed(23.8, at(2025, 3, 28));
        expense(47.6, at(2025, 2, 2));
        // Locked already and without an original. With the unreviewed expense this makes two
        // without an original, while three of the five remain to be locked.
        Expense* locked = reviewed(11.9, at(2025, 1, 30), false);
        locked->setLockedAt(at(2025, 4, 2));
        ASSERT_SAVED(view());
    }

    // The folders runs have left behind in the private exports folder. If that folder itself does
    // not exist, the list is empty as well.
    QStringList exportFolders() const
    {
        return QDir(QDir(privateFolder).filePath(QLatin1String(TemporaryFolders::exports)))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The question is asked at once; reading it turns no event loop, so that a run started without
    // it is still seen working.
    QMessageBox* confirmation(const AccountingExportView& shown)
    {
        return shown.lockConfirmation();
    }

    void click(QMessageBox* box, const QString& button)
    {
        // The buttons are found by object name, so their wording can change. The queue is
        // delivered after the click, so the run it starts may already be under way when this
        // returns.
        ASSERT_NE(box, nullptr);
        auto* target = box->findChild<QPushButton*>(button);
        ASSERT_NE(target, nullptr);
        target->click();
        TestSupport::deliverQueued();
    }

    // Sharing counts as unfinished too, since the save panel and the locking come after the
    // working phase. Gives false when the time runs out.
    bool waitForEnd(const AccountingExportView& shown)
    {
        return TestSupport::waitUntil([&shown] { return shown.phase() != Phase::working && shown.phase() != Phase::sharing; });
    }

    int lockedCount()
    {
        int count = 0;
        // Reads the stored state and not the objects in the window, so a lock that was set but not
        // saved does not count.
        for (Expense* cost : view().fetch<Expense>(FetchRequest(Expense::entityDescription()).storeOnly()).value())
            count += cost->isLocked() ? 1 : 0;
        return count;
    }

    QString privateFolder;
    std::unique_ptr<ActiveCompany> active;
    SavePanel panel;

private:
    // Both folders are deleted with the fixture, together with whatever the runs saved in them.
    QTemporaryDir m_temporary;
    QTemporaryDir m_saved;
};

// ---- Period ---------------------------------------------------------------------------------------

struct StartCase
{
    // Start and end as moments, the end not included; the two texts below are the days the screen
    // shows.
    std::optional<std::pair<Date, Date>> interval;
    Date now;
    QString start;
    QString end;
};

TEST_F(AccountingExportViewTest, ThePeriodStartsWithTheGivenIntervalOrThePreviousQuarter)
{
    // In May the previous quarter is January to March; in January it reaches back into the year
    // before. A given interval wins over the clock: its end on 1 June at midnight is shown as 31
    // May.
    const StartCase cases[] = {
        { std::nullopt, at(2025, 5, 15), QStringLiteral("2025-01-01"), QStringLiteral("2025-03-31") },
        { std::nullopt, at(2026, 1, 10), QStringLiteral("2025-10-01"), QStringLiteral("2025-12-31") },
        { std::make_pair(at(2025, 5, 1, 0), at(2025, 6, 1, 0)), at(2025, 8, 2), QStringLiteral("2025-05-01"),
            QStringLiteral("2025-05-31") },
    };
    for (const StartCase& c : cases) {
        auto shown = screen(c.interval, c.now);
        EXPECT_EQ(day(shown->startDate()), c.start);
        EXPECT_EQ(day(shown->endDate()), c.end);
        if (c.interval) {
            EXPECT_EQ(shown->exportInterval(), *c.interval);
        }
    }
}

TEST_F(AccountingExportViewTest, PresetsSetWholePeriodsAndReversedDaysStillGiveAnInterval)
{
    auto shown = screen(std::nullopt, at(2024, 3, 10));
    ASSERT_EQ(shown->presetChips().size(), 4);
    // The first chip stands for the previous month. Seen from March 2024 that is a February with
    // 29 days.
    shown->presetChips()[0]->click();
    EXPECT_EQ(day(shown->startDate()), QStringLiteral("2024-02-01"));
    EXPECT_EQ(day(shown->endDate()), QStringLiteral("2024-02-29"));
    shown->applyPreset(ExpensePeriod::lastYear);
    EXPECT_EQ(day(shown->startDate()), QStringLiteral("2023-01-01"));
    EXPECT_EQ(day(shown->endDate()), QStringLiteral("2023-12-31"));
    // The file name carries the first and the last day included, not the moment after the period.
    EXPECT_EQ(shown->archiveFileName(), QStringLiteral("Steuerberater-Export_2023-01-01_2023-12-31.zip"));

    invoice(100, 0.19, QStringLiteral("sent"), at(2024, 2, 20));
    ASSERT_SAVED(view());
    auto reversed = screen(std::nullopt, at(2024, 3, 10));
    // The days are given the wrong way round. The interval puts them in order and still includes
    // the later day in full, so it ends on 1 March at midnight and the invoice of 20 February
    // counts.
    reversed->setDates(at(2024, 2, 29), at(2024, 2, 1));
    EXPECT_EQ(reversed->exportInterval(), std::make_pair(at(2024, 2, 1, 0), at(2024, 3, 1, 0)));
    EXPECT_EQ(reversed->preview().invoiceCount, 1);
}

// ---- Preview --------------------------------------------------------------------------------------

TEST_F(AccountingExportViewTest, ThePreviewShowsFiguresHintsAndTheLockStatus)
{
    profile(QStringLiteral("DE"));
    firstQuarter();
    auto shown = screen();
    // With a single company in the store the line naming it is not needed.
    EXPECT_FALSE(shown->companyLine()->isShown());
    EXPECT_EQ(shown->figureNumbers()[0]->text(), QStringLiteral("2"));
    // Reviewed, unreviewed and locked expenses all count here; the next figure counts the three
    // originals.
    EXPECT_EQ(shown->figureNumbers()[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(shown->figureNumbers()[2]->text(), QStringLiteral("3"));
    // Three times 2,400,000 bytes, in decimal megabytes with the German comma.
    EXPECT_EQ(shown->originalsDetail()->text(), QStringLiteral("7,2 MB"));
    // One expense is unreviewed, and that same one and the locked one have no original. The
    // singular has a text of its own instead of a plural form.
    EXPECT_EQ(shown->hintTexts(),
        QStringList({ text(QStringLiteral("export.hint.toReview.one")),
            LocalizedStrings::plural(QStringLiteral("export.hint.withoutOriginal %lld"), 2) }));
    EXPECT_EQ(shown->lockStatusText(), QStringLiteral("3 Ausgaben werden festgeschrieben. 1 ist bereits festgeschrieben."));
    EXPECT_EQ(shown->archiveCaption()->text(),
        LocalizedStrings::format(QStringLiteral("export.archive.caption %@"),
            { QStringLiteral("Steuerberater-Export_2025-01-01_2025-03-31.zip") }));
    EXPECT_TRUE(shown->archiveButton()->isEnabled());
    EXPECT_THAT(pictures(shown.get(), QStringLiteral("accounting-export-de.png")), testing::IsEmpty());

    // Switched off, the lock choice leaves only the already locked count.
    shown->setLocksExpenses(false);
    EXPECT_EQ(shown->lockStatusLabel()->text(), QStringLiteral("1 ist bereits festgeschrieben."));
    // The switch changes what is said, not what is counted, so switching it back on needs no new
    // count.
    EXPECT_EQ(shown->preview().lockableCount, 3);
}

// A large company's preview is read from the store on a context of its own. Until it arrives the
// screen shows that it is reading, no figures of other inputs, and lets no run start; what arrives
// is what the preview of the window's objects gives, for the inputs of the moment.
TEST_F(AccountingExportViewTest, ALargeCompanysPreviewIsReadInTheBackgroundAsItsObjectsGiveIt)
{
    profile(QStringLiteral("DE"));
    firstQuarter();
    // Invoiced before the period and paid in it, and invoiced in it and paid after it: each counts on
    // one basis only.
    reviewed(35.7, at(2024, 12, 18))->setPaidDate(at(2025, 2, 17));
    // Reviewed and dated in March, paid in April: it counts on the document basis and makes six
    // expenses there.
    reviewed(71.4, at(2025, 3, 20))->setPaidDate(at(2025, 4, 8));
    invoice(400, 0.19, QStringLiteral("paid"), at(2024, 12, 5))->setPaidDate(at(2025, 3, 14));
    // Older invoices that count on the payment basis only by a payment in the period, or by the
    // receipts of the invoice they refund.
    pay(invoice(300, 0.19, QStringLiteral("sent"), at(2024, 10, 2)), 150, at(2025, 2, 20));
    Invoice* refunded = invoice(200, 0.19, QStringLiteral("paid"), at(2024, 9, 9));
    pay(refunded, 238, at(2025, 2, 24));
    Invoice* credit = invoice(-200, 0.19, QStringLiteral("sent"), at(2024, 11, 11), QStringLiteral("creditNote"));
    // Without this link the credit note would have no receipts to follow and would not count on
    // the payment basis.
    credit->setOriginalInvoiceID(refunded->id());
    ASSERT_SAVED(view());
    // A screen with the usual threshold supplies the two previews the background reading is held
    // against later.
    auto held = screen();
    const AccountingExportPreview quarter = held->preview();
    // Five invoices count from February on: the ones over 250 and 400 settled in March, the one
    // over 300 with its part payment, the refunded one and its credit note.
    held->setBasis(ReportDateBasis::payment);
    held->setDates(at(2025, 2, 1), at(2025, 3, 31));
    const AccountingExportPreview paidSinceFebruary = held->preview();
    // If the two were equal, the comparison after the change of inputs could not tell a stale
    // preview from the right one.
    ASSERT_NE(quarter, paidSinceFebruary);
    // Both older invoices paid in February and the credit note refunding one of them count.
    ASSERT_EQ(paidSinceFebruary.invoiceCount, 5);
    held.reset();

    // Built here and not by screen(), which delivers queued events and could let the reading
    // finish before its waiting state is checked.
    AccountingExportView::Services services { view(), *active, [] { return at(2025, 5, 15); }, privateFolder };
    // Lowers the threshold so far that this small company is already read in the background.
    services.backgroundFrom = 1;
    AccountingExportView shown(std::move(services), std::nullopt, {});
    shown.resize(standardSize);
    shown.show();
    EXPECT_TRUE(shown.isReadingPreview());
    EXPECT_EQ(shown.hintTexts(), QStringList { text(QStringLiteral("export.preview.reading")) });
    EXPECT_EQ(shown.figureNumbers()[0]->text(), QString());
    EXPECT_FALSE(shown.archiveButton()->isEnabled());
    EXPECT_FALSE(shown.journalButton()->isEnabled());
    // Laid out and drawn without turning the event loop, which could bring the figures in.
    for (int round = 0; round < 5; ++round) {
        // Delivers what is posted to the child widgets alone, not to the screen itself. It is
        // repeated because laying out one part can post new events to another.
        for (QWidget* part : shown.findChildren<QWidget*>())
            QCoreApplication::sendPostedEvents(part, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    shown.grab().save(QStringLiteral(RENDER_DIR "/accounting-export-reading.png"));
    // Confirms that the picture was taken in the waiting state, before any figures arrived.
    EXPECT_TRUE(shown.isReadingPreview());
    ASSERT_TRUE(TestSupport::waitUntil([&shown] { return !shown.isReadingPreview(); }));
    EXPECT_EQ(shown.preview(), quarter);
    // The five of the quarter and the one of 20 March; the expense dated in December counts by its
    // payment only.
    EXPECT_EQ(shown.figureNumbers()[1]->text(), QStringLiteral("6"));
    EXPECT_TRUE(shown.archiveButton()->isEnabled());
    EXPECT_THAT(pictures(&shown, QStringLiteral("accounting-export-background.png")), testing::IsEmpty());

    // Inputs changed while a reading is under way: what is shown at the end is theirs.
    shown.setDates(at(2025, 1, 1), at(2025, 1, 31));
    shown.setBasis(ReportDateBasis::payment);
    shown.setDates(at(2025, 2, 1), at(2025, 3, 31));
    EXPECT_TRUE(shown.isReadingPreview());
    ASSERT_TRUE(TestSupport::waitUntil([&shown] { return !shown.isReadingPreview(); }));
    EXPECT_EQ(shown.preview(), paidSinceFebruary);
}

TEST_F(AccountingExportViewTest, TheSwitchesDecideWhatTakesPartAndWhichButtonsWork)
{
    firstQuarter();
    auto shown = screen();
    // Hints, lock card and archive all depend on expenses. With income alone the journal is still
    // worth writing.
    shown->setIncludesExpenses(false);
    EXPECT_TRUE(shown->lockCard()->isHidden());
    EXPECT_TRUE(shown->hintTexts().isEmpty());
    EXPECT_FALSE(shown->archiveButton()->isEnabled());
    EXPECT_TRUE(shown->journalButton()->isEnabled());

    shown->setIncludesExpenses(true);
    shown->setIncludesIncome(false);
    // Income that is switched off shows as zero, not as an empty field, which is how a preview
    // still being read looks.
    EXPECT_EQ(shown->figureNumbers()[0]->text(), QStringLiteral("0"));
    EXPECT_TRUE(shown->archiveButton()->isEnabled());
    EXPECT_TRUE(shown->journalButton()->isEnabled());

    // A month without documents: both buttons go off, and one hint takes the place of the others.
    shown->setDates(at(2024, 1, 1), at(2024, 1, 31));
    EXPECT_EQ(shown->hintTexts(), QStringList { text(QStringLiteral("export.preview.empty")) });
    EXPECT_FALSE(shown->archiveButton()->isEnabled());
    EXPECT_FALSE(shown->journalButton()->isEnabled());
}

TEST_F(AccountingExportViewTest, CountedHintsTakeTheirFormsAndASwissCompanyCountsInFrancs)
{
    profile(QStringLiteral("CH"));
    // Set by hand because the currency comes from this process-wide value, not from the profile
    // inserted above.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    for (int i = 0; i < 3; ++i) {
        Expense* franc = expense(30 + i, at(2025, 2, 3 + i));
        franc->setCurrencyCode(QStringLiteral("CHF"));
        original(franc, at(2025, 2, 3), true);
    }
    // The one expense in a foreign currency, with neither a converted amount nor an original. It
    // accounts for the second and third hints, and all four are unreviewed.
    Expense* euro = expense(80, at(2025, 2, 20));
    euro->setCurrencyCode(QStringLiteral("EUR"));
    ASSERT_SAVED(view());
    auto shown = screen();
    EXPECT_TRUE(shown->usesSwissFranc());
    EXPECT_EQ(shown->companyCountry(), CompanyCountry::switzerland);
    EXPECT_EQ(shown->hintTexts(),
        QStringList({ LocalizedStrings::plural(QStringLiteral("export.hint.toReview %lld"), 4),
            LocalizedStrings::plural(QStringLiteral("export.hint.unconverted %lld %@"), 1, { 1, QStringLiteral("CHF") }),
            text(QStringLiteral("export.hint.withoutOriginal.one")) }));
    // Checks the placeholder itself: the comparison above would also pass if both sides lost the
    // currency.
    EXPECT_TRUE(shown->hintTexts()[1].contains(QStringLiteral("CHF")));
    // Unreviewed expenses are neither lockable nor locked: the line is there and empty.
    shown->setLocksExpenses(false);
    EXPECT_TRUE(shown->lockStatusLabel()->isVisibleTo(shown.get()));
    EXPECT_EQ(shown->lockStatusLabel()->text(), QString());
    EXPECT_THAT(pictures(shown.get(), QStringLiteral("accounting-export-ch.png")), testing::IsEmpty());
}

TEST_F(AccountingExportViewTest, WithoutAProfileTheActiveCurrencyDecidesAndTheTextsAreGermanys)
{
    auto shown = screen();
    // The process-wide currency as another company's refresh left it.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_TRUE(shown->usesSwissFranc());
    EXPECT_EQ(shown->companyCountry(), CompanyCountry::germany);
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
    EXPECT_EQ(shown->currencyCode(), QStringLiteral("EUR"));
}

// ---- Runs -----------------------------------------------------------------------------------------

TEST_F(AccountingExportViewTest, LockingAfterTheConfirmationLocksTheReviewedExpensesOnceTheFileIsSaved)
{
    firstQuarter();
    auto shown = screen();
    shown->archiveButton()->click();
    // The screen remembers which format waits for the answer, so that the right run starts once
    // the user has chosen.
    ASSERT_EQ(shown->lockQuestion(), Format::archive);
    QMessageBox* box = confirmation(*shown);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), ExpenseLockTexts::exportConfirmMessage(3, CompanyCountry::germany));
    click(box, QStringLiteral("lock"));
    EXPECT_FALSE(shown->lockQuestion().has_value());
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::finished) << shown->phaseMessage().toStdString();
    EXPECT_EQ(panel.offeredNames, QStringList { shown->archiveFileName() });
    EXPECT_TRUE(QFile::exists(QDir(*panel.folder).filePath(shown->archiveFileName())));
    // Three reviewed ones are locked now, with the one locked before; the unreviewed one stays open.
    EXPECT_EQ(lockedCount(), 4);
    // The preview is renewed after locking and finds nothing left to lock.
    EXPECT_EQ(shown->preview().lockableCount, 0);
    EXPECT_TRUE(shown->phaseMessage().contains(LocalizedStrings::plural(QStringLiteral("export.finished.locked %lld"), 3)));
    ASSERT_NE(shown->resultLine(), nullptr);
    // The working copy in the private folder is gone once the file has been saved.
    EXPECT_TRUE(exportFolders().isEmpty());
    render(shown.get(), standardSize, QStringLiteral("accounting-export-finished.png"));
    EXPECT_THAT(LayoutCheck::problems(shown.get()), testing::IsEmpty());
    // The result line at the end of the screen is scrolled into view.
    const QRect line(shown->resultLine()->mapTo(shown.get(), QPoint(0, 0)), shown->resultLine()->size());
    EXPECT_TRUE(shown->rect().contains(line)) << line.y();
}

TEST_F(AccountingExportViewTest, ExportingWithoutLockingOrWithoutSavingLocksNothing)
{
    firstQuarter();
    auto shown = screen();
    shown->requestExport(Format::journal);
    // Exports without locking, in contrast to "cancel", which starts no run.
    click(confirmation(*shown), QStringLiteral("skip"));
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::finished);
    EXPECT_EQ(panel.offeredNames, QStringList { shown->journalFileName() });
    // The one expense locked before the test.
    EXPECT_EQ(lockedCount(), 1);

    // The save panel cancelled: back to idle, nothing locked, no folder left.
    panel.folder.reset();
    shown->requestExport(Format::archive);
    // Locking was agreed to, but it depends on a saved file, and the cancelled panel leaves none.
    click(confirmation(*shown), QStringLiteral("lock"));
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::idle);
    EXPECT_EQ(shown->resultLine(), nullptr);
    EXPECT_EQ(lockedCount(), 1);
    EXPECT_TRUE(exportFolders().isEmpty());

    // "Abbrechen" in the confirmation starts nothing.
    shown->requestExport(Format::archive);
    click(confirmation(*shown), QStringLiteral("cancel"));
    EXPECT_EQ(shown->phase(), Phase::idle);
    EXPECT_FALSE(shown->lockQuestion().has_value());
    // The journal and the cancelled archive; the run refused in the question never reached the
    // panel.
    EXPECT_EQ(panel.offeredNames.size(), 2);

    // With the switch off nothing is asked.
    panel.folder = QDir::tempPath();
    shown->setLocksExpenses(false);
    shown->requestExport(Format::journal);
    EXPECT_EQ(confirmation(*shown), nullptr);
    // No question means the run starts within the call, and nothing has turned the event loop
    // since.
    EXPECT_EQ(shown->phase(), Phase::working);
    ASSERT_TRUE(waitForEnd(*shown));
    // The system's temporary folder is not cleared with the fixture, so the saved journal is
    // deleted by hand.
    QFile::remove(QDir(QDir::tempPath()).filePath(shown->journalFileName()));
    EXPECT_EQ(lockedCount(), 1);
}

TEST_F(AccountingExportViewTest, AFailedLockSaveIsShownAndLocksNone)
{
    firstQuarter();
    auto shown = screen();
    // A second connection to the same store file adds a trigger that aborts each update of an
    // expense. Reading and exporting still work, so the failure hits the saving of the locks
    // alone.
    auto connection = SqliteConnection::open(storePath(), {});
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(connection.value()
                    ->exec(QStringLiteral("CREATE TRIGGER refuse_expense_update BEFORE UPDATE ON \"Expense\" BEGIN "
                                          "SELECT RAISE(ABORT, 'gesperrt'); END"))
                    .ok());
    // Starts with locking switched on and skips the question.
    shown->startExport(Format::archive, true);
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::failed);
    // The file is saved before the locking and stays where the user put it when the locking fails.
    EXPECT_TRUE(QFile::exists(QDir(*panel.folder).filePath(shown->archiveFileName())));
    EXPECT_EQ(lockedCount(), 1);
    int lockedInView = 0;
    // This time the objects in the window are read: they must not appear locked when the store
    // says otherwise.
    for (Expense* cost : view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value())
        lockedInView += cost->isLocked() ? 1 : 0;
    EXPECT_EQ(lockedInView, 1) << "the failed save is rolled back";
}

TEST_F(AccountingExportViewTest, MissingOriginalsAreNamedAfterTheExport)
{
    Expense* cost = reviewed(119, at(2025, 2, 4), false);
    // A record without bytes, so the run can build the file's name but has nothing to write.
    original(cost, at(2025, 2, 4), false);
    ASSERT_SAVED(view());
    auto shown = screen();
    shown->startExport(Format::archive, false);
    ASSERT_TRUE(waitForEnd(*shown));
    // A missing original does not fail the run; it is named in the closing message.
    EXPECT_EQ(shown->phase(), Phase::finished);
    // The name is made of the document date, the seller with the umlaut spelled out and a hyphen
    // for the blank, and the first eight characters of the checksum.
    EXPECT_TRUE(shown->phaseMessage().contains(QStringLiteral("2025-02-04_Buero-Schmidt_3fa9c2d1.pdf")))
        << shown->phaseMessage().toStdString();
}

TEST_F(AccountingExportViewTest, AFailedRunShowsItsTextUntilTheNextRun)
{
    invoice(100, 0.19, QStringLiteral("sent"), at(2025, 2, 20));
    ASSERT_SAVED(view());
    auto shown = screen();
    shown->setDates(at(2024, 6, 1), at(2024, 6, 30));
    // Called directly, because the buttons are disabled for a period without documents.
    shown->startExport(Format::journal, false);
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::failed);
    EXPECT_EQ(shown->phaseMessage(), text(QStringLiteral("export.error.nothingToExport")));
    // The new period holds the invoice of 20 February, yet the old failure stays readable while
    // inputs change.
    shown->applyPreset(ExpensePeriod::lastQuarter);
    EXPECT_EQ(shown->phase(), Phase::failed);
    ASSERT_NE(shown->resultLine(), nullptr);
    shown->startExport(Format::journal, false);
    // The former result disappears as soon as a run starts, not when it ends.
    EXPECT_EQ(shown->resultLine(), nullptr);
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::finished);
    EXPECT_TRUE(exportFolders().isEmpty());
}

TEST_F(AccountingExportViewTest, CancellingOrClosingAWorkingRunEndsIdleWithoutAFolder)
{
    firstQuarter();
    auto shown = screen();
    shown->startExport(Format::archive, true);
    ASSERT_EQ(shown->phase(), Phase::working);
    EXPECT_TRUE(shown->progressPanel()->isVisible());
    // The inputs are closed during a run, while the button that closes the screen has to stay
    // usable.
    EXPECT_FALSE(shown->content()->isEnabled());
    EXPECT_TRUE(shown->closeButton()->isEnabled());
    // The run goes on while the loop turns: only the layouts settle before the picture.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    shown->grab().save(QStringLiteral(RENDER_DIR "/accounting-export-working.png"));
    shown->progressCancelButton()->click();
    ASSERT_TRUE(waitForEnd(*shown));
    EXPECT_EQ(shown->phase(), Phase::idle);
    EXPECT_EQ(shown->resultLine(), nullptr);
    // The run was stopped before the save panel, so nothing was offered and, as checked below,
    // nothing was locked.
    EXPECT_TRUE(panel.offeredNames.isEmpty());
    EXPECT_TRUE(exportFolders().isEmpty());
    EXPECT_EQ(lockedCount(), 1);

    int closed = 0;
    auto closing = screen(std::nullopt, at(2025, 5, 15), [&closed] { ++closed; });
    closing->startExport(Format::journal, false);
    closing->closeButton()->click();
    // The owner is told at once and does not wait for the run to stop. The test keeps the screen
    // alive, which is why its end can still be observed.
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(waitForEnd(*closing));
    EXPECT_EQ(closing->phase(), Phase::idle);
    EXPECT_TRUE(panel.offeredNames.isEmpty());
    EXPECT_TRUE(exportFolders().isEmpty());
}

TEST_F(AccountingExportViewTest, TheSheetClosesWithSchliessenAndCancelsItsRun)
{
    firstQuarter();
    active->refresh(view());
    QWidget window;
    window.resize(900, 900);
    window.show();
    bool closed = false;
    AccountingExportView::Services services { view(), *active, [] { return at(2025, 5, 15); }, privateFolder };
    // The pointer becomes null when the sheet is deleted, which is what the wait at the end relies
    // on.
    QPointer<SheetDialog> sheet = AccountingExportView::presentSheet(
        services, std::make_pair(at(2025, 2, 1, 0), at(2025, 3, 1, 0)), [&closed] { closed = true; }, &window);
    TestSupport::deliverQueued();
    // Owned by the sheet and deleted with it, so it must not be used after the sheet has closed.
    auto* shown = sheet->findChild<AccountingExportView*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(day(shown->endDate()), QStringLiteral("2025-02-28"));
    EXPECT_EQ(shown->closeButton()->styleSheet(),
        ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary))
        << "\"Schließen\" in the style of every sheet's \"Abbrechen\"";
    // Closing while a run is under way has to cancel that run, let the sheet go and leave neither
    // an offered file nor a working folder.
    shown->startExport(Format::archive, false);
    shown->closeButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&sheet] { return sheet.isNull(); }));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(panel.offeredNames.isEmpty());
    EXPECT_TRUE(exportFolders().isEmpty());
}

} // namespace
