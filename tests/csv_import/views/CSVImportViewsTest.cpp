// The import wizard and the data-import hub offscreen: every step with clicks and typed values, the
// "Fehler" alert, the template download, and a PNG of each step in the build folder.
#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "UmlautDots.h"

#include "company/ActiveCompany.h"
#include "csv_import/ImportTemplate.h"
#include "csv_import/views/CSVImportFileStep.h"
#include "csv_import/views/CSVImportMappingStep.h"
#include "csv_import/views/CSVImportPreviewStep.h"
#include "csv_import/views/CSVImportResultStep.h"
#include "csv_import/views/CSVImportView.h"
#include "csv_import/views/DataImportHubView.h"
#include "csv_import/views/PreviewRowCardDelegate.h"
#include "csv_import/views/PreviewRowListModel.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SegmentedPicker.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the import wizard and the hub through their widgets and checks the texts, counts and
// colours they show. The fixture sets German as the language and stores a company profile and one
// client, which the first row of the client file repeats. Loading a file and building the preview
// run in the background, so a test calls workDone before it fetches the widget of the next step
// with stepView. Alerts and the end of a commit are awaited with waitUntil. Pictures go to
// RENDER_DIR, and renderSizes also fails on layout problems.
void render(QWidget* widget, const QString& name)
{
    TestSupport::deliverQueued();
    widget->grab().save(QStringLiteral(RENDER_DIR "/") + name);
}

// A wizard step at the smallest size its layout allows, at the sheet's own size and in a tall sheet,
// each through the layout check; the standard picture keeps the plain name, the others carry "-min"
// and "-tall".
void renderSizes(QWidget* widget, const QString& name)
{
    // Read before the check resizes the widget, since the tall size takes its width from here and
    // the plain picture its whole size.
    const QSize standard = widget->size();
    const QString stem = name.chopped(4);
    // A widget can have a hint, a set minimum or both. expandedTo takes the larger value for width
    // and height separately, so neither limit is undercut.
    const QSize smallest = widget->minimumSizeHint().expandedTo(widget->minimumSize());
    const QList<LayoutCheck::WindowSize> sizes { { QStringLiteral("-min"), smallest },
        { QStringLiteral("-tall"), QSize(standard.width(), 2600) }, { QString(), standard } };
    EXPECT_THAT(LayoutCheck::checkAtSizes(widget, sizes, QStringLiteral(RENDER_DIR), name), testing::IsEmpty());
}

// GoogleTest makes a new fixture object for each test, so the profile and the folder of files are
// not shared between tests.
class CSVImportViewsTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the lines below already insert into its view.
        StoreTest::SetUp();
        // The tests compare German texts word for word, so the language is set before a widget is
        // made.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
        profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        // Name and customer number are those of the first data row of clientFile, which the
        // preview therefore reports as already stored.
        auto* stored = view().insert<Client>();
        stored->setIsCompany(true);
        stored->setCompanyName(QStringLiteral("Probstein GmbH"));
        stored->setCustomerNumber(QStringLiteral("K-042"));
        // The wizard is given the container and not this view, so the records are saved before a
        // test makes one.
        ASSERT_SAVED(view());
    }

    // Returns the path of the written file. The QFile is closed when the function ends, so its
    // data is on disk before the caller opens the path. A second call with the same name replaces
    // the earlier content.
    QString writeFile(const QByteArray& data, const QString& name = QStringLiteral("kunden.csv"))
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // The caller owns the wizard. It is shown because isVisible() is false for a child of a hidden
    // window, and 600 by 680 is the size renderSizes then takes as the standard one.
    std::unique_ptr<CSVImportView> wizard(ImportKind kind = ImportKind::clients)
    {
        auto made = std::make_unique<CSVImportView>(kind, profile, controller().container());
        made->resize(600, 680);
        made->show();
        return made;
    }

    // Deletes its folder, with the files the test wrote, when the fixture is destroyed.
    QTemporaryDir files;
    CompanyProfile* profile = nullptr;
};

