// The PDF design screen on screen: the draft against the stored profile, saving with its failure
// path, the cards bound to the draft, the preview refresh with its debounce, warm-up and render
// count, the hosted letterhead card with its zone editor, and the settings row that opens it.
// Pictures of the screen are left in the build folder.
#include "../catalog/CatalogTestSupport.h"
#include "FontCheck.h"
#include "LayoutCheck.h"
#include "MenuPicture.h"
#include "ActiveCompanyCountry.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "settings/views/LetterheadSettingsSection.h"
#include "settings/views/LetterheadZoneEditor.h"
#include "settings/views/PDFTemplateSettingsView.h"

#include "company/ActiveCompany.h"
#include "model/CompanyProfile.h"
#include "pdf/design/PDFFonts.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/settings/LetterheadZoneRules.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QBuffer>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using Template = DesignSettings::Template;

namespace {

// Texts come from the table of the current interface language, which SetUp fixes to German.
// Expectations built with this function follow a change of wording, while those written as German
// literals pin the wording itself.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// A letterhead as a user's layout program writes it: A4 pages with a printed head and a footer
// line; the second page's head ends the given millimetres below the top.
QByteArray letterheadPDF(int pages, double continuationHeadMM = 30,
    const QString& senderLine = QStringLiteral("Tischlerei Holzwerk · Lindenweg 4 · 79098 Freiburg"))
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins and at 72 dots per inch one painter unit is one point, counted from the
    // corner of the sheet. Millimetres times pointsPerMM therefore land where the number says: 210
    // mm come to about 595 units, the full A4 width.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    const double mm = PDFPageLayout::pointsPerMM;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        const QColor ink(20, 70, 140);
        if (page == 0) {
            // The first page's head is a block from 12 to 34 mm below the top, with the sender
            // line's baseline at 40 mm.
            painter.fillRect(QRectF(140 * mm, 12 * mm, 50 * mm, 22 * mm), ink);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
            painter.drawText(QPointF(20 * mm, 40 * mm), senderLine);
        } else {
            // The bar starts at 10 mm, so its height is the wanted end less 10: for 18 it is 8 mm
            // high and ends at 18 mm. The argument has to be above 10 for a head to be printed.
            painter.fillRect(QRectF(30 * mm, 10 * mm, 150 * mm, (continuationHeadMM - 10) * mm), ink);
        }
        painter.fillRect(QRectF(20 * mm, 270 * mm, 170 * mm, 1 * mm), ink);
    }
    // Ending the painter completes the PDF in the buffer. Left to the destructor, that would
    // happen only after the return value has been formed.
    painter.end();
    return pdf;
}

// One call of the save failure presenter, kept so that a test can check title and message without
// a dialog opening.
struct Alert
{
    QString title;
    QString message;
};

// Saves a picture of the widget and checks its layout. The picture is taken before the check, so a
// failing layout can be looked at in the build folder.
void render(QWidget* widget, const QString& name)
{
    // The letterhead's page pictures are read beside the interface.
    for (LetterheadZoneEditor* editor : widget->findChildren<LetterheadZoneEditor*>())
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !editor->isLoadingPictures(); }, 20000));
    // The layout has to come to rest first, or both the picture and the check would see an
    // intermediate state.
    LayoutCheck::settle(widget);
    widget->grab().save(QStringLiteral(SETTINGS_TEST_OUTPUT_DIR "/") + name);
    EXPECT_THAT(LayoutCheck::problems(widget), testing::IsEmpty()) << qPrintable(name);
}

} // namespace

