// The DATEV export screen and the DATEV settings page offscreen on a real store: presets, the shared
// corrections switch, the check and its states, the hand-overs with their failures, the live refresh,
// and the settings form's editing, saving and debtor numbering. Each renders PNGs into the build folder.
#include "../DatevTestSupport.h"
#include "LayoutCheck.h"

#include "../../catalog/CatalogTestSupport.h"

#include "company/ActiveCompany.h"
#include "datev/DatevCSVWriter.h"
#include "datev/views/DatevExportView.h"
#include "datev/views/DatevSettingsView.h"
#include "export/MailComposer.h"
#include "export/views/ExportService.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/CardContainer.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The picture once the layout has settled, and the layout check at that size.
void render(QWidget* widget, const QSize& size, const QString& name)
{
    // Order matters: the size first, then the settled layout, then the picture. The check comes
    // last, so the PNG has already been taken when a problem is reported.
    widget->resize(size);
    LayoutCheck::settle(widget);
    widget->grab().save(QStringLiteral(RENDER_DIR "/") + name);
    EXPECT_THAT(LayoutCheck::problems(widget), testing::IsEmpty()) << qPrintable(name);
}

// The narrow, the usual and the tall size for the pictures. Both screens are opened at the
// standard size, so render changes the size only for the other two.
const QSize minimumSize(420, 640);
const QSize standardSize(900, 820);
const QSize tallSize(1100, 2200);

// The message boxes the screens opened, newest last.
QList<QMessageBox*> openAlerts()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A closed box can remain a top-level widget until it is deleted, so only the visible ones
        // count.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

void closeAlerts()
{
    // The loop runs over a list of its own, so closing a box does not disturb it. The queued calls
    // are delivered afterwards to let work that follows the closing finish.
    for (QMessageBox* box : openAlerts())
        box->close();
    TestSupport::deliverQueued();
}

// What the save failure presenter was told. Failed saves arrive here as text, while the export's
// own alerts are real message boxes found by openAlerts.
struct Alert
{
    QString title;
    QString message;
};

} // namespace

// Runs the two screens on a real store while everything that would leave the program is caught:
// the save panel, the mail program and the save failure alert are replaced by functions that
// record their calls. A test inserts records, opens a screen through exportView or settingsView,
// which save first, and then clicks or types. Results are read from the widgets, the recorded
// lists, the store and the files in the temporary folder.
class DatevViewsTest : public DatevStoreTest
{
protected:
    // The base sets up first because defaults() is used below. The language is fixed to German
    // since the tests compare the shown texts literally.
    void SetUp() override
    {
        DatevStoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        // This function and the ones below capture the test object, so TearDown has to remove them
        // before the object goes.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            saveAlerts.append({ title, message });
        });
        active = std::make_unique<ActiveCompany>(defaults());
        // Stands in for the user's choice in the panel and only records the file and answers with
        // a path. Writing stays with the export service, so the tests can check real files and
        // failed writes.
        ExportService::overrideSavePanel([this](const ExportFile& file, QWidget*) -> std::optional<QString> {
            savedFiles.append(file);
            return chosenPath.value_or(m_dir.filePath(file.fileName));
        });
        ExportService::overrideMail([this](const MailDraft& draft) { mails.append(draft); });
        // Makes the mail path independent of whether the machine running the test has a mail
        // program.
        MailComposer::overrideCanComposeMail(true);
    }
    void TearDown() override
    {
        // Open boxes are closed first, while the replaced functions and the active company still
        // exist for any work their closing sets off.
        closeAlerts();
        ExportService::overrideSavePanel({});
        ExportService::overrideMail({});
        MailComposer::overrideCanComposeMail(std::nullopt);
        setSaveFailureAlertPresenter({});
        // Built on defaults(), so it has to go before the base class takes the store and defaults
        // down.
        active.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        DatevStoreTest::TearDown();
    }

    // The services hold plain pointers, so a screen must not outlive the test's active company.
    // Screens are locals of the test body and are gone before TearDown.
    DatevExportView::Services exportServices()
    {
        DatevExportView::Services services;
        services.context = &view();
        services.activeCompany = active.get();
        services.defaults = &defaults();
        // Today is always 10 March 2025, which makes February the last month and October to
        // December 2024 the last quarter.
        services.now = [] { return datevDay(2025, 3, 10, 15); };
        return services;
    }
    std::unique_ptr<DatevExportView> exportView()
    {
        // Saves what the test has inserted so far, then lets the active company find its profile;
        // the screen reads both when it is built. EXPECT is used because ASSERT returns nothing
        // and cannot stand in a function with a result.
        EXPECT_TRUE(view().saveIfChanged().ok());
        active->refresh(view());
        auto screen = std::make_unique<DatevExportView>(exportServices());
        screen->resize(standardSize);
        // The period is set on first appearance, and isVisible is true only inside a shown window,
        // so the screen has to be shown even offscreen.
        screen->show();
        TestSupport::deliverQueued();
        return screen;
    }
    // The same steps as for the export screen. The services are filled by position, so their order
    // here has to match the struct.
    std::unique_ptr<DatevSettingsView> settingsView()
    {
        EXPECT_TRUE(view().saveIfChanged().ok());
        active->refresh(view());
        auto screen = std::make_unique<DatevSettingsView>(
            DatevSettingsView::Services { &view(), active.get(), [] { return datevDay(2025, 3, 10); } });
        screen->resize(standardSize);
        screen->show();
        TestSupport::deliverQueued();
        return screen;
    }
    // February 2025: two issued invoices of 19 % for a client with a debtor number.
    void februaryInvoices()
    {
        Client* customer = client(QStringLiteral("Baumschule Linde GmbH"), QStringLiteral("10001"));
        invoice(QStringLiteral("RE-2025-001"), datevDay(2025, 2, 3), { { 100, 0.19 } }, customer);
        // Two rates on one invoice, so the number of bookings need not equal the number of
        // invoices.
        invoice(QStringLiteral("RE-2025-002"), datevDay(2025, 2, 20), { { 250.5, 0.19 }, { 40, 0.07 } }, customer);
    }

    std::unique_ptr<ActiveCompany> active;
    // Filled when the panel is asked, before anything is written, so a file whose write fails is
    // listed too.
    QList<ExportFile> savedFiles;
    // Where the save panel answers; the temporary folder when none.
    std::optional<QString> chosenPath;
    QList<MailDraft> mails;
    // Stays empty as long as each save the screens make succeeds.
    QList<Alert> saveAlerts;
};