// Until the wizard's load or preview has published its result: each ends with `workingChanged`.
bool workDone(CSVImportView& screen)
{
    // The signal tells of a change and not of its direction, so the flag is asked again after each
    // one. When the work has already ended the loop is skipped and the result is true. A wait
    // without a signal gives up after QSignalSpy's default of five seconds, and the caller's
    // ASSERT_TRUE then fails instead of hanging.
    while (screen.model().isWorking()) {
        QSignalSpy ended(&screen.model(), &CSVImportViewModel::workingChanged);
        if (!ended.wait())
            return false;
    }
    return true;
}

// Four data rows, one for each outcome in the preview: index 0 is the stored client, index 1 is
// new, index 2 lacks a last name and index 3 repeats index 1. The eighth header is empty on
// purpose. The literal is split after \x9F because the following "e" is a hex digit and would be
// read as part of the escape.
const QByteArray clientFile = "Kundentyp;Firmenname;Nachname;Stra\xC3\x9F" "e;PLZ;Ort;Kundennummer;;E-Mail\n"
                              "Unternehmen;Probstein GmbH;;Hauptstr. 1;10115;Berlin;K-042;;\n"
                              "Privat;;Korff;Seeweg 3;80331;M\xC3\xBCnchen;;;lena@korff.de\n"
                              "Privat;;;Ring 9;50667;K\xC3\xB6ln;;;\n"
                              "Privat;;Korff;Seeweg 3;80331;M\xC3\xBCnchen;;;lena@korff.de\n";

TEST_F(CSVImportViewsTest, FileStepShowsItsCardAndOffersTheTemplate)
{
    auto screen = wizard(ImportKind::catalog);
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Positionen importieren"));
    EXPECT_TRUE(screen->cancelButton()->isVisible());
    auto* file = qobject_cast<CSVImportFileStep*>(screen->stepView());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->templateButton()->text(), QStringLiteral("Beispiel-Vorlage herunterladen"));
    renderSizes(screen.get(), QStringLiteral("csv-import-file-step.png"));
    // The sheet never shrinks below the room its steps need.
    screen->resize(100, 100);
    EXPECT_EQ(screen->size(), CSVImportView::smallestSize());
    screen->resize(600, 680);

    const QString path = files.filePath(QStringLiteral("Vorlage-Positionen.csv"));
    // The saved file must match the template byte for byte, and saving it must leave the wizard on
    // its first step.
    ASSERT_TRUE(screen->saveTemplate(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), ImportTemplate::data(ImportKind::catalog));
    EXPECT_EQ(screen->model().step(), CSVImportViewModel::Step::pickFile);
    // The folder "fehlt" does not exist, so the file cannot be created. The call returns false and
    // the wizard reports it in an alert.
    EXPECT_FALSE(screen->saveTemplate(files.filePath(QStringLiteral("fehlt/Vorlage.csv"))));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() != nullptr; }));
    screen->errorAlert()->close();
}