// Runs the design screen on a fresh store in German. A test calls company(), sets what the profile
// should hold, then calls open(), which stores it all and builds the screen. Changes made to the
// screen afterwards live in its draft until it is saved.
class DesignScreenTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the store's view and the defaults used below come from
        // it.
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        // Failures are collected in alerts instead of being shown, so a failing save cannot hold
        // the test up with a dialog.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) { alerts.append({ title, message }); });
        active = std::make_unique<ActiveCompany>(defaults());
    }
    // Takes things down against the order of their making. The screen was built on the store's
    // view and on the active company, so it goes before both.
    void TearDown() override
    {
        screen.reset();
        // The presenter holds a pointer to this fixture and must not outlive it.
        setSaveFailureAlertPresenter({});
        active.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // Inserts a profile that stays pending until open() saves it. Whatever the test sets in
    // between is stored with it and counts as the saved state the draft is compared with.
    CompanyProfile* company(const QString& country = QStringLiteral("DE"))
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Tischlerei Holzwerk"));
        profile->setCountry(country);
        // The comparison is exact: "ch" in lower case is stored as the country but gets the German
        // address.
        const bool swiss = country == QStringLiteral("CH");
        profile->setStreet(swiss ? QStringLiteral("Zürcherstrasse 14") : QStringLiteral("Lindenweg 4"));
        profile->setPostalCode(swiss ? QStringLiteral("8400") : QStringLiteral("79098"));
        profile->setCity(swiss ? QStringLiteral("Winterthur") : QStringLiteral("Freiburg"));
        return profile;
    }

    // Stores pending changes, lets the active company find the profile and shows a new screen. A
    // second call replaces the first screen, so a reference from an earlier call is no longer
    // valid.
    PDFTemplateSettingsView& open(QSize size = { 1100, 900 })
    {
        // Saving here leaves the view without pending changes, so a later hasPendingChanges()
        // tells only of what happened after the screen was opened.
        EXPECT_TRUE(view().saveIfChanged().ok());
        active->refresh(view());
        screen = std::make_unique<PDFTemplateSettingsView>(view(), *active);
        screen->resize(size);
        screen->show();
        TestSupport::deliverQueued();
        return *screen;
    }

    // Waits for the given number of finished refreshes and a quiet screen.
    bool refreshed(int count)
    {
        // The count belongs to the current screen and starts again with each open(). A screen that
        // has reached the count but is already drawing again is waited for too; after a minute the
        // result is false, which is why callers assert it.
        return TestSupport::waitUntil(
            [&] { return screen->finishedRefreshCount() >= count && !screen->isRefreshing(); }, 60000);
    }

    // Enters the colour with real key events, so the field reacts as it does to a user. Backspace
    // clears the selected text and then each character is its own event: "#5856D6" makes eight,
    // one for clearing and seven for typing.
    void typeColour(const QString& typed)
    {
        QLineEdit* edit = screen->colourField()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
    }

    // Declared before the screen, so that it is destroyed after it even if TearDown did not get to
    // run.
    std::unique_ptr<ActiveCompany> active;
    std::unique_ptr<PDFTemplateSettingsView> screen;
    QList<Alert> alerts;
};

// ---- Draft and save --------------------------------------------------------------------------------

TEST_F(DesignScreenTest, StoredColourFormsAndUndoneChangesReportNothingUnsaved)
{
    // No hash, lower case, and surrounding white space: all three stand for #34C759. The screen
    // shows that form but must not report the difference in spelling as an unsaved change.
    for (const QString& stored : { QStringLiteral("34c759"), QStringLiteral("#34c759"), QStringLiteral(" 34C759\n") }) {
        SCOPED_TRACE(stored.toStdString());
        CompanyProfile* profile = company();
        profile->setAccentColorHex(stored);
        PDFTemplateSettingsView& design = open();
        EXPECT_FALSE(design.hasChanges());
        EXPECT_FALSE(design.guard()->hasChanges());
        EXPECT_EQ(design.swatchText(), QStringLiteral("#34C759"));
        EXPECT_EQ(design.checkedPresets(), QStringList { QStringLiteral("Grün") });

        // The change is undone by choosing the first template again, not by a reset. hasChanges()
        // must therefore compare the draft with the profile; a flag set at the first edit would
        // stay set.
        design.selectTemplate(Template::serif);
        EXPECT_TRUE(design.hasChanges());
        EXPECT_TRUE(design.guard()->hasChanges());
        qobject_cast<QAbstractButton*>(design.templateCard(Template::classic))->click();
        EXPECT_EQ(design.design().templateKind, Template::classic);
        EXPECT_FALSE(design.hasChanges());
        EXPECT_FALSE(design.guard()->hasChanges());
        // The screen goes before the profile it shows. With the profile deleted, the next round
        // has its own company as the only one.
        screen.reset();
        view().deleteObject(profile);
    }
}

