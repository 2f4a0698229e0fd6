// The settings root: its rows and cards for one or several companies, the about card with version
// and system, the legal addresses, and the navigation to a settings screen and back.
#include "LayoutCheck.h"
#include "ShellFixture.h"
#include "csv_import/views/CSVImportView.h"
#include "csv_import/views/DataImportHubView.h"

#include "app/logic/LegalPages.h"
#include "app/StoredLogoMigration.h"
#include "app/SettingsView.h"
#include "settings/defaults/views/InvoiceDefaultsView.h"
#include "settings/views/PDFTemplateSettingsView.h"
#include "ui/views/ModernActionButton.h"
#include "UnsavedChangesQuestion.h"
#include "app/logic/SystemInfo.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include "catalog/views/UnitSettingsView.h"
#include "receipts/views/ExpenseSettingsView.h"
#include "company/views/SettingsActionRow.h"
#include "company/views/SettingsCard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>

// Drives the settings view by looking up rows by object name, clicking them and inspecting the
// current screen. The fixture puts one main company into the store and refreshes the window's
// company from it before a test builds its view. Later company changes reach an open view through
// the same refresh, so it has to follow each change. Two groups of cases need no fixture and check
// the system description and the legal addresses alone. The last test works on the store and
// converts logos without opening a view.
class SettingsRoot : public ShellTest
{
protected:
    void SetUp() override
    {
        // Comes first because the following steps use the store and the window's company that the
        // base fixture provides.
        ShellTest::SetUp();
        addMainProfile(QStringLiteral("Muster GmbH"));
        m_company->refresh(view());
    }

    // The names of the rows of the rows card, top to bottom.
    static QStringList rowNames(const SettingsView& settings)
    {
        QStringList names;
        // The order is that of the object tree, not of positions on screen, so it matches top to
        // bottom only while rows are created in display order.
        for (SettingsActionRow* row : settings.rowsCard()->findChildren<SettingsActionRow*>()) {
            // Asks whether the row would show if its card were shown, so a row hidden on purpose
            // is left out even when the card itself is not on screen.
            if (row->isVisibleTo(settings.rowsCard()))
                names.append(row->objectName());
        }
        return names;
    }
};

TEST_F(SettingsRoot, OneCompanyOffersAddingOneBelowTheProfile)
{
    SettingsView settings(services(), nullptr);
    settings.resize(900, 1100);
    settings.show();
    EXPECT_FALSE(settings.companyCard()->isVisible());
    // Compares the whole list, so a missing, additional or moved row fails. The list stands in
    // parentheses because the macro would otherwise split it at its commas.
    EXPECT_EQ(rowNames(settings),
        (QStringList { QStringLiteral("companyProfile"), QStringLiteral("companyAdd"), QStringLiteral("invoiceDefaults"),
            QStringLiteral("units"), QStringLiteral("design"), QStringLiteral("eInvoice"), QStringLiteral("expenses"),
            QStringLiteral("dataImport"), QStringLiteral("datev"), QStringLiteral("backup") }));
    EXPECT_EQ(settings.row(QStringLiteral("units"))->titleText(), QStringLiteral("Einheiten"));
    EXPECT_EQ(settings.row(QStringLiteral("backup"))->titleText(), QStringLiteral("Datensicherung"));
    EXPECT_EQ(settings.row(QStringLiteral("companyProfile"))->subtitleText(),
        QStringLiteral("Name, Adresse, Logo und Kontaktdaten"));

    // A second company replaces the add row by the company card.
    addAdditionalCompany(QStringLiteral("Tochter KG"));
    // The view is already open at this point, so the checks below also prove that it follows a
    // refresh without being rebuilt.
    m_company->refresh(view());
    EXPECT_TRUE(settings.companyCard()->isVisible());
    EXPECT_FALSE(rowNames(settings).contains(QStringLiteral("companyAdd")));
}