TEST_F(CSVImportViewsTest, ErrorAlertIsTitledFehlerAndShowsTheSameErrorAgain)
{
    auto screen = wizard();
    screen->openFile(writeFile(QByteArray()));
    ASSERT_TRUE(workDone(*screen));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() != nullptr; }));
    EXPECT_EQ(screen->errorAlert()->text(), QStringLiteral("Fehler"));
    EXPECT_EQ(screen->errorAlert()->informativeText(), QStringLiteral("Die Datei ist leer."));
    render(screen->errorAlert(), QStringLiteral("csv-import-error-alert.png"));
    // Closing the alert must also clear the message in the model, which the check after the wait
    // confirms.
    QTest::mouseClick(screen->errorAlert()->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() == nullptr; }));
    EXPECT_FALSE(screen->model().errorMessage());
    // The same error a second time: an alert that appeared only when the message text changed
    // would stay away here.
    screen->openFile(writeFile(QByteArray()));
    ASSERT_TRUE(workDone(*screen));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() != nullptr; }));
    EXPECT_EQ(screen->model().step(), CSVImportViewModel::Step::pickFile);
    screen->errorAlert()->close();

    // A workbook saved under a .csv name is told apart, with the way out.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() == nullptr; }));
    // The length is passed because the data contains zero bytes. Without it QByteArray would stop
    // at the first one and keep 5 of the 27 bytes.
    screen->openFile(writeFile(QByteArray("PK\x03\x04\x14\x00\x06\x00[Content_Types].xml", 27)));
    ASSERT_TRUE(workDone(*screen));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() != nullptr; }));
    EXPECT_TRUE(screen->errorAlert()->informativeText().contains(QStringLiteral("keine CSV-Datei, sondern eine Tabellendatei")));
    render(screen->errorAlert(), QStringLiteral("csv-import-spreadsheet-alert.png"));
    screen->errorAlert()->close();

    // A file beyond the import's limit is refused before it is read.
    QFile big(files.filePath(QStringLiteral("gross.csv")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit. resize sets the length, so the test need not build that much data
    // in memory.
    ASSERT_TRUE(big.resize(CSVImportEngine::maximumFileSize + 1));
    big.close();
    // The earlier alert has to be gone first, or the next wait would find it and end before the
    // new one is shown.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() == nullptr; }));
    screen->openFile(big.fileName());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->errorAlert() != nullptr; }));
    EXPECT_EQ(screen->errorAlert()->informativeText(), LocalizedStrings::text(QStringLiteral("csvImport.fileTooLarge")));
    screen->errorAlert()->close();
}

TEST_F(CSVImportViewsTest, ReadingShowsItsProgressAndCancelStopsIt)
{
    // A copy, so appending leaves the shared clientFile unchanged. With its 4 rows and the 40000
    // added here the file has 40004, enough work for the reading to be cancelled on the way.
    QByteArray file = clientFile;
    for (int i = 0; i < 40000; ++i)
        file += "Privat;;Korff " + QByteArray::number(i) + ";Seeweg 3;80331;M\xC3\xBCnchen;;;\n";
    auto screen = wizard();
    auto* progress = screen->findChild<QProgressBar*>(QStringLiteral("workProgress"));
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isVisible());
    screen->openFile(writeFile(file));
    // Checked right after the call, with no wait between, so openFile itself must set the working
    // state and show the bar.
    EXPECT_TRUE(screen->model().isWorking());
    EXPECT_TRUE(progress->isVisible()) << "the window answers while the file is read, and shows how far it is";
    // During a reading this button stops the reading and the wizard stays open. With nothing
    // running, as in the hub test, it closes the wizard.
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->model().isWorking());
    EXPECT_FALSE(progress->isVisible());
    // The worker is waited for and its queued events are delivered before the step is checked.
    // Without both, a result arriving late could slip past the check.
    screen->model().waitForWorkers();
    TestSupport::deliverQueued();
    EXPECT_EQ(screen->model().step(), CSVImportViewModel::Step::pickFile) << "the cancelled reading publishes nothing";

    // Read to its end, the file reaches the mapping with all its rows.
    screen->openFile(writeFile(file));
    ASSERT_TRUE(workDone(*screen));
    EXPECT_FALSE(progress->isVisible());
    auto* mapping = qobject_cast<CSVImportMappingStep*>(screen->stepView());
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->rowCountLabel()->text(), QStringLiteral("40004"));
}