// ---- Export screen --------------------------------------------------------------------------------

TEST_F(DatevViewsTest, PresetsSetWholeMonthsQuartersAndTheFiscalYearOfTheCompany)
{
    // With a start in July, 10 March 2025 still belongs to the year that began on 1 July 2024.
    company()->setDatevFiscalYearStartMonth(7);
    auto screen = exportView();
    // The first appearance shows the fiscal year up to today.
    EXPECT_EQ(screen->dateFrom().localDay(), QDate(2024, 7, 1));
    // The year is shown up to today, not to its end on 30 June.
    EXPECT_EQ(screen->dateTo().localDay(), QDate(2025, 3, 10));
    // The chips are used by index from here on, so the count is asserted first.
    ASSERT_EQ(screen->presetChips().size(), 3);
    EXPECT_EQ(screen->presetChips()[2]->text(), QStringLiteral("Aktuelles Wirtschaftsjahr"));

    // Last month is the whole of February, which has 28 days in 2025.
    QTest::mouseClick(screen->presetChips()[0], Qt::LeftButton);
    EXPECT_EQ(screen->dateFrom().localDay(), QDate(2025, 2, 1));
    EXPECT_EQ(screen->dateTo().localDay(), QDate(2025, 2, 28));
    ASSERT_TRUE(screen->preparation().has_value());
    // The click must also compute the check anew; a change of the two dates alone would leave the
    // old period in the preparation.
    EXPECT_EQ(screen->preparation()->dateFrom.localDay(), QDate(2025, 2, 1));

    // March lies in the first quarter, so the last full one reaches back into the previous year.
    QTest::mouseClick(screen->presetChips()[1], Qt::LeftButton);
    EXPECT_EQ(screen->dateFrom().localDay(), QDate(2024, 10, 1));
    EXPECT_EQ(screen->dateTo().localDay(), QDate(2024, 12, 31));
}

TEST_F(DatevViewsTest, ACalendarYearCompanyGetsTheYearChip)
{
    company();
    auto screen = exportView();
    // A fiscal year that starts in January is the calendar year, and the chip is worded to match.
    EXPECT_EQ(screen->presetChips()[2]->text(), QStringLiteral("Aktuelles Jahr"));
    EXPECT_EQ(screen->dateFrom().localDay(), QDate(2025, 1, 1));
}

// Both screens read the same defaults, so a click in one window has to move the switch in the
// other. The test covers the stored value, the drawn switch and the value the second screen
// computes with.
TEST_F(DatevViewsTest, TheCorrectionsSwitchIsOneValueForEveryWindow)
{
    company();
    auto first = exportView();
    auto second = exportView();
    EXPECT_TRUE(first->includeCorrections());
    EXPECT_TRUE(first->correctionsToggle()->isOn());
    // The switch is a choice of view, not a change of source data, so it must not raise this
    // counter in the other window.
    const int before = second->sourceRevision();
    QTest::mouseClick(first->correctionsToggle(), Qt::LeftButton);
    // True is the value for a missing key, so reading false proves that the click stored
    // something.
    EXPECT_FALSE(defaults().boolValue(QLatin1String(DatevExportView::includeCorrectionsKey), true));
    EXPECT_FALSE(second->correctionsToggle()->isOn());
    EXPECT_FALSE(second->includeCorrections());
    EXPECT_EQ(second->sourceRevision(), before);
}

TEST_F(DatevViewsTest, SwitchedOffOrWithoutAProfileOnlyThePointerShows)
{
    {
        // No profile has been inserted yet. The block ends this screen before the profile is
        // created, and the later part starts with a new one.
        auto screen = exportView();
        EXPECT_TRUE(screen->showsPointer());
        EXPECT_TRUE(screen->pointerCard()->isVisible());
        EXPECT_FALSE(screen->periodCard()->isVisible());
        // Without a profile nothing is prepared, so code that reads the preparation has to check
        // for it.
        EXPECT_FALSE(screen->preparation().has_value());
        // The first appearance without a profile still sets the calendar year.
        EXPECT_EQ(screen->dateFrom().localDay(), QDate(2025, 1, 1));
    }
    // The profile exists now but has the export switched off, which has to look the same as having
    // none.
    CompanyProfile* profile = company();
    profile->setDatevEnabled(false);
    auto screen = exportView();
    EXPECT_TRUE(screen->pointerCard()->isVisible());
    EXPECT_FALSE(screen->checkCard()->isVisible());
    render(screen.get(), standardSize, QStringLiteral("datev-export-off.png"));

    // Switching it on in the settings brings the cards at once.
    profile->setDatevEnabled(true);
    // The open screen learns of the change from the save, so it is not rebuilt or refreshed by
    // hand here.
    ASSERT_SAVED(view());
    TestSupport::deliverQueued();
    EXPECT_FALSE(screen->pointerCard()->isVisible());
    EXPECT_TRUE(screen->checkCard()->isVisible());
}