TEST_F(DesignScreenTest, SavingNothingConfirmsAndLeavesTheProfileUntouched)
{
    CompanyProfile* profile = company();
    // A date 30 days back makes even a single write to the profile visible, which a date of today
    // might hide.
    const Date stamp = Date::now().addingDays(-30);
    profile->setUpdatedAt(stamp);
    profile->setAccentColorHex(QStringLiteral("#007AFF"));
    PDFTemplateSettingsView& design = open();
    // The stored colour is already in canonical form and the design is untouched, so this click
    // has nothing to write and still confirms.
    QTest::mouseClick(design.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(design.showingSaved());
    EXPECT_TRUE(design.savedConfirmation()->isVisible());
    EXPECT_EQ(profile->updatedAt(), stamp);
    EXPECT_EQ(profile->accentColorHex(), QStringLiteral("#007AFF"));
    EXPECT_FALSE(view().hasPendingChanges());
    // The confirmation goes away by itself; no further click or event from the test ends it.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !design.showingSaved(); }, 3000));
    EXPECT_FALSE(design.savedConfirmation()->isVisible());
}

TEST_F(DesignScreenTest, WithoutAStoredColourTheFirstSaveStoresTheInitialOne)
{
    CompanyProfile* profile = company();
    // A stored text that is no colour counts as none, so the screen starts with #007AFF.
    profile->setAccentColorHex(QStringLiteral("no colour"));
    profile->setUpdatedAt(Date::now().addingDays(-30));
    const Date stamp = profile->updatedAt();
    PDFTemplateSettingsView& design = open();
    EXPECT_EQ(design.accentColorHex(), QStringLiteral("#007AFF"));
    // The initial colour is no change of the user's, so nothing is reported as unsaved. The save
    // below writes it all the same, because the profile does not hold it yet, and moves the date
    // on.
    EXPECT_FALSE(design.hasChanges());
    design.saveAndConfirm();
    EXPECT_EQ(profile->accentColorHex(), QStringLiteral("#007AFF"));
    EXPECT_GT(profile->updatedAt(), stamp);
}

TEST_F(DesignScreenTest, ASaveWritesOnlyWhatDiffersInCanonicalForm)
{
    CompanyProfile* profile = company();
    DesignSettings stored = DesignSettings::fallback();
    // Only the design is stored, with another template than the baseline. Going back to classic
    // later makes the draft equal to the baseline while it still differs from the profile.
    stored.templateKind = Template::serif;
    profile->setDesignSettings(stored);
    profile->setUpdatedAt(Date::now().addingDays(-30));
    const Date before = profile->updatedAt();
    PDFTemplateSettingsView& design = open();
    EXPECT_EQ(design.accentColorHex(), QStringLiteral("#007AFF"));

    // Spaces, lower case and the missing hash are accepted while typing; preset and swatch already
    // follow the canonical form, and the save writes #34C759 instead of the typed text.
    typeColour(QStringLiteral(" 34c759 "));
    EXPECT_EQ(design.checkedPresets(), QStringList { QStringLiteral("Grün") });
    EXPECT_EQ(design.swatchText(), QStringLiteral("#34C759"));
    design.selectTemplate(Template::classic);
    ASSERT_TRUE(design.hasChanges());
    design.saveAndConfirm();

    EXPECT_FALSE(design.hasChanges());
    EXPECT_EQ(profile->accentColorHex(), QStringLiteral("#34C759"));
    // The baseline design is stored as no data at all, and reads back the same.
    EXPECT_FALSE(profile->designSettingsData().has_value());
    EXPECT_EQ(profile->designSettings(), DesignSettings::fallback());
    EXPECT_GT(profile->updatedAt(), before);
    EXPECT_FALSE(view().hasPendingChanges());
}

TEST_F(DesignScreenTest, AFailedSaveRollsBackAlertsAndKeepsTheDraft)
{
    CompanyProfile* profile = company();
    PDFTemplateSettingsView& design = open();
    // Set up only after open(), whose own save has to succeed. From here on writes to the profile
    // fail.
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CompanyProfile"));
    design.selectTemplate(Template::minimal);
    typeColour(QStringLiteral("#FF9500"));
    design.saveAndConfirm();
    // Lets queued events run, so that an alert shown from the event loop is counted as well.
    QCoreApplication::processEvents();

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Speichern fehlgeschlagen"));
    // Only the last sentence is compared, the one telling the user that the input is kept. The
    // text before it may describe the failure in other words.
    EXPECT_TRUE(alerts[0].message.endsWith(QLatin1Char(' ') + text("saveFailure.inputKept"))) << alerts[0].message.toStdString();
    // The profile is back to what was stored, the baseline design and no colour, and nothing is
    // left pending that a later save elsewhere could write.
    EXPECT_EQ(profile->designSettings(), DesignSettings::fallback());
    EXPECT_FALSE(profile->accentColorHex().has_value());
    EXPECT_FALSE(view().hasPendingChanges());
    // The draft is separate from the profile and survives the rollback, so the user can try the
    // same save again.
    EXPECT_EQ(design.design().templateKind, Template::minimal);
    EXPECT_EQ(design.accentColorHex(), QStringLiteral("#FF9500"));
    EXPECT_TRUE(design.hasChanges());
    EXPECT_TRUE(design.guard()->hasChanges());
    EXPECT_FALSE(design.showingSaved());
}

TEST_F(DesignScreenTest, ColoursThatDoNotParseDisableTheSave)
{
    company();
    PDFTemplateSettingsView& design = open();
    // Too short, too long, a letter beyond F, and too short without a hash.
    for (const QString& typed : { QStringLiteral("#12345"), QStringLiteral("#1234567"), QStringLiteral("#12345g"), QStringLiteral("12345") }) {
        SCOPED_TRACE(typed.toStdString());
        typeColour(typed);
        EXPECT_TRUE(design.saveButton()->isDisabled());
        EXPECT_FALSE(design.invalidColourMessage()->isHidden());
        EXPECT_TRUE(design.checkedPresets().isEmpty());
        // While the text is no colour the swatch repeats it in capitals: "#12345g" shows as
        // "#12345G".
        EXPECT_EQ(design.swatchText(), typed.toUpper());
        EXPECT_TRUE(design.hasChanges());
    }
    // A valid colour after the bad ones has to lift the block again, so the disabled state may not
    // stick.
    typeColour(QStringLiteral("8e8e93"));
    EXPECT_FALSE(design.saveButton()->isDisabled());
    EXPECT_TRUE(design.invalidColourMessage()->isHidden());
    EXPECT_EQ(design.checkedPresets(), QStringList { QStringLiteral("Grau") });
}

TEST_F(DesignScreenTest, LetterheadsAreComparedByTheirWholeContent)
{
    // Same size, same first and last 256 bytes: another file all the same.
    QByteArray first(4096, 'a');
    QByteArray second = first;
    // Byte 2000 lies between the first 256 bytes, which end at 255, and the last 256, which begin
    // at 3840. A comparison of size and ends would call the two equal.
    second[2000] = 'b';
    CompanyProfile* profile = company();
    profile->setLetterheadPDFData(first);
    PDFTemplateSettingsView& design = open();
    EXPECT_FALSE(design.hasChanges());
    design.setLetterheadData(second);
    EXPECT_TRUE(design.hasChanges());
    // Setting the stored content again is no change, whichever way the draft got there.
    design.setLetterheadData(first);
    EXPECT_FALSE(design.hasChanges());

    design.setLetterheadData(second);
    design.saveAndConfirm();
    EXPECT_EQ(profile->letterheadPDFData(), second);
    // No value means no letterhead, and the save has to remove the stored one instead of keeping
    // it.
    design.setLetterheadData(std::nullopt);
    design.saveAndConfirm();
    EXPECT_FALSE(profile->letterheadPDFData().has_value());
}

// ---- Cards -----------------------------------------------------------------------------------------

TEST_F(DesignScreenTest, FontMenuHoldsTwentyOneFamiliesUnderTwoHeaders)
{
    company();
    PDFTemplateSettingsView& design = open();
    auto* model = qobject_cast<QStandardItemModel*>(design.fontMenu()->model());
    ASSERT_NE(model, nullptr);
    QStringList headers;
    QStringList entries;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Headers are rows that cannot be selected; that is the only thing telling them from
        // families here.
        QStandardItem* item = model->item(row);
        (item->isSelectable() ? entries : headers).append(item->text());
    }
    EXPECT_EQ(headers, (QStringList { text("design.font.sansSerif"), text("design.font.serif") }));
    EXPECT_EQ(entries.size(), 21);
    EXPECT_EQ(entries.first(), QStringLiteral("Helvetica Neue"));
    // Row 0 is the first header and rows 1 to 15 are fifteen sans families, so the second header
    // stands at 16. Rows 17 to 22 hold the six serif ones, which makes 21.
    EXPECT_EQ(model->item(16)->text(), text("design.font.serif"));
    EXPECT_EQ(entries.last(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(design.fontMenu()->currentText(), QStringLiteral("Helvetica Neue"));

    design.fontMenu()->setCurrentIndex(17);
    // Setting the index in code does not emit activated(), the signal for a user's choice, so the
    // test emits it itself. Row 17 is the first family under the serif header.
    Q_EMIT design.fontMenu()->activated(17);
    EXPECT_EQ(design.design().fontFamily, DesignSettings::FontFamily::baskerville);

    // The house picker's menu: the headers stand above their families and cannot be chosen, and
    // only the current family is ticked.
    auto* picker = qobject_cast<MenuPickerBox*>(design.fontMenu());
    ASSERT_NE(picker, nullptr);
    // The picker near the top of the view, so that its menu opens below it within the window.
    auto* scroll = design.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The picker's place is taken in the coordinates of the scrolled content; 60 less leaves it 60
    // pixels below the upper edge.
    scroll->verticalScrollBar()->setValue(picker->mapTo(scroll->widget(), QPoint()).y() - 60);
    LayoutCheck::settle(&design);
    picker->showPopup();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return picker->popupMenu() && picker->popupMenu()->isVisible(); }));
    QMenu* menu = picker->popupMenu();
    const QList<QAction*> rows = menu->actions();
    // The menu has one action for each model row, headers included, so the row numbers above are
    // valid for the menu too.
    ASSERT_EQ(rows.size(), model->rowCount());
    QStringList menuHeaders;
    QStringList ticked;
    for (QAction* row : rows) {
        if (!row->isEnabled()) {
            menuHeaders << row->text();
            EXPECT_FALSE(row->isCheckable()) << row->text().toStdString();
        } else if (row->isChecked()) {
            ticked << row->text();
        }
    }
    EXPECT_EQ(menuHeaders, headers);
    EXPECT_EQ(ticked, QStringList { QStringLiteral("Baskerville") });
    MenuPicture::placeAt(menu, picker->mapToGlobal(QPoint(0, picker->height())));
    LayoutCheck::settle(menu);
    EXPECT_TRUE(MenuPicture::of(design.window(), { menu }).save(QStringLiteral(SETTINGS_TEST_OUTPUT_DIR "/design-font-menu.png")));
    // Row 1 is the first family, below the header at row 0. The choice has to come back through
    // the menu to both the draft and the closed picker.
    rows.at(1)->trigger();
    EXPECT_EQ(design.design().fontFamily, DesignSettings::FontFamily(model->item(1)->data(Qt::UserRole).toInt()));
    EXPECT_EQ(design.fontMenu()->currentText(), QStringLiteral("Helvetica Neue"));
}