TEST_F(CSVImportViewsTest, MappingStepShowsTheFileAndKeepsTheButtonWhileRequiredFieldsLackAColumn)
{
    auto screen = wizard();
    screen->openFile(writeFile(clientFile));
    ASSERT_TRUE(workDone(*screen));
    auto* mapping = qobject_cast<CSVImportMappingStep*>(screen->stepView());
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->delimiterPicker()->currentText(), QStringLiteral("Semikolon ;"));
    EXPECT_EQ(mapping->encodingLabel()->text(), QStringLiteral("UTF-8"));
    EXPECT_EQ(mapping->rowCountLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(mapping->columnPicker(QStringLiteral("street"))->currentText(), QStringLiteral("Straße"));
    // The empty eighth header is offered by its number.
    EXPECT_EQ(mapping->columnPicker(QStringLiteral("phone"))->itemText(8), QStringLiteral("Spalte 8"));
    EXPECT_TRUE(mapping->continueButton()->isEnabled());
    EXPECT_TRUE(mapping->banner()->missingFields().isEmpty());
    EXPECT_EQ(mapping->columnPicker(QStringLiteral("companyName"))->currentText(), QStringLiteral("Firmenname"));
    EXPECT_EQ(mapping->columnPicker(QStringLiteral("lastName"))->currentText(), QStringLiteral("Nachname"));
    renderSizes(screen.get(), QStringLiteral("csv-import-mapping.png"));

    QComboBox* street = mapping->columnPicker(QStringLiteral("street"));
    // Entry 0 stands for no column, so entry n is the file's column n counted from 1. Setting the
    // index from code does not emit activated, which Qt sends for a user's choice, so the test
    // emits it itself.
    street->setCurrentIndex(0);
    Q_EMIT street->activated(0);
    EXPECT_EQ(mapping->banner()->missingFields(), QStringList({ QStringLiteral("Straße und Hausnummer") }));
    EXPECT_FALSE(mapping->continueButton()->isEnabled());
    ASSERT_NE(mapping->fieldTitle(QStringLiteral("street")), nullptr);
    // The mark belongs to the field that lacks a column: the postal code still has one and keeps
    // the normal colour.
    EXPECT_EQ(mapping->fieldTitle(QStringLiteral("street"))->palette().color(QPalette::WindowText), DesignTokens::orange())
        << "the required field without a column is marked";
    EXPECT_EQ(mapping->fieldTitle(QStringLiteral("postalCode"))->palette().color(QPalette::WindowText), DesignTokens::primary());
    auto* mappingCard = mapping->findChild<QWidget*>(QStringLiteral("mappingCard"));
    ASSERT_NE(mappingCard, nullptr);
    // The two widgets can have different parents, so both positions are mapped to the wizard
    // before they are compared.
    EXPECT_LT(mapping->banner()->mapTo(screen.get(), QPoint()).y(), mappingCard->mapTo(screen.get(), QPoint()).y())
        << "the message is seen before the long list of columns";
    renderSizes(screen.get(), QStringLiteral("csv-import-mapping-missing.png"));
    // Choosing for the last name the column of the company name takes it from that field.
    QComboBox* last = mapping->columnPicker(QStringLiteral("lastName"));
    Q_EMIT last->activated(2);
    // A column serves one field at a time, so the company name falls back to entry 0. The button
    // is enabled again below although that field has no column, so it does not count as missing
    // here.
    EXPECT_EQ(mapping->columnPicker(QStringLiteral("companyName"))->currentIndex(), 0);
    Q_EMIT street->activated(4);
    EXPECT_TRUE(mapping->continueButton()->isEnabled());
    EXPECT_EQ(mapping->fieldTitle(QStringLiteral("street"))->palette().color(QPalette::WindowText), DesignTokens::primary());

    // Another delimiter reloads the file with a fresh automatic mapping.
    Q_EMIT mapping->delimiterPicker()->activated(1);
    ASSERT_TRUE(workDone(*screen));
    // Fetched anew, because the reload may have replaced the step widget that the older pointer
    // refers to.
    auto* reloaded = qobject_cast<CSVImportMappingStep*>(screen->stepView());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->delimiterPicker()->currentText(), QStringLiteral("Komma ,"));
    EXPECT_FALSE(reloaded->continueButton()->isEnabled());
}