TEST_F(DatevViewsTest, AnExportablePeriodShowsItsFiguresTheFileNameAndSavesTheBatch)
{
    company();
    februaryInvoices();
    auto screen = exportView();
    // Runs the preset's action directly; clicking the chips is covered by the preset test above.
    screen->applyLastMonth();
    ASSERT_TRUE(screen->isExportable());
    EXPECT_EQ(screen->figureValue(0)->text(), QStringLiteral("2"));
    // The expected count comes from the preparation, so this checks that the figure shows the
    // right value and leaves the booking rules to other tests.
    EXPECT_EQ(screen->figureValue(1)->text(), QString::number(screen->preparation()->bookings.size()));
    // The third figure is debit minus credit. Both sides use the same formatting, so a difference
    // means the wrong amount.
    EXPECT_EQ(screen->figureValue(2)->text(),
        DatevExportService::centsText(screen->preparation()->sollCents() - screen->preparation()->habenCents()));
    EXPECT_TRUE(screen->csvButton()->isEnabled());
    EXPECT_TRUE(screen->mailButton()->isEnabled());
    EXPECT_TRUE(screen->fileNameLabel()->isVisible());
    EXPECT_EQ(screen->fileNameLabel()->text(), QStringLiteral("EXTF_Buchungsstapel_20250201_20250228.csv"));
    // februaryInvoices creates one client with a debtor number, hence the 1.
    EXPECT_EQ(screen->masterDataCaption()->text(),
        QStringLiteral("Debitoren/Kreditoren-Datei (EXTF) mit Name und Anschrift des 1 Kunden mit Debitorennummer."));
    render(screen.get(), standardSize, QStringLiteral("datev-export-exportable.png"));
    render(screen.get(), minimumSize, QStringLiteral("datev-export-exportable-minimum.png"));
    render(screen.get(), tallSize, QStringLiteral("datev-export-exportable-tall.png"));

    QTest::mouseClick(screen->csvButton(), Qt::LeftButton);
    ASSERT_EQ(savedFiles.size(), 1);
    EXPECT_EQ(savedFiles[0].fileName, QStringLiteral("EXTF_Buchungsstapel_20250201_20250228.csv"));
    EXPECT_EQ(savedFiles[0].contentType, ExportContentType::commaSeparatedText);
    // No path was chosen, so the panel answered with the temporary folder and the suggested name.
    QFile written(m_dir.filePath(savedFiles[0].fileName));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Compares the file on disk with the bytes offered to the panel, which rules out any
    // conversion of text or line ends while writing.
    EXPECT_EQ(bytes, savedFiles[0].data);
    EXPECT_TRUE(bytes.startsWith("\"EXTF\";700;21;\"Buchungsstapel\";13;"));
    EXPECT_TRUE(openAlerts().isEmpty());

    // The debtor file goes through the same panel, so it becomes the second entry.
    QTest::mouseClick(screen->masterDataButton(), Qt::LeftButton);
    ASSERT_EQ(savedFiles.size(), 2);
    EXPECT_TRUE(savedFiles[1].fileName.startsWith(QStringLiteral("EXTF_Debitoren_Stammdaten_")));
    EXPECT_EQ(savedFiles[1].contentType, ExportContentType::commaSeparatedText);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(savedFiles[1].fileName)));
}