TEST_F(DesignScreenTest, EachFamilyIsShownInTheFaceThatDrawsItsDocuments)
{
    // A serif family previews in a serif face, not in the menu's own sans; one this machine has no
    // face of its own for names the face that stands in.
    company();
    PDFTemplateSettingsView& design = open();
    auto* model = qobject_cast<QStandardItemModel*>(design.fontMenu()->model());
    ASSERT_NE(model, nullptr);
    QHash<QString, QStandardItem*> entries;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Entries are looked up by the name shown, so headers are left out.
        if (model->item(row)->isSelectable())
            entries.insert(model->item(row)->text(), model->item(row));
    }
    struct Case
    {
        const char* family;
        const char* face;
    };
    // Lato is drawn in its own face; the other three are set in a face of another name. Both
    // outcomes of the tooltip check below are thus covered.
    for (const Case& c : { Case { "Helvetica Neue", "Liberation Sans" }, Case { "Times New Roman", "Liberation Serif" },
             Case { "Lato", "Lato" }, Case { "Palatino", "P052" } }) {
        QStandardItem* entry = entries.value(QString::fromLatin1(c.family));
        ASSERT_NE(entry, nullptr) << c.family;
        // The face the documents are set in, as fontconfig resolves the family among the shipped fonts,
        // draws the entry, whichever fonts and foundries this machine has besides.
        const auto family = DesignSettings::FontFamily(entry->data(Qt::UserRole).toInt());
        // The expected face is worked out by the same lookup the documents use, and then held
        // against the fixed name, so that menu and document cannot drift apart together.
        const QString documentFace = PDFFonts::resolve(PDFFonts::postScriptNames(family).first).family;
        EXPECT_EQ(documentFace, QString::fromLatin1(c.face)) << c.family;
        EXPECT_EQ(FontCheck::drawnFamily(entry->font()), documentFace) << c.family;
        // A family set in another face names that face as the user reads it.
        if (QLatin1String(c.family) == QLatin1String(c.face)) {
            EXPECT_TRUE(entry->toolTip().isEmpty()) << c.family;
        } else {
            EXPECT_EQ(entry->toolTip(), QStringLiteral("In den Dokumenten gesetzt in %1").arg(documentFace)) << c.family;
            EXPECT_FALSE(FontCheck::hasFoundryTag(entry->toolTip())) << c.family;
        }
    }
    auto* picker = qobject_cast<MenuPickerBox*>(design.fontMenu());
    ASSERT_NE(picker, nullptr);
    picker->showPopup();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return picker->popupMenu() && picker->popupMenu()->isVisible(); }));
    // The popup has its own actions beside the model's entries, so the font must have been carried
    // over to them as well.
    for (QAction* action : picker->popupMenu()->actions()) {
        if (action->text() == QStringLiteral("Times New Roman"))
            EXPECT_EQ(FontCheck::drawnFamily(action->font()), QStringLiteral("Liberation Serif"));
    }
    picker->popupMenu()->close();
}