// The banner of required fields without a column comes, changes and goes as the user maps the
// columns, in a mapping that opened complete and in one that opened lacking three: no picker moves,
// at each size of the sheet.
TEST_F(CSVImportViewsTest, NoPickerMovesWhenTheMissingFieldsBannerComesChangesOrGoes)
{
    // The address headers say nothing a field could match, so street, postal code and city open
    // without a column. The values still stand in columns 4 to 6, as in clientFile.
    const QByteArray withoutAddress = "Kundentyp;Firmenname;Nachname;Angabe 1;Angabe 2;Angabe 3\n"
                                      "Unternehmen;Probstein GmbH;;Hauptstr. 1;10115;Berlin\n";
    const struct
    {
        const char* name;
        QByteArray file;
    } cases[] = { { "opened complete", clientFile }, { "opened lacking the address", withoutAddress } };
    const QList<QSize> sizes { CSVImportView::smallestSize(), QSize(600, 680), QSize(600, 2600) };
    for (const auto& [name, file] : cases) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromLatin1(name)).arg(size.height()).toStdString());
            // A new wizard for each file and size, so the choices made in one pass do not carry
            // over into the next.
            auto screen = wizard();
            screen->openFile(writeFile(file));
            ASSERT_TRUE(workDone(*screen));
            auto* mapping = qobject_cast<CSVImportMappingStep*>(screen->stepView());
            ASSERT_TRUE(mapping);
            screen->resize(size);
            LayoutCheck::settle(screen.get());
            // The street, postal code and city columns as the file names them.
            const int street = 4, postalCode = 5, city = 6;
            // Returns the action instead of running it, so that movedThrough can perform the steps
            // one after another. The key is kept as a pointer, which is fine for the string
            // literals passed here.
            const auto choose = [mapping](const char* key, int entry) {
                return [mapping, key, entry] {
                    QComboBox* picker = mapping->columnPicker(QString::fromLatin1(key));
                    picker->setCurrentIndex(entry);
                    Q_EMIT picker->activated(entry);
                };
            };
            // Builds the check for a step: the banner lists exactly this many fields, and it is
            // visible only when the count is above zero.
            const auto missing = [mapping](int count) {
                return [mapping, count] {
                    return mapping->banner()->missingFields().size() == count
                        && mapping->banner()->isVisible() == (count > 0);
                };
            };
            // The state on opening picks the walk. A complete mapping goes through 0, 1, 2, 1, 0
            // missing fields, and one without the address through 3, 2, 1, 0, 1, so the banner
            // appears, changes and disappears in both.
            const QList<LayoutCheck::Step> steps = mapping->banner()->missingFields().isEmpty()
                ? QList<LayoutCheck::Step> {
                      { QStringLiteral("the street left out"), choose("street", 0), missing(1) },
                      { QStringLiteral("the postal code left out too"), choose("postalCode", 0), missing(2) },
                      { QStringLiteral("the street mapped again"), choose("street", street), missing(1) },
                      { QStringLiteral("the postal code mapped again"), choose("postalCode", postalCode), missing(0) },
                  }
                : QList<LayoutCheck::Step> {
                      { QStringLiteral("the street mapped"), choose("street", street), missing(2) },
                      { QStringLiteral("the postal code mapped"), choose("postalCode", postalCode), missing(1) },
                      { QStringLiteral("the city mapped"), choose("city", city), missing(0) },
                      { QStringLiteral("the city left out again"), choose("city", 0), missing(1) },
                  };
            // The file goes into the picture's name as 1 or 2, as the case names contain spaces.
            // The first file at height 680 gives csv-import-mapping-banner-1-680.
            EXPECT_THAT(LayoutCheck::movedThrough(screen.get(), steps, QStringLiteral(RENDER_DIR),
                            QStringLiteral("csv-import-mapping-banner-%1-%2").arg(file == clientFile ? 1 : 2).arg(size.height())),
                testing::IsEmpty());
            EXPECT_THAT(LayoutCheck::problems(screen.get()), testing::IsEmpty());
        }
    }
}