TEST_F(SettingsRoot, AnArchivedCompanyAloneShowsTheCompanyCard)
{
    AdditionalCompany* archived = addAdditionalCompany(QStringLiteral("Alt GmbH"));
    // Leaves the main company as the only active one. The card must still appear, so an archived
    // company counts here too.
    archived->setArchivedAt(Date::now());
    ASSERT_TRUE(view().saveIfChanged().ok());
    m_company->refresh(view());
    SettingsView settings(services(), nullptr);
    settings.show();
    EXPECT_TRUE(settings.companyCard()->isVisible());
    // The lookup itself gives null, which means the row does not exist in this state rather than
    // being merely hidden.
    EXPECT_EQ(settings.row(QStringLiteral("companyAdd")), nullptr);
}

TEST_F(SettingsRoot, AboutCardNamesVersionAndSystem)
{
    SettingsView settings(services(), nullptr);
    settings.resize(900, 1200);
    settings.show();
    EXPECT_TRUE(settings.versionLabel()->text().startsWith(QStringLiteral("Version ")));
    // When the application has set no version, the label is expected to show 1.0 instead.
    EXPECT_TRUE(settings.versionLabel()->text().contains(QCoreApplication::applicationVersion().isEmpty()
            ? QStringLiteral("1.0")
            : QCoreApplication::applicationVersion()));
    // qVersion() names the Qt library loaded at run time, which can differ from the one the
    // program was built with.
    EXPECT_TRUE(settings.systemLabel()->text().endsWith(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_EQ(settings.systemLabel()->text(), SystemInfo::description());

    EXPECT_THAT(LayoutCheck::picture(&settings, QCoreApplication::applicationDirPath(), QStringLiteral("settings-root.png")),
        testing::IsEmpty());
}

TEST_F(SettingsRoot, ARowOpensItsScreenAndBackLeadsHome)
{
    SettingsView settings(services(), nullptr);
    settings.show();
    // Kept so that the end of the test can tell a return to the same widget from a newly built
    // root screen.
    QWidget* root = settings.currentScreen();
    settings.row(QStringLiteral("units"))->click();
    ASSERT_NE(settings.currentScreen(), root);
    EXPECT_NE(settings.currentScreen()->findChild<UnitSettingsView*>(), nullptr);
    // Searched inside the current screen, so it is the back button of the screen just opened.
    auto* back = settings.currentScreen()->findChild<QPushButton*>(QStringLiteral("settingsBack"));
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_EQ(settings.currentScreen(), root);
}

TEST_F(SettingsRoot, TheExpensesRowOpensTheExpenseSettings)
{
    SettingsView settings(services(), nullptr);
    settings.show();
    QWidget* root = settings.currentScreen();
    // Checked before the row is used, so a missing row ends the test with a failure instead of a
    // crash.
    ASSERT_NE(settings.row(QStringLiteral("expenses")), nullptr);
    EXPECT_EQ(settings.row(QStringLiteral("expenses"))->titleText(), QStringLiteral("Ausgaben und Belege"));
    settings.row(QStringLiteral("expenses"))->click();
    ASSERT_NE(settings.currentScreen(), root);
    EXPECT_NE(settings.currentScreen()->findChild<ExpenseSettingsView*>(), nullptr);
}

TEST_F(SettingsRoot, TheDesignRowOpensTheDesignScreenOfTheWindowsCompany)
{
    SettingsView settings(services(), nullptr);
    settings.show();
    QWidget* root = settings.currentScreen();
    ASSERT_NE(settings.row(QStringLiteral("design")), nullptr);
    EXPECT_EQ(settings.row(QStringLiteral("design"))->titleText(), QStringLiteral("PDF-Design"));
    settings.row(QStringLiteral("design"))->click();
    auto* design = settings.currentScreen()->findChild<PDFTemplateSettingsView*>();
    ASSERT_NE(design, nullptr);
    ASSERT_NE(design->profile(), nullptr);
    // The name set in SetUp shows that the screen edits the window's company.
    EXPECT_EQ(design->profile()->companyName(), QStringLiteral("Muster GmbH"));

    // Unsaved input is asked about; confirming the screen's discard leaves it.
    design->selectTemplate(DesignSettings::Template::compact);
    EXPECT_TRUE(design->guard()->hasChanges());
    // With changes pending, cancel does not leave at once but raises the confirmation checked
    // next.
    design->guard()->cancel();
    ASSERT_TRUE(design->guard()->isConfirmingDiscard());
    // Finds the discard button by its role, so the test does not depend on the button's wording.
    for (QAbstractButton* button : design->guard()->discardConfirmation()->buttons()) {
        if (design->guard()->discardConfirmation()->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    // Lets queued events run before the check, as the way back to the root may pass through the
    // event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.currentScreen(), root);
}

TEST_F(SettingsRoot, DataImportOpensTheHubWhoseEntriesOpenTheWizard)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    m_company->refresh(view());
    SettingsView settings(services(), nullptr);
    settings.show();
    ASSERT_NE(settings.row(QStringLiteral("dataImport")), nullptr);
    EXPECT_EQ(settings.row(QStringLiteral("dataImport"))->subtitleText(), QStringLiteral("Kunden und Positionen aus CSV importieren"));
    settings.row(QStringLiteral("dataImport"))->click();
    auto* hub = settings.currentScreen()->findChild<DataImportHubView*>();
    ASSERT_NE(hub, nullptr);
    // Entries are addressed by import kind, and the same kind must arrive in the wizard's model
    // below.
    hub->entry(ImportKind::catalog)->click();
    ASSERT_NE(hub->wizard(), nullptr);
    EXPECT_EQ(hub->wizard()->model().kind(), ImportKind::catalog);
    // The window shows the main company, so the import must be scoped to it.
    EXPECT_EQ(hub->wizard()->model().info().scope, CompanyScope::main());
}

TEST_F(SettingsRoot, TheInvoiceSettingsOpenTheDocumentDefaultsOfTheWindowsCompany)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    m_company->refresh(view());
    SettingsView settings(services(), nullptr);
    settings.show();
    settings.row(QStringLiteral("invoiceDefaults"))->click();
    auto* screen = settings.currentScreen()->findChild<InvoiceDefaultsView*>();
    ASSERT_NE(screen, nullptr);
    // Compares pointers: the form must work on the very profile object the window uses, not on
    // another one with equal values.
    EXPECT_EQ(screen->form().profile(), m_company->profile());
    EXPECT_TRUE(screen->resetButton()->isVisibleTo(screen)) << "nothing issued yet";
    screen->resetButton()->click();
    ASSERT_NE(screen->resetConfirmation(), nullptr) << "asked first";
    // Rejecting closes the question without a reset, so the edit that follows is made on a form
    // still in use.
    screen->resetConfirmation()->reject();

    // Leaving with an edit asks first; discarding goes back to the list.
    screen->form().edit([](auto& values) { values.defaultPaymentTermDays = 30; });
    // Cancelling is expected to be available once the form holds an edit.
    ASSERT_TRUE(screen->cancelButton()->isVisibleTo(screen));
    screen->cancelButton()->click();
    QMessageBox* question = UnsavedChangesQuestion::shown(screen);
    ASSERT_NE(question, nullptr);
    UnsavedChangesQuestion::answer(question, QMessageBox::DestructiveRole);
    // The result is ignored on purpose. The expectation after it gives the verdict and, on
    // failure, prints the name of the screen that was actually showing.
    TestSupport::waitUntil([&] { return settings.currentScreen()->objectName() == QStringLiteral("settingsRoot"); });
    EXPECT_EQ(settings.currentScreen()->objectName(), QStringLiteral("settingsRoot"));
}

TEST(SystemInfoAlone, ReadsTheDistributionFromOsRelease)
{
    // The cases cover the order of choice: PRETTY_NAME alone is enough, otherwise NAME and VERSION
    // are joined, so 'Fedora Linux' and "40 (Workstation)" give "Fedora Linux 40 (Workstation)".
    // Comment lines are skipped, either kind of quote is stripped and escaped quotes are resolved.
    // ID alone gives an empty name.
    const std::pair<QByteArray, QString> cases[] = {
        { "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)" },
        { "# comment\nNAME='Fedora Linux'\nVERSION=\"40 (Workstation)\"\n", "Fedora Linux 40 (Workstation)" },
        { "PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\"" },
        { "ID=arch\n", "" },
    };
    for (const auto& [content, expected] : cases) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(content);
        // Closing flushes the content, which is then read through the file's name. The file itself
        // stays until the object goes out of scope at the end of the pass.
        file.close();
        EXPECT_EQ(SystemInfo::distributionName(file.fileName()), expected) << content.constData();
    }
    // A file that cannot be found gives an empty name, the same answer as a file without a usable
    // one.
    EXPECT_EQ(SystemInfo::distributionName(QStringLiteral("/nonexistent/os-release")), QString());
}

TEST(LegalPagesAlone, FollowTheLanguage)
{
    // Ends in a slash, since the expected addresses are formed by plain joining.
    const QString base = QStringLiteral("https://www.example.com/quorvel/");
    // A region is dropped, so "de-CH" leads to the German pages and "fr-CA" to the French. "pl",
    // "nl" and an empty language fall back to English.
    const std::tuple<QString, QString, QString> cases[] = {
        { QStringLiteral("de"), QStringLiteral("de/datenschutz/"), QStringLiteral("de/impressum/") },
        { QStringLiteral("de-CH"), QStringLiteral("de/datenschutz/"), QStringLiteral("de/impressum/") },
        { QStringLiteral("fr-CA"), QStringLiteral("fr/confidentialite/"), QStringLiteral("fr/mentions-legales/") },
        { QStringLiteral("pl"), QStringLiteral("en/privacy/"), QStringLiteral("en/imprint/") },
        { QStringLiteral("nl"), QStringLiteral("en/privacy/"), QStringLiteral("en/imprint/") },
        { QString(), QStringLiteral("en/privacy/"), QStringLiteral("en/imprint/") },
    };
    for (const auto& [language, privacy, imprint] : cases) {
        const LegalPages pages = LegalPages::forLanguage(language, base);
        EXPECT_EQ(pages.privacy.toString(), base + privacy) << qPrintable(language);
        EXPECT_EQ(pages.imprint.toString(), base + imprint) << qPrintable(language);
    }
    // Only a web address serves as base; a broken setting gives no link rather than a wrong one.
    EXPECT_FALSE(LegalPages::forLanguage(QStringLiteral("de"), QStringLiteral("file:///etc/")).privacy.isValid());
    EXPECT_FALSE(LegalPages::forLanguage(QStringLiteral("de"), QStringLiteral("kein link")).imprint.isValid());
}

TEST_F(SettingsRoot, StoredVectorLogosBecomeRasterImagesOnce)
{
    // The 40 by 20 size matters: its two to one ratio is checked again on the converted image.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                           "<rect width=\"40\" height=\"20\" fill=\"#0a7\"/></svg>";
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    other->setLogoData(svg);
    QImage raster(8, 8, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before it is encoded.
    raster.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    raster.save(&buffer, "PNG");
    // Additional companies are a type of their own, so this fetch returns main profiles only, and
    // the fixture has added one.
    auto* main = view().fetch<CompanyProfile>(CompanyProfile::fetchRequest()).value().first();
    main->setLogoData(png);
    // Saving first leaves the context without changes, so pending changes found after the
    // migration could only come from the migration.
    ASSERT_TRUE(view().saveIfChanged().ok());

    // Counts converted logos: the SVG is one, the PNG of the main company is not included.
    EXPECT_EQ(StoredLogoMigration::rasterizeStoredVectorLogos(view()), 1);
    ASSERT_TRUE(other->logoData());
    EXPECT_TRUE(other->logoData()->startsWith("\x89PNG"));
    // Enlarged by 25.6 with its proportions kept: 40 becomes 1024 and 20 becomes 512.
    EXPECT_EQ(QImage::fromData(*other->logoData()).size(), QSize(1024, 512));
    EXPECT_EQ(main->logoData(), png) << "a raster logo stays as it is";
    // The migration has to save its own result, as the test does not save after it.
    EXPECT_FALSE(view().hasChanges());
    // The converted logo is no longer a vector image, so a second run finds none and returns zero.
    // Running it again therefore changes nothing.
    EXPECT_EQ(StoredLogoMigration::rasterizeStoredVectorLogos(view()), 0) << "nothing left to do";
}