TEST_F(DesignScreenTest, LogoControlsFollowTheStoredLogo)
{
    CompanyProfile* profile = company();
    PDFTemplateSettingsView& design = open();
    EXPECT_TRUE(design.logoControls()->isHidden());
    EXPECT_FALSE(design.noLogoHint()->isHidden());
    screen.reset();

    // An empty logo is still a stored one: the controls depend on whether there is a value, not on
    // a readable picture.
    profile->setLogoData(QByteArray());
    PDFTemplateSettingsView& withLogo = open();
    EXPECT_FALSE(withLogo.logoControls()->isHidden());
    EXPECT_TRUE(withLogo.noLogoHint()->isHidden());
    withLogo.logoSizePicker()->segment(2)->click();
    EXPECT_EQ(withLogo.design().logoSize, DesignSettings::LogoSize::l);
}

TEST_F(DesignScreenTest, ASwissCompanysVATColumnIsTheMWSTColumnWithoutAGermanCitation)
{
    company(QStringLiteral("CH"));
    const ActiveCompanyCountry swiss("CH");
    PDFTemplateSettingsView& design = open();
    // The toggles are counted from 0 in the order of the columns, and 4 is the VAT column. It
    // starts switched on, so the click hides it and brings up the warning.
    ModernToggle* vat = design.columnToggles()[4];
    EXPECT_EQ(vat->title()->text(), QStringLiteral("MWST-Satz"));
    vat->click();
    ASSERT_EQ(design.visibleColumnWarnings().size(), 1);
    EXPECT_EQ(design.visibleColumnWarnings()[0]->text(),
        QStringLiteral("Ohne MWST-Spalte muss der Steuersatz je Position anders erkennbar sein."));
}