TEST_F(CSVImportViewsTest, PreviewCountsFollowEditsInTheCardsAndTheCommitWrites)
{
    auto screen = wizard();
    screen->openFile(writeFile(clientFile));
    ASSERT_TRUE(workDone(*screen));
    QTest::mouseClick(qobject_cast<CSVImportMappingStep*>(screen->stepView())->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(workDone(*screen));
    auto* preview = qobject_cast<CSVImportPreviewStep*>(screen->stepView());
    ASSERT_TRUE(preview);
    // Of the four rows, index 1 can be imported, 0 and 3 are duplicates and 2 has an error.
    // Duplicates are left out at first, so the commit button also says 1.
    EXPECT_EQ(preview->importableTile()->text(), QStringLiteral("1"));
    EXPECT_EQ(preview->duplicateTile()->text(), QStringLiteral("2"));
    EXPECT_EQ(preview->errorTile()->text(), QStringLiteral("1"));
    EXPECT_EQ(preview->errorTile()->palette().color(QPalette::WindowText), DesignTokens::red());
    EXPECT_EQ(preview->commitButton()->text(), QStringLiteral("1 importieren"));
    PreviewRowListModel* rows = preview->rowModel();
    EXPECT_EQ(rows->index(0).data(PreviewRowListModel::StatusRole).toString(), QStringLiteral("Bereits vorhanden"));
    EXPECT_EQ(rows->index(2).data(PreviewRowListModel::StatusRole).toString(), QStringLiteral("Nachname fehlt"));
    // With no name to show, the title falls back to the city. Once a last name is typed it becomes
    // "Brandt · Köln".
    EXPECT_EQ(rows->index(2).data(PreviewRowListModel::TitleRole).toString(), QStringLiteral("Köln"));
    EXPECT_EQ(rows->index(3).data(PreviewRowListModel::StatusRole).toString(), QStringLiteral("Doppelt in Datei (Zeile 3)"));
    renderSizes(screen.get(), QStringLiteral("csv-import-preview.png"));

    // The faulty card opened and mended in place: the counts follow each keystroke.
    preview->toggleExpanded(2);
    TestSupport::waitUntil(
        [&] { return preview->rowList()->findChild<QLineEdit*>(QStringLiteral("value.lastName")) != nullptr; });
    // The field exists only once the card is open, hence the wait before. If it never came, the
    // assertion below ends the test before the pointer is used.
    auto* lastName = preview->rowList()->findChild<QLineEdit*>(QStringLiteral("value.lastName"));
    ASSERT_TRUE(lastName);
    EXPECT_TRUE(lastName->isVisible());
    lastName->setFocus();
    // keyClicks sends the letters one by one, and the tiles are read straight after with no wait,
    // so the recount must happen while typing.
    QTest::keyClicks(lastName, QStringLiteral("Brandt"));
    EXPECT_EQ(preview->errorTile()->text(), QStringLiteral("0"));
    EXPECT_EQ(preview->errorTile()->palette().color(QPalette::WindowText), DesignTokens::secondary())
        << "no errors: the figure is neutral, not red";
    EXPECT_EQ(preview->importableTile()->text(), QStringLiteral("2"));
    EXPECT_EQ(rows->index(2).data(PreviewRowListModel::TitleRole).toString(), QStringLiteral("Brandt · Köln"));
    renderSizes(screen.get(), QStringLiteral("csv-import-preview-edited.png"));

    // The check box leaves a row out; "Aktualisieren" adds the duplicates to the commit.
    const QRect first = preview->rowList()->visualRect(rows->index(1));
    // The box is not looked up as a widget: the delegate gives its place within the row.
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list.
    QTest::mouseClick(preview->rowList()->viewport(), Qt::LeftButton, {}, PreviewRowCardDelegate::checkBoxRect(first).center());
    EXPECT_FALSE(screen->model().include(1));
    EXPECT_EQ(preview->importableTile()->text(), QStringLiteral("1"));
    preview->strategyPicker()->segment(1)->click();
    EXPECT_EQ(screen->model().strategy(), DedupStrategy::update);
    // Index 1 is left out. That leaves the mended row 2 and the duplicates 0 and 3, which makes 3.
    EXPECT_EQ(preview->commitButton()->text(), QStringLiteral("3 importieren"));

    QTest::mouseClick(preview->commitButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->model().step() == CSVImportViewModel::Step::done; }));
    auto* result = qobject_cast<CSVImportResultStep*>(screen->stepView());
    ASSERT_TRUE(result);
    EXPECT_FALSE(screen->cancelButton()->isVisible());
    EXPECT_EQ(result->titleLabel()->text(), QStringLiteral("Import abgeschlossen"));
    ASSERT_EQ(result->lines().size(), 2);
    EXPECT_EQ(result->lines()[0].first, QStringLiteral("Neu angelegt"));
    // The mended row and the repeat whose first row was left out are new; the stored company is updated.
    EXPECT_EQ(result->lines()[0].second->text(), QStringLiteral("2"));
    EXPECT_EQ(result->lines()[1].first, QStringLiteral("Aktualisiert"));
    EXPECT_EQ(result->lines()[1].second->text(), QStringLiteral("1"));
    renderSizes(screen.get(), QStringLiteral("csv-import-result.png"));
    bool dismissed = false;
    // Pressing the button only has to emit the request: closing the window is left to whoever
    // shows the wizard, so the test listens for the signal.
    QObject::connect(screen.get(), &CSVImportView::dismissRequested, [&] { dismissed = true; });
    QTest::mouseClick(result->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(dismissed);
}