TEST_F(DatevViewsTest, AFailedWriteIsToldInAnAlert)
{
    company();
    februaryInvoices();
    // The folder fehlt does not exist and opening a file for writing creates no folders, so the
    // write has to fail.
    chosenPath = m_dir.filePath(QStringLiteral("fehlt/EXTF.csv"));
    auto screen = exportView();
    screen->applyLastMonth();
    QTest::mouseClick(screen->csvButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    // One entry shows that the panel was asked and the failure came after it.
    EXPECT_EQ(savedFiles.size(), 1);
    EXPECT_FALSE(QFile::exists(*chosenPath));
    ASSERT_EQ(openAlerts().size(), 1);
    EXPECT_EQ(openAlerts()[0]->text(), QStringLiteral("Export fehlgeschlagen"));
}

TEST_F(DatevViewsTest, TheMailCarriesSubjectBodyAndTheBatchWithGermanDatesInAnyLanguage)
{
    company();
    februaryInvoices();
    // Set before the screen is built. The dates in the mail have to stay German, as the tax
    // adviser's file is German whatever language the program shows.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    auto screen = exportView();
    screen->applyLastMonth();
    QTest::mouseClick(screen->mailButton(), Qt::LeftButton);
    ASSERT_EQ(mails.size(), 1);
    // English tables have no text of their own for it: the German one, with the German dates.
    EXPECT_EQ(mails[0].subject, QStringLiteral("DATEV-Buchungsstapel 01.02.2025 bis 28.02.2025"));
    // The draft leaves the address to the user.
    EXPECT_TRUE(mails[0].recipients.isEmpty());
    ASSERT_EQ(mails[0].attachments.size(), 1);
    EXPECT_EQ(mails[0].attachments[0].fileName, QStringLiteral("EXTF_Buchungsstapel_20250201_20250228.csv"));
    EXPECT_EQ(mails[0].attachments[0].contentType, ExportContentType::commaSeparatedText);
    EXPECT_TRUE(mails[0].attachments[0].data.startsWith("\"EXTF\""));

    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    // Builds the draft again from the same preparation and file, without another click, to check
    // the text in German.
    const MailDraft german = DatevExportView::mailDraft(*screen->preparation(),
        { mails[0].attachments[0].data, mails[0].attachments[0].fileName });
    EXPECT_EQ(german.subject, QStringLiteral("DATEV-Buchungsstapel 01.02.2025 bis 28.02.2025"));
    // Start and end are compared; the part between them is left open.
    EXPECT_TRUE(german.body.startsWith(QStringLiteral("anbei der DATEV-Buchungsstapel (EXTF-CSV) aus Quorvel.\n\nDer Stapel")));
    EXPECT_TRUE(german.body.endsWith(QStringLiteral("Zahlungseingänge sind nicht enthalten.")));
}

TEST_F(DatevViewsTest, WithoutAMailProgramTheUserIsToldAndNothingIsComposed)
{
    company();
    februaryInvoices();
    // Replaces the true from SetUp before the screen opens.
    MailComposer::overrideCanComposeMail(false);
    auto screen = exportView();
    screen->applyLastMonth();
    QTest::mouseClick(screen->mailButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    // An empty list shows that the check comes before the draft is handed over.
    EXPECT_TRUE(mails.isEmpty());
    ASSERT_EQ(openAlerts().size(), 1);
    // Compares the first seven characters, the program's name, and leaves the rest of the wording
    // free.
    EXPECT_EQ(openAlerts()[0]->informativeText().left(7), QStringLiteral("Quorvel"));
}

TEST_F(DatevViewsTest, BlockingFindingsDisableTheBatchAndAClickThatFindsThemWritesNothing)
{
    CompanyProfile* profile = company();
    // Two digits are too few, since an adviser number needs four to seven. This blocks the export
    // although the invoices themselves are in order.
    profile->setDatevBeraterNumber(QStringLiteral("12"));
    februaryInvoices();
    auto screen = exportView();
    screen->applyLastMonth();
    ASSERT_TRUE(screen->preparation()->hasBlockingIssues());
    EXPECT_FALSE(screen->csvButton()->isEnabled());
    EXPECT_FALSE(screen->mailButton()->isEnabled());
    EXPECT_FALSE(screen->fileNameLabel()->isVisible());
    // The period does contain invoices, so the notes about an empty period and about a clean check
    // must both stay hidden; otherwise they would contradict the finding.
    EXPECT_FALSE(screen->noInvoicesLabel()->isVisible());
    EXPECT_FALSE(screen->noFindingsRow()->isVisible());
    // Each row is a pair of icon name and text. The blocking finding stands first with the
    // octagon, while warnings use the triangle.
    const auto rows = screen->findingRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].first, QStringLiteral("xmark.octagon.fill"));
    EXPECT_TRUE(rows[0].second.contains(QStringLiteral("Beraternummer")));
    render(screen.get(), standardSize, QStringLiteral("datev-export-blocking.png"));

    // A click (here: the action the buttons run) whose fresh preparation blocks shows the alert.
    screen->shareCSV();
    // The disabled buttons would swallow a mouse click, so both actions are called directly. Each
    // one prepares anew and must stop before the panel or the mail is reached.
    screen->mailToTaxAdviser();
    TestSupport::deliverQueued();
    EXPECT_TRUE(savedFiles.isEmpty());
    EXPECT_TRUE(mails.isEmpty());
    // Two refused actions ran, so the test asks for at least one alert and reads the first.
    ASSERT_FALSE(openAlerts().isEmpty());
    EXPECT_EQ(openAlerts()[0]->text(), QStringLiteral("DATEV-Export nicht möglich"));
}

TEST_F(DatevViewsTest, WarningsLeaveTheBatchExportableAndAnEmptyPeriodSaysSo)
{
    CompanyProfile* profile = company();
    // A revenue account of the wrong length only warns.
    profile->setDatevAccountMappingData(DatevRateMappingEntry::encodeList({ [] {
        DatevRateMappingEntry row;
        row.rate = 0.19;
        // Five digits where company() sets a length of four.
        row.revenueAccount = QStringLiteral("84000");
        row.isAutomatik = true;
        return row;
    }() }));
    invoice(QStringLiteral("RE-2025-001"), datevDay(2025, 2, 3), { { 100, 0.19 } });
    auto screen = exportView();
    screen->applyLastMonth();
    ASSERT_FALSE(screen->preparation()->hasBlockingIssues());
    // Asserted so that the loop over the rows below stands for a real finding.
    ASSERT_FALSE(screen->preparation()->issues.isEmpty());
    EXPECT_TRUE(screen->isExportable());
    EXPECT_TRUE(screen->fileNameLabel()->isVisible());
    for (const auto& row : screen->findingRows())
        EXPECT_EQ(row.first, QStringLiteral("exclamationmark.triangle.fill"));

    // The only invoice is from February, so the last quarter is empty. That disables the button as
    // well, but with the note instead of a finding.
    screen->applyLastQuarter();
    EXPECT_TRUE(screen->preparation()->bookings.isEmpty());
    EXPECT_TRUE(screen->noInvoicesLabel()->isVisible());
    EXPECT_FALSE(screen->csvButton()->isEnabled());
    EXPECT_FALSE(screen->fileNameLabel()->isVisible());
}