TEST_F(DesignScreenTest, ColumnWarningsStandInOrderAndResetFollowsTheStandardDesigns)
{
    company();
    PDFTemplateSettingsView& design = open();
    EXPECT_TRUE(design.visibleColumnWarnings().isEmpty());
    EXPECT_TRUE(design.resetButton()->isHidden());
    // Three columns matter here: 1 is the quantity and 4 the VAT rate, each with a warning when
    // hidden; 0 has none but still departs from the standard.
    QList<ModernToggle*> toggles = design.columnToggles();
    toggles[1]->click();
    EXPECT_EQ(design.visibleColumnWarnings().size(), 1);
    toggles[4]->click();
    ASSERT_EQ(design.visibleColumnWarnings().size(), 2);
    EXPECT_EQ(design.visibleColumnWarnings()[0]->text(), text("design.tableColumns.quantityWarning"));
    EXPECT_EQ(design.visibleColumnWarnings()[1]->text(), text("design.tableColumns.vatWarning"));
    // Showing the quantity again removes its own warning and leaves the other, so each warning
    // follows its own column.
    toggles[1]->click();
    ASSERT_EQ(design.visibleColumnWarnings().size(), 1);
    EXPECT_EQ(design.visibleColumnWarnings()[0]->text(), text("design.tableColumns.vatWarning"));
    toggles[4]->click();
    toggles[0]->click();
    EXPECT_TRUE(design.visibleColumnWarnings().isEmpty());
    // A design can differ from the standard without a warning, so the reset button may not depend
    // on the warnings.
    EXPECT_FALSE(design.resetButton()->isHidden());
    toggles[0]->click();

    // Either information block is one of the two standard designs.
    design.infoBlockPicker()->segment(1)->click();
    EXPECT_EQ(design.design(), DesignSettings::standard());
    EXPECT_TRUE(design.resetButton()->isHidden());
    design.columnOrderPicker()->segment(1)->click();
    EXPECT_FALSE(design.resetButton()->isHidden());
    EXPECT_TRUE(design.design().tableColumns.showQuantity);

    // The colour is not part of the design settings. The reset has to leave it alone, although it
    // is edited on the same screen.
    typeColour(QStringLiteral("#FF3B30"));
    TestSupport::deliverQueued();
    QTest::mouseClick(design.resetButton(), Qt::LeftButton);
    // The reset leads to standard(), which has the second information block, and not to the
    // fallback the screen started with.
    EXPECT_EQ(design.design(), DesignSettings::standard());
    EXPECT_EQ(design.accentColorHex(), QStringLiteral("#FF3B30"));
    EXPECT_TRUE(design.resetButton()->isHidden());
}

// ---- Preview ---------------------------------------------------------------------------------------