TEST_F(CSVImportViewsTest, CapitalUmlautsKeepTheirDotsInThePreviewCards)
{
    // Two cards alike but for the dots of their capitals: the dots stand as high in the card as the
    // title's face draws them on a page of its own, none of them cut at the line's top.
    const QString& dotted = UmlautDots::dotted;
    const QString& plain = UmlautDots::plain;
    auto screen = wizard();
    // Apart from the company name both rows are the same, so a difference between their cards
    // comes from the title.
    screen->openFile(writeFile("Kundentyp;Firmenname;Nachname;Stra\xC3\x9F" "e;PLZ;Ort\n" "Unternehmen;" + dotted.toUtf8()
        + ";;Hauptstr. 1;10115;Berlin\n" "Unternehmen;" + plain.toUtf8() + ";;Hauptstr. 1;10115;Berlin\n"));
    ASSERT_TRUE(workDone(*screen));
    auto* mapping = qobject_cast<CSVImportMappingStep*>(screen->stepView());
    ASSERT_TRUE(mapping);
    QTest::mouseClick(mapping->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(workDone(*screen));
    auto* preview = qobject_cast<CSVImportPreviewStep*>(screen->stepView());
    ASSERT_TRUE(preview);
    PreviewRowListModel* rows = preview->rowModel();
    ASSERT_EQ(rows->rowCount(), 2);
    ASSERT_TRUE(rows->index(0).data(PreviewRowListModel::TitleRole).toString().startsWith(dotted));
    TestSupport::deliverQueued();
    // One grab serves both rows, so they are compared in the same state of painting.
    const QImage picture = preview->rowList()->viewport()->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    // Cuts a row out of the picture. visualRect counts logical pixels and the image device pixels,
    // so both are scaled: at a ratio of 2, a row at y 100 with height 80 is copied from y 200 with
    // height 160.
    const auto rowPicture = [&](int row) {
        const QRect rect = preview->rowList()->visualRect(rows->index(row));
        return picture.copy(QRect(rect.topLeft() * ratio, rect.size() * ratio));
    };

    // The same two titles in the card's title face, with room all round.
    const int dots = UmlautDots::freeDotRows(ScaledFont::font(FontSpec(TextStyle::Subheadline, QFont::DemiBold)), ratio);
    // With a count of zero the comparison below would hold for any picture, so the test first
    // makes sure that the dots can be seen at all.
    ASSERT_GT(dots, 0);
    // Dots cut off at the top leave fewer differing pixel rows. If the free drawing showed 3 and
    // the cards differed in 1, the check would fail.
    EXPECT_GE(UmlautDots::differingRows(rowPicture(0), rowPicture(1)), dots) << "the capitals of the first card lost their dots";
}

TEST_F(CSVImportViewsTest, FailedCommitShowsTheReasonBelowTheCard)
{
    auto screen = wizard();
    screen->openFile(writeFile(clientFile));
    ASSERT_TRUE(workDone(*screen));
    screen->model().buildPreview();
    ASSERT_TRUE(workDone(*screen));
    // Deleted after the preview is built, so the preview still succeeds and the commit is the
    // first step to miss the profile.
    view().deleteObject(profile);
    ASSERT_SAVED(view());
    screen->model().commit();
    // A failed commit also ends on the last step. The title, the reason and the figures tell it
    // apart from a success.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->model().step() == CSVImportViewModel::Step::done; }));
    auto* result = qobject_cast<CSVImportResultStep*>(screen->stepView());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->titleLabel()->text(), LocalizedStrings::text(QStringLiteral("csvImport.notSaved")));
    ASSERT_TRUE(result->failureLabel());
    EXPECT_EQ(result->failureLabel()->text(), QStringLiteral("Es ist noch kein Unternehmensprofil angelegt."));
    ASSERT_EQ(result->lines().size(), 2);
    EXPECT_EQ(result->lines()[1].first, QStringLiteral("Fehlgeschlagen"));
    // The failure counts the whole file, including the two duplicates and the faulty row, and the
    // second line takes the place of "Aktualisiert".
    EXPECT_EQ(result->lines()[1].second->text(), QStringLiteral("4"));
    EXPECT_EQ(result->lines()[0].second->text(), QStringLiteral("0"));
    EXPECT_EQ(result->lines()[0].second->palette().color(QPalette::WindowText), DesignTokens::secondary())
        << "nothing new is not shown as a success";
    EXPECT_EQ(result->lines()[1].second->palette().color(QPalette::WindowText), DesignTokens::red());
    renderSizes(screen.get(), QStringLiteral("csv-import-result-failed.png"));
}