TEST_F(DatevViewsTest, ADebtorFileThatCannotBeMadeIsToldAndWithoutNumberedClientsItIsNotOffered)
{
    CompanyProfile* profile = company();
    // An invoice without a client, so no debtor number exists in the store.
    invoice(QStringLiteral("RE-2025-001"), datevDay(2025, 2, 3), { { 100, 0.19 } });
    auto screen = exportView();
    EXPECT_FALSE(screen->masterDataButton()->isEnabled());
    EXPECT_EQ(screen->masterDataCaption()->text(),
        QStringLiteral("Kein Kunde hat bisher eine DATEV-Debitorennummer (Kunden-Editor oder Einstellungen → DATEV-Export)."));

    // Inserted while the screen is open; the button has to become available after the save alone.
    client(QStringLiteral("Baumschule Linde GmbH"), QStringLiteral("10001"));
    // A letter makes the client number invalid. The button depends on the numbered client and not
    // on this number, so the failure appears only on the click.
    profile->setDatevMandantNumber(QStringLiteral("x"));
    ASSERT_SAVED(view());
    TestSupport::deliverQueued();
    EXPECT_TRUE(screen->masterDataButton()->isEnabled());
    QTest::mouseClick(screen->masterDataButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    // The file could not be made, so the panel was never asked.
    EXPECT_TRUE(savedFiles.isEmpty());
    ASSERT_EQ(openAlerts().size(), 1);
    EXPECT_EQ(openAlerts()[0]->text(), QStringLiteral("Debitoren-Stammdaten nicht erstellt"));
}

TEST_F(DatevViewsTest, IssuingOrPayingElsewhereRecomputesWhileAnExpenseDoesNot)
{
    company();
    // A draft with an empty number must not count, which gives the 0 below.
    Invoice* draft = invoice(QString(), datevDay(2025, 2, 10), { { 80, 0.19 } });
    draft->setStatusRaw(QStringLiteral("draft"));
    auto* expense = view().insert<Expense>();
    auto screen = exportView();
    screen->applyLastMonth();
    EXPECT_EQ(screen->preparation()->invoiceCount, 0);

    const int revision = screen->sourceRevision();
    // The expense is changed twice, once in another context with a merge and once in this one,
    // because both ways send a change notice. Neither may count, since expenses are no part of the
    // batch.
    saveInAnotherContextAndMerge(controller(), *expense, [](ObjectContext&, ManagedObject& record) {
        static_cast<Expense&>(record).setUpdatedAt(datevDay(2025, 3, 9));
    });
    TestSupport::deliverQueued();
    expense->setUpdatedAt(datevDay(2025, 3, 10));
    ASSERT_SAVED(view());
    TestSupport::deliverQueued();
    EXPECT_EQ(screen->sourceRevision(), revision);

    saveInAnotherContext(controller(), *draft, [](ObjectContext&, ManagedObject& record) {
        // The record is the other context's own object for the draft, so the cast back to Invoice
        // holds.
        auto& issued = static_cast<Invoice&>(record);
        issued.setStatusRaw(QStringLiteral("sent"));
        issued.setInvoiceNumber(QStringLiteral("RE-2025-010"));
    });
    // The count follows the notification in a later turn of the event loop.
    TestSupport::waitUntil([&] { return screen->sourceRevision() > revision && screen->preparation()->invoiceCount == 1; });
    // The result of the wait is dropped, so the checks repeat its two conditions and show which
    // one failed after a timeout.
    EXPECT_GT(screen->sourceRevision(), revision);
    EXPECT_EQ(screen->preparation()->invoiceCount, 1);
    EXPECT_EQ(screen->figureValue(0)->text(), QStringLiteral("1"));

    const int issued = screen->sourceRevision();
    saveInAnotherContext(controller(), *draft, [](ObjectContext& other, ManagedObject& record) {
        // The payment is created in the other context and linked to that context's invoice;
        // records of two contexts must not be mixed.
        auto* paid = other.insert<InvoicePayment>();
        paid->setKindRaw(QStringLiteral("payment"));
        // Pays the invoice in full: 80 net at 19 % is 95.20 gross.
        paid->setAmount(95.2);
        paid->setDate(datevDay(2025, 3, 1));
        paid->setInvoice(&static_cast<Invoice&>(record));
    });
    TestSupport::waitUntil([&] { return screen->sourceRevision() > issued; });
    EXPECT_GT(screen->sourceRevision(), issued);
}

// The changed company is not the one being shown. The save counts all the same, so the screen
// recomputes for DATEV settings of additional companies too.
TEST_F(DatevViewsTest, SavingAnAdditionalCompanysDatevSettingsRecomputes)
{
    company();
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Hofladen Sonnenhof"));
    auto screen = exportView();
    const int revision = screen->sourceRevision();
    other->setDatevBeraterNumber(QStringLiteral("29099"));
    ASSERT_SAVED(view());
    // The change is saved in the screen's own context, so delivering the queued calls is enough
    // and no wait is needed.
    TestSupport::deliverQueued();
    EXPECT_GT(screen->sourceRevision(), revision);
}

// ---- Settings page --------------------------------------------------------------------------------

TEST_F(DatevViewsTest, SwitchedOffOnlyActivationChecklistAndSaveShowAndEditsReachTheGuard)
{
    CompanyProfile* profile = company();
    profile->setDatevEnabled(false);
    auto screen = settingsView();
    // Attached before the first click so that the guard hears of it.
    UnsavedChangesGuard* guard = UnsavedChangesGuard::attach(screen.get());
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(screen->card(QStringLiteral("activation"))->isVisible());
    EXPECT_TRUE(screen->card(QStringLiteral("checklist"))->isVisible());
    EXPECT_FALSE(screen->card(QStringLiteral("accounts"))->isVisible());
    EXPECT_FALSE(screen->cancelButton()->isVisible());
    render(screen.get(), standardSize, QStringLiteral("datev-settings-off.png"));

    // The cards follow the form, not the stored profile: they appear although nothing has been
    // saved yet.
    QTest::mouseClick(screen->enabledToggle(), Qt::LeftButton);
    EXPECT_TRUE(screen->card(QStringLiteral("accounts"))->isVisible());
    EXPECT_TRUE(screen->hasChanges());
    EXPECT_TRUE(guard->hasChanges());
    EXPECT_TRUE(screen->cancelButton()->isVisible());
    // Back at the stored value there is nothing to save. Changes are found by comparing values,
    // not by remembering that something was touched.
    QTest::mouseClick(screen->enabledToggle(), Qt::LeftButton);
    EXPECT_FALSE(screen->hasChanges());
    EXPECT_FALSE(guard->hasChanges());
}

TEST_F(DatevViewsTest, TheFormLoadsWithFallbacksAndRenders)
{
    CompanyProfile* profile = company();
    // company() sets no collective debtor number, so the field shows a fallback that depends on
    // this length: seven digits for accounts of six.
    profile->setDatevSachkontenLength(6);
    auto screen = settingsView();
    EXPECT_EQ(screen->field(QStringLiteral("sammeldebitor"))->text(), QStringLiteral("1000000"));
    EXPECT_EQ(screen->field(QStringLiteral("beraterNumber"))->text(), QStringLiteral("29098"));
    EXPECT_EQ(screen->monthPicker()->shownText(), QStringLiteral("Januar"));
    QMenu months;
    // The menu is filled on request, so the test fills one itself. Its actions count from 0, which
    // puts March at index 2.
    screen->monthPicker()->populateMenu(months);
    ASSERT_EQ(months.actions().size(), 12);
    EXPECT_EQ(months.actions().at(2)->text(), QStringLiteral("März"));
    EXPECT_EQ(screen->lengthPicker()->shownText(), QStringLiteral("6"));
    EXPECT_FALSE(screen->hasChanges()) << "showing the stored values is no edit";
    // Triggers the entry as a choice by the user would. The form stores the month from 1, so index
    // 2 becomes 3.
    months.actions().at(2)->trigger();
    EXPECT_EQ(screen->form().fiscalYearStartMonth, 3);
    EXPECT_TRUE(screen->hasChanges());
    EXPECT_FALSE(screen->flatRateFields()->isVisible());
    render(screen.get(), standardSize, QStringLiteral("datev-settings-on.png"));
    render(screen.get(), minimumSize, QStringLiteral("datev-settings-on-minimum.png"));
    render(screen.get(), tallSize, QStringLiteral("datev-settings-on-tall.png"));
}

TEST_F(DatevViewsTest, TheChartPickerMovesUntouchedDefaultsAndRestoreOverwritesThemAll)
{
    company();
    auto screen = settingsView();
    QLineEdit* small = screen->field(QStringLiteral("kleinunternehmerAccount"));
    QLineEdit* notTaxable = screen->field(QStringLiteral("notTaxableAccount"));
    // Cleared first so that the typed digits replace the default. Keys are sent instead of setText
    // to pass through the same path as the user's typing.
    notTaxable->clear();
    QTest::keyClicks(notTaxable, QStringLiteral("8195"));
    // The second segment is SKR04.
    screen->chartPicker()->segment(1)->click();
    EXPECT_EQ(screen->form().kontenrahmen, DatevKontenrahmen::skr04);
    // This field still held the default of the old chart, so it moves to the new one. The typed
    // 8195 below is the user's own and stays.
    EXPECT_EQ(small->text(), QStringLiteral("4184"));
    EXPECT_EQ(notTaxable->text(), QStringLiteral("8195"));
    // Fields left empty show the new chart's default as a placeholder, so it has to move as well.
    EXPECT_EQ(screen->field(QStringLiteral("marginTaxed"))->placeholderText(), QStringLiteral("4134"));
    render(screen.get(), tallSize, QStringLiteral("datev-settings-skr04.png"));

    QTest::mouseClick(screen->restoreButton(), Qt::LeftButton);
    // Restoring replaces even the typed 8195 with the default of the chart chosen now, SKR04.
    EXPECT_EQ(notTaxable->text(), QStringLiteral("4338"));
    EXPECT_EQ(screen->form().rateEntries[0].revenueAccount, QStringLiteral("4400"));
}

TEST_F(DatevViewsTest, RateRowsFilterTheTaxKeyAddRatesAndEditTheirRowById)
{
    company();
    auto screen = settingsView();
    // The 0 % row of the chart has no automatic account, so its BU field shows.
    const DatevRateMappingEntry zero = screen->form().rateEntries.last();
    QWidget* row = screen->revenueRow(zero.id);
    ASSERT_NE(row, nullptr);
    auto* taxKey = row->findChild<QLineEdit*>(QStringLiteral("buKey"));
    ASSERT_NE(taxKey, nullptr);
    taxKey->clear();
    // The key field takes digits only, so the a is dropped while typing and never reaches the
    // form.
    QTest::keyClicks(taxKey, QStringLiteral("3a"));
    EXPECT_EQ(taxKey->text(), QStringLiteral("3"));
    EXPECT_EQ(screen->form().rateEntries.last().buKey, QStringLiteral("3"));

    // The 7 with a blank before it keeps the button disabled, while 7,5 with the German decimal
    // comma is accepted and stored as 0.075.
    QTest::keyClicks(screen->newRateField(), QStringLiteral(" 7"));
    EXPECT_FALSE(screen->addRateButton()->isEnabled());
    screen->newRateField()->clear();
    QTest::keyClicks(screen->newRateField(), QStringLiteral("7,5"));
    ASSERT_TRUE(screen->addRateButton()->isEnabled());
    QTest::mouseClick(screen->addRateButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->newRateField()->text().isEmpty());
    // There were three rows before. The new one takes its place by falling rate, so 7.5 % lands at
    // index 1 and the 0 % row stays last.
    ASSERT_EQ(screen->form().rateEntries.size(), 4);
    EXPECT_DOUBLE_EQ(screen->form().rateEntries[1].rate, 0.075);

    // The zero row was drawn anew; typing into it still edits that row.
    auto* account = screen->revenueRow(zero.id)->findChild<QLineEdit*>(QStringLiteral("account"));
    account->clear();
    QTest::keyClicks(account, QStringLiteral("8200"));
    EXPECT_EQ(screen->form().rateEntries.last().revenueAccount, QStringLiteral("8200"));
    // If the row wrote by its old index, the 8200 would land in another rate; the new row has to
    // stay without an account.
    EXPECT_EQ(screen->form().rateEntries[1].revenueAccount, QString());
}

TEST_F(DatevViewsTest, NumbersTheExportWouldRefuseAreNamedAtTheirFieldAndNotSaved)
{
    CompanyProfile* profile = company();
    auto screen = settingsView();
    QLineEdit* adviser = screen->field(QStringLiteral("beraterNumber"));
    adviser->clear();
    // The field lets the semicolon in and names the problem beside it, so the user sees what was
    // typed. The export refuses the same kind of number.
    QTest::keyClicks(adviser, QStringLiteral("29;98"));
    QLineEdit* client = screen->field(QStringLiteral("mandantNumber"));
    client->clear();
    QTest::keyClicks(client, QStringLiteral("0"));
    // The problem lines are found by the field's name with Problem added.
    auto* adviserProblem = screen->findChild<QLabel*>(QStringLiteral("beraterNumberProblem"));
    auto* clientProblem = screen->findChild<QLabel*>(QStringLiteral("mandantNumberProblem"));
    ASSERT_NE(adviserProblem, nullptr);
    ASSERT_NE(clientProblem, nullptr);
    EXPECT_TRUE(adviserProblem->isVisibleTo(screen.get()));
    EXPECT_EQ(adviserProblem->text(), LocalizedStrings::text(QStringLiteral("identifier.datevAdviserNumber.invalid")));
    EXPECT_TRUE(clientProblem->isVisibleTo(screen.get()));
    render(screen.get(), standardSize, QStringLiteral("datev-settings-refused-numbers.png"));

    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    QMessageBox* alert = nullptr;
    // The alert opens in a later turn of the event loop. The condition also stores the pointer, so
    // it is set once the wait has succeeded.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        alert = screen->findChild<QMessageBox*>(QStringLiteral("identifierRefusalAlert"));
        return alert && alert->isVisible();
    }));
    EXPECT_EQ(alert->text(), LocalizedStrings::text(QStringLiteral("identifier.refused.title")));
    // The alert puts the field's label before the same text that stands at the field, and it lists
    // both numbers rather than only the first.
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("Beraternummer: ")
        + LocalizedStrings::text(QStringLiteral("identifier.datevAdviserNumber.invalid"))));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("Mandantennummer: ")));
    // The refusal comes before the profile is touched, and the form keeps its input as an open
    // change.
    EXPECT_EQ(profile->datevBeraterNumber(), QStringLiteral("29098"));
    EXPECT_FALSE(screen->savedLabel()->isVisible());
    EXPECT_TRUE(screen->hasChanges());
    alert->close();

    // Mended, both save and their lines go.
    adviser->clear();
    QTest::keyClicks(adviser, QStringLiteral("29099"));
    client->clear();
    QTest::keyClicks(client, QStringLiteral("10002"));
    // The line goes while typing, before any save.
    EXPECT_FALSE(adviserProblem->isVisibleTo(screen.get()));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    EXPECT_EQ(profile->datevBeraterNumber(), QStringLiteral("29099"));
    EXPECT_EQ(profile->datevMandantNumber(), QStringLiteral("10002"));
}