TEST_F(DesignScreenTest, OneRefreshDrawsThePreviewAndTheGallery)
{
    company();
    PDFTemplateSettingsView& design = open();
    ASSERT_TRUE(refreshed(1));
    // One render for the preview and one for each of the four templates in the gallery.
    EXPECT_EQ(design.renderCount(), 5);
    ASSERT_TRUE(design.previewImage().has_value());
    EXPECT_EQ(design.previewImage()->width(), 680);
    // The height follows from A4: 680 × 297 / 210 is about 961.7, and two pixels are allowed for
    // rounding.
    EXPECT_NEAR(design.previewImage()->height(), 680 * 297.0 / 210, 2);
    EXPECT_FALSE(design.continuationPreviewImage().has_value());
    ASSERT_EQ(design.galleryImages().size(), 4);
    EXPECT_EQ(design.galleryImages().value(Template::compact).width(), 260);
    EXPECT_EQ(design.visiblePreviewPages(), 1);
    EXPECT_EQ(design.warmUpCount(), 0);

    // Switching the repeated head on draws the continuation page: six renders.
    design.repeatHeaderToggle()->click();
    // The second page takes its place at once, before the refresh that draws it has finished.
    EXPECT_EQ(design.visiblePreviewPages(), 2);
    ASSERT_TRUE(refreshed(2));
    // The first five and six more: preview, continuation page and four gallery pictures.
    EXPECT_EQ(design.renderCount(), 11);
    ASSERT_TRUE(design.continuationPreviewImage().has_value());
    EXPECT_EQ(design.continuationPreviewImage()->width(), 680);

    design.repeatHeaderToggle()->click();
    ASSERT_TRUE(refreshed(3));
    // Switching the repeated head off has to drop the old continuation picture, not just stop
    // renewing it.
    EXPECT_FALSE(design.continuationPreviewImage().has_value());
}

TEST_F(DesignScreenTest, TypingAColourStartsOneRefreshAfterTheLastKey)
{
    company();
    PDFTemplateSettingsView& design = open();
    ASSERT_TRUE(refreshed(1));
    const int renders = design.renderCount();
    typeColour(QStringLiteral("#5856D6"));
    ASSERT_TRUE(refreshed(2));
    // A wait the last key started again would have ended by now.
    TestSupport::waitPastTimersOf(PDFTemplateSettingsView::previewDebounceMilliseconds, Qt::CoarseTimer);
    TestSupport::deliverQueued();
    EXPECT_EQ(design.finishedRefreshCount(), 2);
    // Exactly one more round of preview and gallery, although the typing consisted of eight key
    // events.
    EXPECT_EQ(design.renderCount(), renders + 5);
}

TEST_F(DesignScreenTest, WithoutACompanyNothingIsDrawnOrSaved)
{
    PDFTemplateSettingsView& design = open();
    // A refresh starts only after the debounce, so a check made at once would find no renders even
    // if one were on its way.
    TestSupport::waitPastTimersOf(PDFTemplateSettingsView::previewDebounceMilliseconds, Qt::CoarseTimer);
    TestSupport::deliverQueued();
    EXPECT_EQ(design.renderCount(), 0);
    EXPECT_FALSE(design.previewImage().has_value());
    EXPECT_TRUE(design.galleryImages().isEmpty());
    EXPECT_EQ(design.design(), DesignSettings::fallback());
    // Having nothing to save to is not a failed save: the result is false, but no alert appears.
    EXPECT_FALSE(design.saveDraft());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DesignScreenTest, TheLetterheadIsWarmedUpOnlyWhileSwitchedOn)
{
    CompanyProfile* profile = company();
    profile->setLetterheadPDFData(letterheadPDF(2));
    PDFTemplateSettingsView& design = open();
    ASSERT_TRUE(refreshed(1));
    // The letterhead is stored but switched off in the design, so the first refresh does no work
    // for it.
    EXPECT_EQ(design.warmUpCount(), 0);
    design.letterheadSection()->setLetterheadEnabled(true);
    ASSERT_TRUE(design.design().letterhead.enabled);
    ASSERT_TRUE(refreshed(2));
    // Switching it on changes the draft alone; the next refresh warms the letterhead up once,
    // without a save.
    EXPECT_EQ(design.warmUpCount(), 1);
    EXPECT_TRUE(design.previewImage().has_value());
}

// ---- Letterhead card and zone editor --------------------------------------------------------------