TEST_F(CSVImportViewsTest, HubOpensAFreshWizardPerEntryAndFertigReturns)
{
    // Declared before the hub that receives it, so it is destroyed after the hub.
    ActiveCompany active(defaults());
    active.refresh(view());
    // The profile is handed over as a function that reads the fixture's member at the time of the
    // call.
    DataImportHubView hub(controller().container(), active, [this] { return profile; });
    hub.resize(700, 500);
    hub.show();
    // With the fixture's single company the hub shows no line that names it.
    EXPECT_EQ(hub.companyLine(), nullptr);
    renderSizes(&hub, QStringLiteral("csv-import-hub.png"));
    QTest::mouseClick(hub.entry(ImportKind::clients), Qt::LeftButton);
    ASSERT_TRUE(hub.wizard());
    EXPECT_EQ(hub.wizard()->model().kind(), ImportKind::clients);
    QTest::mouseClick(hub.wizard()->cancelButton(), Qt::LeftButton);
    // Cancelling must remove the wizard. The next entry then has to open a new one, with its own
    // kind and on the first step.
    EXPECT_FALSE(hub.wizard());
    QTest::mouseClick(hub.entry(ImportKind::catalog), Qt::LeftButton);
    ASSERT_TRUE(hub.wizard());
    EXPECT_EQ(hub.wizard()->model().kind(), ImportKind::catalog);
    EXPECT_EQ(hub.wizard()->model().step(), CSVImportViewModel::Step::pickFile);
}

} // namespace