TEST_F(DatevViewsTest, SaveWithTheShortcutShowsTheLabelForTwoSecondsAndAFailureKeepsTheInput)
{
    CompanyProfile* profile = company();
    auto screen = settingsView();
    QLineEdit* adviser = screen->field(QStringLiteral("beraterNumber"));
    adviser->clear();
    // The blanks are typed on purpose: the stored number is trimmed, the field keeps what was
    // typed, and the comparison still finds no change.
    QTest::keyClicks(adviser, QStringLiteral(" 29099 "));
    EXPECT_TRUE(screen->hasChanges());
    // The shortcut is sent to the field that has the input, so it must work while a field is being
    // edited.
    QTest::keyClick(adviser, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(screen->hasChanges());
    EXPECT_TRUE(screen->savedLabel()->isVisible());
    EXPECT_EQ(profile->datevBeraterNumber(), QStringLiteral("29099"));
    EXPECT_EQ(adviser->text(), QStringLiteral(" 29099 "));
    // Allows 200 ms beyond the two seconds for a slow machine.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen->savedLabel()->isVisible(); }, 2200)) << "the note goes after two seconds";

    // From here on writes to the profile's table fail, which stands for a store that cannot be
    // written.
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CompanyProfile"));
    // Removes the trailing blank, so the 1 joins the digits: 290991 has six digits and is valid.
    // The save therefore gets past the number check and fails in the store.
    QTest::keyClick(adviser, Qt::Key_Backspace);
    QTest::keyClicks(adviser, QStringLiteral("1"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    ASSERT_EQ(saveAlerts.size(), 1);
    EXPECT_EQ(saveAlerts[0].title, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(screen->hasChanges());
    EXPECT_FALSE(screen->savedLabel()->isVisible());
    EXPECT_EQ(adviser->text(), QStringLiteral(" 290991"));
    // The profile is back at the last saved number while the field keeps the new one, so the user
    // can try again.
    EXPECT_EQ(profile->datevBeraterNumber(), QStringLiteral("29099"));
}

TEST_F(DatevViewsTest, DebtorNumbersAreAssignedAndTheSectionReportsThem)
{
    company();
    // Three clients without a number, which is the count the button names.
    for (const QString& name : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") })
        client(name, std::nullopt);
    auto screen = settingsView();
    ASSERT_TRUE(screen->assignButton()->isVisible());
    EXPECT_EQ(screen->assignButton()->text(), QStringLiteral("Debitorennummern automatisch vergeben (3 Kunden)"));
    EXPECT_FALSE(screen->allAssignedLabel()->isVisible());
    QTest::mouseClick(screen->assignButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->assignButton()->isVisible());
    // After the click the result line replaces the button; the note that all clients are numbered
    // would only repeat it.
    EXPECT_FALSE(screen->allAssignedLabel()->isVisible());
    EXPECT_EQ(screen->assignedLabel()->text(), QStringLiteral("3 Debitorennummern vergeben."));
    // The numbering saves on its own and does not wait for the form's save button.
    EXPECT_FALSE(view().hasPendingChanges());
    // The form itself is untouched by the assignment.
    EXPECT_FALSE(screen->hasChanges());
}

TEST_F(DatevViewsTest, SaveAndNumberingStayWithTheCompanyTheFormWasOpenedFor)
{
    CompanyProfile* main = company();
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Hofladen Sonnenhof"));
    Client* ownClient = client(QStringLiteral("Stammkunde"), std::nullopt);
    // The page takes its company now, while the main one is active. The switch below happens
    // behind its back, as with a second window.
    auto screen = settingsView();
    active->select(CompanyScope::additional(other->id()), view());
    // Makes sure the switch took place; otherwise the test would pass without proving anything.
    ASSERT_EQ(active->profile(), other);

    QLineEdit* adviser = screen->field(QStringLiteral("beraterNumber"));
    adviser->clear();
    QTest::keyClicks(adviser, QStringLiteral("31415"));
    screen->save();
    EXPECT_EQ(main->datevBeraterNumber(), QStringLiteral("31415"));
    // The other company never had a number, so any value here would mean that the save went to the
    // active company.
    EXPECT_EQ(other->datevBeraterNumber(), std::nullopt);
    // Called directly like save above. The client belongs to the main company and gets 10001, the
    // first number given out.
    screen->assignDebtorNumbers();
    EXPECT_EQ(ownClient->datevDebitorNumber(), QStringLiteral("10001"));
}

TEST_F(DatevViewsTest, FlatRateFieldsShowForTheSchemeOrAKeptBeverageAccount)
{
    CompanyProfile* profile = company();
    // No flat-rate scheme is set, so only this account keeps the fields on show; a stored value
    // must not become invisible.
    profile->setDatevFlatRateBeverageAccount(QStringLiteral("8410"));
    auto screen = settingsView();
    EXPECT_TRUE(screen->flatRateFields()->isVisible());
    // Selecting and deleting counts as typing by the user. The fields go as soon as the account is
    // empty, without a save.
    screen->field(QStringLiteral("flatRateBeverageAccount"))->selectAll();
    QTest::keyClick(screen->field(QStringLiteral("flatRateBeverageAccount")), Qt::Key_Delete);
    EXPECT_FALSE(screen->flatRateFields()->isVisible());

    profile->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    // Opens a second page because the scheme is read from the profile, which settingsView saves
    // beforehand.
    auto scheme = settingsView();
    EXPECT_TRUE(scheme->flatRateFields()->isVisible());
}