TEST_F(DesignScreenTest, TheLetterheadCardIsBoundToTheDraftAndSwissByTheCountry)
{
    // The country is in lower case on purpose: the card has to recognise Switzerland in this
    // spelling too.
    CompanyProfile* profile = company(QStringLiteral("ch"));
    profile->setLetterheadPDFData(letterheadPDF(2));
    PDFTemplateSettingsView& design = open();
    LetterheadSettingsSection* section = design.letterheadSection();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isSwiss());
    EXPECT_EQ(section->pageCount(), 2);

    section->setLetterheadEnabled(true);
    EXPECT_TRUE(design.design().letterhead.enabled);
    EXPECT_TRUE(design.hasChanges());
    // A Swiss reset keeps the QR bill's 105 mm free at the bottom.
    section->zoneEditor()->resetZones();
    EXPECT_EQ(design.design().letterhead.contentBottomMM, LetterheadZoneRules::swissBottomMM);
    // The draft carries the switch and the new zones, while the profile stays as it was because
    // nothing has been saved.
    EXPECT_FALSE(profile->designSettings().letterhead.enabled);
}

TEST_F(DesignScreenTest, TheZoneEditorKeepsItsRulesOnTheDraft)
{
    CompanyProfile* profile = company();
    profile->setLetterheadPDFData(letterheadPDF(2, 18));
    PDFTemplateSettingsView& design = open();
    LetterheadSettingsSection* section = design.letterheadSection();
    section->setLetterheadEnabled(true);
    LetterheadZoneEditor* editor = section->zoneEditor();
    // The top of the following pages is measured from the letterhead's second page in the
    // background; until that has ended the effective value says nothing about the rule.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor->isComputingAutomaticTop(); }, 20000));
    // A printed head ending at 18 mm counts as none: the standard 25 mm.
    EXPECT_EQ(editor->effectiveContinuationTopMM(), LetterheadZoneRules::standardContinuationTopMM);

    // A continuation top of 150 mm caps the bottom at 237 − 150 = 87 mm.
    DesignSettings changed = design.design();
    changed.letterhead.continuationTopMM = 150;
    // The design is set from outside the card, so the section is reloaded next; the editor would
    // otherwise go on with the old zones.
    design.setDesign(changed);
    section->reload();
    // Eighty steps of 1 mm are more than the way to the cap, so the last ones have to be refused.
    // At 87 mm the page keeps 297 − 150 − 87 = 60 mm for the content.
    for (int step = 0; step < 80; ++step)
        editor->adjustBottom(1);
    EXPECT_EQ(design.design().letterhead.contentBottomMM, 87);
    screen.reset();

    // One page, or a repeated head: no page picker.
    profile->setLetterheadPDFData(letterheadPDF(1));
    PDFTemplateSettingsView& single = open();
    single.letterheadSection()->setLetterheadEnabled(true);
    TestSupport::deliverQueued();
    EXPECT_TRUE(single.letterheadSection()->zoneEditor()->pagePicker()->isHidden());
}

// ---- Pictures --------------------------------------------------------------------------------------

TEST_F(DesignScreenTest, PicturesOfTheScreen)
{
    for (const auto& [country, name] : { std::pair { QStringLiteral("DE"), QStringLiteral("german") }, std::pair { QStringLiteral("CH"), QStringLiteral("swiss") } }) {
        CompanyProfile* profile = company(country);
        // The printed sender line is built from the profile's address, so the Swiss picture does
        // not show a German sender.
        profile->setLetterheadPDFData(letterheadPDF(2, 30,
            QStringLiteral("Tischlerei Holzwerk · %1 · %2 %3").arg(profile->street(), profile->postalCode(), profile->city())));
        profile->setAccentColorHex(QStringLiteral("#5856D6"));
        for (const QSize size : { QSize(640, 900), QSize(1100, 900), QSize(1100, 2600) }) {
            // The switch is never saved, so each new screen starts with the letterhead off again
            // and has to be switched on for each size. Its refresh count starts anew as well.
            PDFTemplateSettingsView& design = open(size);
            design.letterheadSection()->setLetterheadEnabled(true);
            ASSERT_TRUE(refreshed(1));
            render(&design, QStringLiteral("design-%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        }
        screen.reset();
        // The deletion is only pending here; the next open() stores it together with the new
        // company.
        view().deleteObject(profile);
    }

    company();
    PDFTemplateSettingsView& design = open({ 1100, 2600 });
    // Clicked before the first refresh is waited for, so that one already includes the
    // continuation page.
    design.repeatHeaderToggle()->click();
    ASSERT_TRUE(refreshed(1));
    ASSERT_TRUE(design.continuationPreviewImage().has_value());
    render(&design, QStringLiteral("design-continuation.png"));
    // A letter beyond F and one digit too few: the picture shows the screen with its message about
    // the colour, and the layout check covers that state too.
    typeColour(QStringLiteral("#12G45"));
    render(&design, QStringLiteral("design-invalid-colour.png"));
}
