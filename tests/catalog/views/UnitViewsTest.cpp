// The unit screens offscreen: the editor sheet, the unit menu with the creation sheet and the unit
// settings screen, on a real store; each renders a PNG into the build folder.
#include "../CatalogTestSupport.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "UnsavedChangesQuestion.h"

#include "catalog/CustomUnitList.h"
#include "model/CompanyProfile.h"
#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/UnitCreationSheet.h"
#include "catalog/views/UnitMenu.h"
#include "catalog/views/UnitSettingsView.h"

#include "company/ActiveCompany.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "LayoutCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// EXPECT_THAT instead of an assertion that returns, so a flawed picture is reported under its file
// name while the behaviour checks after it still run.
void renderUnitView(QWidget* widget, const QString& name)
{
    EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(RENDER_DIR), name), testing::IsEmpty());
}

// Clicks the button of the role in an open message box.
void clickRole(QMessageBox* box, QMessageBox::ButtonRole role)
{
    // ASSERT_NE returns from this helper but not from the test that called it, so after a missing
    // box the test is marked failed and still goes on to its next line.
    ASSERT_NE(box, nullptr);
    QAbstractButton* found = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        // The loop does not stop at a match: if two buttons had the same role, the later one in
        // the list would be clicked.
        if (box->buttonRole(button) == role)
            found = button;
    }
    ASSERT_NE(found, nullptr);
    // click() runs the connected slots before it returns. Callers still wait for what follows,
    // because the box may close through queued events.
    found->click();
}

// Gives the menu as plain strings in their order. A separator has no text of its own to compare,
// so it appears as "—" and its position can be checked like an entry's.
QStringList titles(QMenu& menu)
{
    QStringList result;
    for (QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

struct Alert
{
    QString title;
    QString message;
};

} // namespace

// Fixture for the unit screens. Each test gets its own store from StoreTest, German texts, an
// ActiveCompany and a list that catches the save alerts. Tests fill the store through
// mainProfile() and storeUnits(), open the settings screen with settingsView(), and use
// changeUnitsElsewhere() and failWritesTo() to bring about a foreign change or a failing save.
class UnitViewsTest : public StoreTest
{
protected:
    // The base class sets up first, since defaults() and the store belong to it. The tests compare
    // literal German texts, so the language has to be fixed before a widget is built.
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        alerts.clear();
        // Save failures land in the list, so a test can count and read them with no dialog to wait
        // for. The lambda captures this, so it must not outlive the fixture; TearDown() replaces
        // it.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            alerts.append({ title, message });
        });
        active = std::make_unique<ActiveCompany>(defaults());
    }
    void TearDown() override
    {
        // The reverse of SetUp(): the presenter that points into this fixture goes first, then the
        // ActiveCompany, and the base class last, while nothing built on it is left.
        setSaveFailureAlertPresenter({});
        active.reset();
        // The language is global state that outlives the fixture, and the menu test even leaves it
        // at French.
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // Inserts the profile without saving it. A test either saves it with ASSERT_SAVED or leaves
    // that to settingsView(), which saves before it builds the screen.
    CompanyProfile* mainProfile(const QString& name = QStringLiteral("Malerbetrieb Berg"))
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(name);
        return profile;
    }
    void storeUnits(CompanyProfile* profile, const QList<CustomUnit>& units)
    {
        // Writes the whole list into the record, replacing the former one. The change stays
        // pending until the context is saved.
        CustomUnitList { units }.storeIn(*profile);
    }
    // Opens the screen on what the test has inserted so far: pending records are saved, the
    // ActiveCompany is refreshed from them, and then the screen is built. A test therefore has to
    // insert its records before this call. The caller owns the screen, and as a local of the test
    // it is gone before TearDown() resets the ActiveCompany it was given.
    std::unique_ptr<UnitSettingsView> settingsView()
    {
        EXPECT_TRUE(view().saveIfChanged().ok());
        active->refresh(view());
        auto screen = std::make_unique<UnitSettingsView>(view(), *active);
        screen->resize(760, 820);
        screen->show();
        // Lets queued updates run, so the caller sees the finished rows and not the state right
        // after construction.
        TestSupport::deliverQueued();
        return screen;
    }
    // Another window changes the company's list of units and saves it.
    void changeUnitsElsewhere(CompanyProfile* profile, const std::function<void(CustomUnitList&)>& change)
    {
        // The callback gets the other context's own copy of the record, so the list has to be read
        // from that copy and not from profile. The cast holds because the record passed in is a
        // CompanyProfile.
        saveInAnotherContext(controller(), *profile, [&](ObjectContext&, ManagedObject& record) {
            auto& stored = static_cast<CompanyProfile&>(record);
            // The list is a separate value: a change to it reaches the record when storeIn()
            // writes it back.
            CustomUnitList list = CustomUnitList::of(stored);
            change(list);
            list.storeIn(stored);
        });
    }
    // Call it after everything that has to be stored is saved, or the preparation itself fails and
    // not the step under test.
    void failWritesTo(const QString& table) { CatalogTestSupport::failWritesTo(storePath(), table); }

    // A pointer, so that it can be created after the base class is set up and destroyed before
    // that is torn down.
    std::unique_ptr<ActiveCompany> active;
    // Alerts in the order they came. SetUp() empties it per test; a test that loops over several
    // rounds has to clear it itself before it counts again.
    QList<Alert> alerts;
};

// ---- Editor sheet --------------------------------------------------------------------------

TEST_F(UnitViewsTest, NewUnitSheetChecksTheNameAndHandsOverTheTrimmedName)
{
    QStringList saved;
    CustomUnitEditorSheet::Handlers handlers;
    handlers.onSave = [&](const QString& name, const QString& code) { saved.append(name + QLatin1Char('|') + code); };
    // One existing unit, so the sheet has a name to clash with further down.
    const CustomUnitList list { { CustomUnit { QUuid::createUuid(), "Palette", "XPK", false } } };
    CustomUnitEditorSheet sheet(std::nullopt, list, handlers);
    sheet.show();
    // Focus arrives through events after show(), hence the wait. A new unit starts in the name
    // field; the edit sheet, tested below, does not.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.nameField()->lineEdit()->hasFocus(); }));
    EXPECT_EQ(sheet.title(), QStringLiteral("Neue Einheit"));
    EXPECT_EQ(sheet.deleteButton(), nullptr);
    // A new unit starts with the code for pieces, which the mapping line below reads as "Stück".
    EXPECT_EQ(sheet.unitCode().code, QStringLiteral("C62"));

    // A name of blanks counts as empty: saving is barred, but no message scolds the user for a
    // field not filled in yet. The mapping line uses the word "Einheit" where the name would be.
    sheet.setName(QStringLiteral("   "));
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    EXPECT_TRUE(sheet.messageLabel()->isHidden());
    EXPECT_EQ(sheet.mappingText(), QStringLiteral("E-Rechnung: 1 Einheit = 1 Stück"));

    // keyClicks() types into what is already there, so the blanks are cleared first.
    sheet.setName(QString());
    QTest::keyClicks(sheet.nameField()->lineEdit(), QStringLiteral("std"));
    // The clash covers short forms too: "std" is refused because of the fixed unit "Stunden", and
    // the message names both.
    EXPECT_EQ(sheet.messageLabel()->text(), QStringLiteral("„std“ gibt es schon als feste Einheit „Stunden“."));
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    // Return must respect the same check as the disabled button, or the keyboard would get a
    // refused name saved.
    QTest::keyClick(sheet.nameField()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(saved.isEmpty());
    renderUnitView(&sheet, QStringLiteral("unit-editor-conflict.png"));

    // Duplicates are found without regard to outer blanks and capitals: " PALETTE " is trimmed to
    // "PALETTE" and matches "Palette".
    sheet.setName(QStringLiteral(" PALETTE "));
    EXPECT_EQ(sheet.nameMessage(), QStringLiteral("Diese Einheit gibt es schon."));
    // 21 characters is the shortest length over the limit of 20.
    sheet.setName(QString(21, QLatin1Char('a')));
    EXPECT_EQ(sheet.nameMessage(), QStringLiteral("Höchstens 20 Zeichen."));

    sheet.setName(QStringLiteral("  AW  "));
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    EXPECT_EQ(sheet.mappingText(), QStringLiteral("E-Rechnung: 1 AW = 1 Stück"));
    // The mapping line follows the code at once: with HUR, "1 AW = 1 Stück" turns into "1 AW = 1
    // Stunde".
    sheet.setUnitCode(EInvoiceUnitCode::entry(QStringLiteral("HUR")));
    EXPECT_EQ(sheet.mappingText(), QStringLiteral("E-Rechnung: 1 AW = 1 Stunde"));
    EXPECT_EQ(sheet.codeDropdown()->shownText(), QStringLiteral("Stunde (HUR)"));
    // Return and the button both lead to onSave, so the same entry is expected twice. The second
    // save is possible because the handler here leaves the sheet open.
    QTest::keyClick(sheet.nameField()->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_EQ(saved, (QStringList { "AW|HUR", "AW|HUR" }));
    // The sheet does not close itself.
    EXPECT_TRUE(sheet.isVisible());
    renderUnitView(&sheet, QStringLiteral("unit-editor-new.png"));
}

TEST_F(UnitViewsTest, TheSheetsButtonsKeepTheirOwnWidthAtTheTrailingEdge)
{
    const CustomUnit aw { QUuid::createUuid(), "AW", "ZZZ", false };
    CustomUnitEditorSheet sheet(aw, CustomUnitList { { aw } }, {});
    sheet.show();
    // From a tall window down to 460 by 440, since buttons that stretch with their row would pass
    // at one width and fail at another.
    for (const QSize size : { LayoutCheck::tallWindow, LayoutCheck::standardWindow, QSize(460, 440) }) {
        sheet.resize(size);
        LayoutCheck::settle(&sheet);
        // A widget's own position is relative to its parent, so both buttons are mapped into the
        // sheet's coordinates before they are compared.
        const QRect save(sheet.saveButton()->mapTo(&sheet, QPoint()), sheet.saveButton()->size());
        const QRect cancel(sheet.cancelButton()->mapTo(&sheet, QPoint()), sheet.cancelButton()->size());
        EXPECT_EQ(save.width(), sheet.saveButton()->sizeHint().width()) << size.width();
        EXPECT_EQ(cancel.width(), sheet.cancelButton()->sizeHint().width()) << size.width();
        EXPECT_EQ(cancel.top(), save.top());
        // QRect::right() is the last column inside the rectangle, so being less than save.left()
        // means that the two buttons do not overlap.
        EXPECT_LT(cancel.right(), save.left()) << "Abbrechen beside Speichern, before it";
        EXPECT_LE(sheet.width() - save.right(), 40) << "at the trailing edge at " << size.width();
    }
}

TEST_F(UnitViewsTest, EditSheetKeepsAStoredCodeOutsideTheListAndConfirmsDeletion)
{
    const CustomUnit aw { QUuid::createUuid(), "AW", "ZZZ", false };
    QStringList calls;
    CustomUnitEditorSheet::Handlers handlers;
    handlers.onSave = [&](const QString& name, const QString& code) { calls.append(name + QLatin1Char('|') + code); };
    handlers.onDelete = [&] { calls.append(QStringLiteral("delete")); };
    handlers.onCancel = [&] { calls.append(QStringLiteral("cancel")); };
    CustomUnitEditorSheet sheet(aw, CustomUnitList { { aw } }, handlers);
    sheet.show();
    TestSupport::deliverQueued();
    EXPECT_EQ(sheet.title(), QStringLiteral("Einheit bearbeiten"));
    EXPECT_FALSE(sheet.nameField()->lineEdit()->hasFocus());
    // The stored ZZZ is not among the usual choices. It is put in front of them with the code
    // itself as its name, so that opening and saving the unit does not change its code unasked.
    ASSERT_EQ(sheet.codeChoices().size(), 21);
    EXPECT_EQ(sheet.codeChoices().first(), (EInvoiceUnitCode { "ZZZ", "ZZZ" }));
    EXPECT_EQ(sheet.codeDropdown()->shownText(), QStringLiteral("ZZZ"));
    EXPECT_EQ(sheet.mappingText(), QStringLiteral("E-Rechnung: 1 AW = 1 ZZZ"));
    // Its own name in other capitals is no duplicate.
    sheet.setName(QStringLiteral("aw"));
    ASSERT_TRUE(sheet.saveButton()->isEnabled());
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList { "aw|ZZZ" });

    ASSERT_NE(sheet.deleteButton(), nullptr);
    // The click opens the question and nothing more; onDelete is called once that is confirmed.
    QTest::mouseClick(sheet.deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(sheet.isConfirmingDelete());
    // The question names the stored unit, "AW", although the field already holds "aw".
    EXPECT_EQ(sheet.deleteConfirmation()->text(), QStringLiteral("„AW“ löschen?"));
    renderUnitView(&sheet, QStringLiteral("unit-editor-edit.png"));
    renderUnitView(sheet.deleteConfirmation(), QStringLiteral("unit-delete-confirmation.png"));
    // "Abbrechen" closes the dialog and does nothing else.
    clickRole(sheet.deleteConfirmation(), QMessageBox::RejectRole);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet.isConfirmingDelete(); }));
    // The one call so far is the save from above: neither onDelete nor onCancel ran.
    EXPECT_EQ(calls.size(), 1);
    QTest::mouseClick(sheet.deleteButton(), Qt::LeftButton);
    clickRole(sheet.deleteConfirmation(), QMessageBox::DestructiveRole);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls.last(), QStringLiteral("delete"));

    // The rename is still in the sheet: Escape asks before it is thrown away.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QMessageBox* question = UnsavedChangesQuestion::shown(&sheet);
    ASSERT_NE(question, nullptr);
    // The last call is still the deletion, which shows that onCancel waits for the answer to the
    // question.
    EXPECT_EQ(calls.last(), QStringLiteral("delete"));
    UnsavedChangesQuestion::answer(question, QMessageBox::DestructiveRole);
    EXPECT_EQ(calls.last(), QStringLiteral("cancel"));
}

// ---- Unit menu and creation sheet ----------------------------------------------------------

TEST_F(UnitViewsTest, MenuListsOwnUnitsFixedUnitsAndTheCreationEntry)
{
    // With no own units and no creation callback, the menu is the fixed units alone, without
    // separators.
    UnitMenu plain(QStringLiteral("Stück"), 1, {});
    QMenu menu;
    plain.populateMenu(menu);
    EXPECT_EQ(titles(menu),
        QString("Stück Stunden Minuten Tage Nächte Pauschal km kg m m² m³ Liter").split(QLatin1Char(' ')));

    bool created = false;
    // With own units and a callback the menu has three parts, own units, fixed units and the
    // creation entry, with a separator between each two.
    UnitMenu full(QStringLiteral("std."), 2, { QStringLiteral("AW"), QStringLiteral("Palette") }, [&] { created = true; });
    QMenu fullMenu;
    full.populateMenu(fullMenu);
    const QStringList entries = titles(fullMenu);
    EXPECT_EQ(entries.mid(0, 4), (QStringList { "AW", "Palette", "—", "Stück" }));
    EXPECT_EQ(entries.mid(entries.size() - 3), (QStringList { "Liter", "—", "Eigene Einheit anlegen …" }));
    // The label depends on the quantity: at 2 the unit "std." stays as it was written, at 1 it is
    // shown as the singular "Stunde".
    EXPECT_EQ(full.label(), QStringLiteral("std."));
    full.setQuantity(1);
    EXPECT_EQ(full.label(), QStringLiteral("Stunde"));

    QStringList chosen;
    QObject::connect(&full, &UnitMenu::unitChosen, [&](const QString& unit) { chosen.append(unit); });
    // The entry is looked up by its text, so the check does not depend on its position in the
    // menu.
    for (QAction* action : fullMenu.actions()) {
        if (action->text() == QStringLiteral("m²"))
            action->trigger();
    }
    EXPECT_EQ(chosen, QStringList { "m²" });
    EXPECT_EQ(full.unit(), QStringLiteral("m²"));
    // The creation entry is last. It runs the callback given to the constructor.
    fullMenu.actions().last()->trigger();
    EXPECT_TRUE(created);

    // The entries take the language in force when the menu is filled, and a choice stores the word
    // shown: the unit that began as "Stück" becomes "pièces".
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("fr"));
    QMenu french;
    plain.populateMenu(french);
    french.actions().first()->trigger();
    EXPECT_EQ(plain.unit(), QStringLiteral("pièces"));

    // The button as a line shows it: at its own size at the left of a row, not stretched over a window.
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    row->addWidget(&full, 0, Qt::AlignLeft);
    row->addStretch(1);
    host.show();
    EXPECT_EQ(full.size(), full.sizeHint());
    renderUnitView(&full, QStringLiteral("unit-menu-button.png"));
    // The layout made host the parent of full. Both live on the stack and host is destroyed first,
    // which would delete full as its child and then destroy it a second time, so it is detached
    // here.
    full.setParent(nullptr);
    fullMenu.resize(fullMenu.sizeHint());
    renderUnitView(&fullMenu, QStringLiteral("unit-menu.png"));
}

TEST_F(UnitViewsTest, AUnitCreatedFromALineIsSavedAndGoesToThatLineOnly)
{
    CompanyProfile* profile = mainProfile();
    ASSERT_SAVED(view());
    QWidget host;
    host.show();
    // Both lines start with the same unit, so a name that went to the wrong line, or to both,
    // would show.
    QStringList lines = { QStringLiteral("Stück"), QStringLiteral("Stück") };
    const QUuid firstLine = QUuid::createUuid();
    const QUuid secondLine = QUuid::createUuid();
    // The callback gets the request back along with the name, and the target in it tells which
    // line asked.
    UnitCreationSheet creation(&host, view(), [&](const UnitCreationRequest& request, const QString& name) {
        lines[request.target == secondLine ? 1 : 0] = name;
    });
    creation.setProfile(profile);
    // The request is what opens the sheet. The profile is set beforehand, as the new unit is
    // stored in it.
    creation.setRequest(UnitCreationRequest { QUuid::createUuid(), secondLine });
    ASSERT_NE(creation.sheet(), nullptr);
    EXPECT_EQ(creation.sheet()->title(), QStringLiteral("Neue Einheit"));
    EXPECT_EQ(creation.sheet()->deleteButton(), nullptr);
    creation.sheet()->setName(QStringLiteral(" AW "));
    QTest::mouseClick(creation.sheet()->saveButton(), Qt::LeftButton);
    // The name arrives trimmed, " AW " as "AW", and the first line keeps its unit. The request is
    // cleared after the save, which ends the sheet.
    EXPECT_EQ(lines, (QStringList { "Stück", "AW" }));
    EXPECT_FALSE(creation.request().has_value());
    EXPECT_EQ(CustomUnitList::of(*profile).names(), QStringList { "AW" });
    Q_UNUSED(firstLine);

    // Cancel clears the request and stores nothing.
    creation.setRequest(UnitCreationRequest {});
    // Nothing was typed, so Escape closes the sheet without a question.
    QTest::keyClick(creation.sheet(), Qt::Key_Escape);
    EXPECT_FALSE(creation.request().has_value());
    EXPECT_EQ(CustomUnitList::of(*profile).units.size(), 1);
}

TEST_F(UnitViewsTest, AFailedCreationKeepsTheSheetWithItsInput)
{
    CompanyProfile* profile = mainProfile();
    ASSERT_SAVED(view());
    // Set after the profile is saved, so that the first write to fail is the one from the sheet.
    failWritesTo(QStringLiteral("CompanyProfile"));
    QWidget host;
    host.show();
    int createdCount = 0;
    UnitCreationSheet creation(&host, view(), [&](const UnitCreationRequest&, const QString&) { ++createdCount; });
    creation.setProfile(profile);
    creation.setRequest(UnitCreationRequest {});
    creation.sheet()->setName(QStringLiteral("AW"));
    creation.sheet()->setUnitCode(EInvoiceUnitCode::entry(QStringLiteral("HUR")));
    QTest::mouseClick(creation.sheet()->saveButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    // A failed save must look as if nothing had been created: no line gets the name, and the
    // request stays set so that the sheet remains open with name and code.
    EXPECT_EQ(createdCount, 0);
    ASSERT_TRUE(creation.request().has_value());
    ASSERT_NE(creation.sheet(), nullptr);
    EXPECT_EQ(creation.sheet()->name(), QStringLiteral("AW"));
    EXPECT_EQ(creation.sheet()->unitCode().code, QStringLiteral("HUR"));
    // The record in memory is taken back too. A list left pending there would go along with the
    // next save.
    EXPECT_FALSE(profile->customUnitsData().has_value());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, QStringLiteral("Speichern fehlgeschlagen"));
    // Just the end of the message is compared: it has to tell the user that the change was undone.
    EXPECT_TRUE(alerts.first().message.endsWith(QStringLiteral("Die Änderung wurde zurückgenommen.")));
}

// ---- Settings screen -----------------------------------------------------------------------

TEST_F(UnitViewsTest, WithoutProfileOnlyTheHintShows)
{
    // No profile is inserted, so there is nothing to save and no company to show units for.
    auto screen = settingsView();
    EXPECT_EQ(screen->visibleTexts(), QStringList { "Bitte zuerst das Unternehmensprofil einrichten." });
    EXPECT_EQ(screen->addButton(), nullptr);
}

TEST_F(UnitViewsTest, EmptyListShowsTheEmptyTextTheAddChipAndTheFixedUnits)
{
    mainProfile();
    auto screen = settingsView();
    const QStringList texts = screen->visibleTexts();
    // indexOf() gives -1 for a missing text. Once empty is known to be 0 or more, hint > empty
    // proves both that the hint is there and that it comes below.
    const qsizetype empty = texts.indexOf(LocalizedStrings::text(QStringLiteral("customUnit.empty")));
    const qsizetype hint = texts.indexOf(LocalizedStrings::text(QStringLiteral("customUnit.settingsHint")));
    ASSERT_GE(empty, 0);
    EXPECT_GT(hint, empty);
    ASSERT_NE(screen->addButton(), nullptr);
    EXPECT_TRUE(screen->addButton()->isEnabled());
    // Several units may share a code: days and nights are both DAY.
    EXPECT_EQ(screen->fixedUnitChips(),
        (QStringList { "Stück · C62", "Stunden · HUR", "Minuten · MIN", "Tage · DAY", "Nächte · DAY", "Pauschal · LS",
            "km · KMT", "kg · KGM", "m · MTR", "m² · MTK", "m³ · MTQ", "Liter · LTR" }));
    // One company: no company line.
    EXPECT_FALSE(texts.contains(QStringLiteral("Firma: Malerbetrieb Berg")));
    renderUnitView(screen.get(), QStringLiteral("unit-settings-empty.png"));
}

TEST_F(UnitViewsTest, RowsListActiveUnitsAndMoveAroundRemovedOnes)
{
    CompanyProfile* profile = mainProfile();
    // The last value marks a unit as removed. "alt" stands between two active units, so the stored
    // positions 0, 2 and 3 are the rows 0, 1 and 2.
    const QList<CustomUnit> stored = { CustomUnit { QUuid::createUuid(), "AW", "HUR", false },
        CustomUnit { QUuid::createUuid(), "alt", "C62", true }, CustomUnit { QUuid::createUuid(), "Palette", "XPK", false },
        CustomUnit { QUuid::createUuid(), "Fass", "ZZZ", false } };
    storeUnits(profile, stored);
    // With a second company the screen has to say whose units it shows; the test above checks that
    // the line is absent with one.
    auto* second = view().insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Zweitfirma"));
    auto screen = settingsView();
    ASSERT_EQ(screen->listedUnits().size(), 3);
    // The ends count by visible rows: the first cannot go up and the last cannot go down.
    EXPECT_FALSE(screen->moveButtons(0)->upButton()->isEnabled());
    EXPECT_TRUE(screen->moveButtons(0)->downButton()->isEnabled());
    EXPECT_TRUE(screen->moveButtons(1)->upButton()->isEnabled());
    EXPECT_FALSE(screen->moveButtons(2)->downButton()->isEnabled());
    const QStringList texts = screen->visibleTexts();
    // A known code is shown with its name, an unknown one as the bare code.
    EXPECT_TRUE(texts.contains(QStringLiteral("E-Rechnung: Stunde (HUR)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("E-Rechnung: ZZZ")));
    EXPECT_FALSE(texts.contains(QStringLiteral("alt")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Firma: Malerbetrieb Berg")));
    renderUnitView(screen.get(), QStringLiteral("unit-settings.png"));

    // "Palette" in row 1 changes places with the next active unit above it. Stored, AW, alt,
    // Palette, Fass becomes Palette, alt, AW, Fass: the removed unit keeps its position 1.
    QTest::mouseClick(screen->moveButtons(1)->upButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->listedUnits().value(0).name == QStringLiteral("Palette"); }));
    QStringList order;
    for (const CustomUnit& unit : CustomUnitList::of(*profile).units)
        order.append(unit.name);
    EXPECT_EQ(order, (QStringList { "Palette", "alt", "AW", "Fass" }));
    // The move saves itself; nothing is left pending.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(UnitViewsTest, EditingStartsFromTheStoredUnitEachTimeAndSavesTheRename)
{
    CompanyProfile* profile = mainProfile();
    storeUnits(profile, { CustomUnit { QUuid::createUuid(), "AW", "HUR", false } });
    auto screen = settingsView();
    QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
    ASSERT_NE(screen->sheet(), nullptr);
    EXPECT_EQ(screen->sheet()->name(), QStringLiteral("AW"));
    screen->sheet()->setName(QStringLiteral("Arbeitswert"));
    QTest::mouseClick(screen->sheet()->cancelButton(), Qt::LeftButton);
    QMessageBox* question = UnsavedChangesQuestion::shown(screen->sheet());
    ASSERT_NE(question, nullptr) << "the typed rename is not thrown away unasked";
    UnsavedChangesQuestion::answer(question, QMessageBox::DestructiveRole);
    EXPECT_FALSE(screen->editing().has_value());
    // Opened a second time, the sheet must start from the stored name and not from the discarded
    // one.
    QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
    ASSERT_NE(screen->sheet(), nullptr);
    EXPECT_EQ(screen->sheet()->name(), QStringLiteral("AW"));

    screen->sheet()->setName(QStringLiteral("Arbeitswert"));
    QTest::mouseClick(screen->sheet()->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->editing().has_value());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->listedUnits().value(0).name == QStringLiteral("Arbeitswert"); }));
    // A rename leaves two entries stored though the screen lists one: the former name is kept
    // beside the new one and not overwritten.
    EXPECT_EQ(CustomUnitList::of(*profile).units.size(), 2);

    // Deleting through the sheet: the unit stays stored, marked removed, and is no longer listed.
    QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
    // Called directly, which skips the confirmation; the question itself is covered by the sheet's
    // own test.
    screen->deleteEditedUnit();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->listedUnits().isEmpty(); }));
    EXPECT_EQ(CustomUnitList::of(*profile).activeUnits().size(), 0);
    EXPECT_EQ(CustomUnitList::of(*profile).units.size(), 2);
}

TEST_F(UnitViewsTest, AFailedSaveKeepsTheSheetAndTheListAsBefore)
{
    CompanyProfile* profile = mainProfile();
    storeUnits(profile, { CustomUnit { QUuid::createUuid(), "AW", "HUR", false } });
    auto screen = settingsView();
    // After settingsView(), because that call has to save the profile first.
    failWritesTo(QStringLiteral("CompanyProfile"));
    QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
    screen->sheet()->setName(QStringLiteral("Arbeitswert"));
    screen->sheet()->setUnitCode(EInvoiceUnitCode::entry(QStringLiteral("MIN")));
    QTest::mouseClick(screen->sheet()->saveButton(), Qt::LeftButton);
    // Gives a queued refresh the chance to rebuild the rows, so that the checks below would notice
    // if it closed the sheet or lost the input.
    TestSupport::deliverQueued();
    ASSERT_TRUE(screen->editing().has_value());
    ASSERT_NE(screen->sheet(), nullptr);
    EXPECT_EQ(screen->sheet()->name(), QStringLiteral("Arbeitswert"));
    EXPECT_EQ(screen->sheet()->unitCode().code, QStringLiteral("MIN"));
    // The row and the record both return to "AW"; the new name lives on in the sheet alone, ready
    // for another try.
    EXPECT_EQ(screen->listedUnits().value(0).name, QStringLiteral("AW"));
    EXPECT_EQ(CustomUnitList::of(*profile).names(), QStringList { "AW" });
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, QStringLiteral("Speichern fehlgeschlagen"));
}

TEST_F(UnitViewsTest, AnUnreadableListIsSaidAndNotOffered)
{
    CompanyProfile* profile = mainProfile();
    // Valid JSON, but its entry has a code and nothing else, so the list cannot be read as units.
    profile->setCustomUnitsData(QByteArray(R"([{"unitCode":"HUR"}])"));
    auto screen = settingsView();
    EXPECT_TRUE(screen->visibleTexts().contains(LocalizedStrings::text(QStringLiteral("customUnit.unreadableList"))));
    // An unreadable list must not pass for an empty one: it gets its own text, and adding is not
    // offered.
    EXPECT_FALSE(screen->visibleTexts().contains(LocalizedStrings::text(QStringLiteral("customUnit.empty"))));
    ASSERT_NE(screen->addButton(), nullptr);
    EXPECT_FALSE(screen->addButton()->isEnabled());
    EXPECT_TRUE(screen->addButton()->isHidden());
    renderUnitView(screen.get(), QStringLiteral("unit-settings-unreadable.png"));
}

TEST_F(UnitViewsTest, TheUnitEditorAsksBeforeATypedNameIsThrownAwayWhereverItOpens)
{
    CompanyProfile* profile = mainProfile();
    storeUnits(profile, { CustomUnit { QUuid::createUuid(), "AW", "HUR", false } });
    ASSERT_SAVED(view());
    // A copy taken before the sheets open, to compare the stored list with afterwards.
    const QList<CustomUnit> stored = CustomUnitList::of(*profile).units;
    auto screen = settingsView();
    QWidget host;
    host.show();
    // No case here may get as far as creating a unit, so the callback itself fails the test.
    UnitCreationSheet creation(&host, view(), [](const UnitCreationRequest&, const QString&) { ADD_FAILURE(); });
    creation.setProfile(profile);
    // Both openers below return a CustomUnitEditorSheet, which makes the casts valid. The typed
    // "x" is added to what the field holds, and the check looks at the end of the name, so it fits
    // the filled field and the empty one alike.
    auto typed = [](QDialog* sheet) {
        QTest::keyClicks(static_cast<CustomUnitEditorSheet*>(sheet)->nameField()->lineEdit(), QStringLiteral("x"));
    };
    auto keeps = [](QDialog* sheet) { return static_cast<CustomUnitEditorSheet*>(sheet)->name().endsWith(QLatin1Char('x')); };
    // Compares the stored list and also looks for pending changes, which a later save would write.
    auto storedNothing = [&] { return CustomUnitList::of(*profile).units == stored && !view().hasChanges(); };
    // Each case brings its own way to open the sheet, so expectGuarded() can put both places
    // through the same questions.
    const QList<UnsavedChangesQuestion::SheetCase> cases {
        { "settings, editing a unit",
            [&]() -> QDialog* {
                QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
                return screen->sheet();
            },
            typed, keeps, storedNothing },
        { "a line's new unit",
            [&]() -> QDialog* {
                creation.setRequest(UnitCreationRequest {});
                return creation.sheet();
            },
            typed, keeps, storedNothing },
    };
    for (const UnsavedChangesQuestion::SheetCase& sheetCase : cases)
        UnsavedChangesQuestion::expectGuarded(sheetCase);
}

// ---- Changed or deleted elsewhere ----------------------------------------------------------

// Another window renames a second unit, then changes the edited one, then deletes it, while the
// sheet holds a typed name: only the edited unit concerns the sheet, the notice names each change,
// and its two ways on do what they say.
TEST_F(UnitViewsTest, AUnitChangedOrDeletedElsewhereIsNamedAndItsInputSavedAsNewOrDiscarded)
{
    // Both ways out of the notice need the same history, so it is played once for each.
    for (const bool asNew : { true, false }) {
        SCOPED_TRACE(asNew ? "saved as new" : "discarded");
        CompanyProfile* profile = mainProfile();
        const QUuid edited = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        storeUnits(profile, { CustomUnit { edited, "AW", "HUR", false }, CustomUnit { other, "Pauschale", "C62", false } });
        auto screen = settingsView();
        QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
        CustomUnitEditorSheet* sheet = screen->sheet();
        ASSERT_NE(sheet, nullptr);
        // Fetched before anything changes, so the checks below follow one and the same notice from
        // hidden to visible.
        StoredRecordNotice* notice = StoredRecordNotice::attach(sheet);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->isVisible());
        sheet->setName(QStringLiteral("Arbeitswert"));
        ASSERT_TRUE(sheet->hasChanges());

        changeUnitsElsewhere(profile, [&](CustomUnitList& list) { list.updating(other, QStringLiteral("Tagespauschale"), "C62"); });
        // Waits until the foreign change has reached the screen. Without that, the next check
        // would pass merely because nothing had arrived yet.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->listedUnits().value(1).name == QStringLiteral("Tagespauschale"); }));
        EXPECT_FALSE(notice->isVisible()) << "another unit of the list is no concern of the sheet";

        // The name stays "AW" and the code goes from HUR to MIN: a changed code alone is enough
        // for the notice.
        changeUnitsElsewhere(profile, [&](CustomUnitList& list) { list.updating(edited, QStringLiteral("AW"), "MIN"); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return notice->isVisible(); }));
        EXPECT_EQ(notice->messageLabel()->text(), LocalizedStrings::text(QStringLiteral("storedRecord.changed.unit")));

        changeUnitsElsewhere(profile, [&](CustomUnitList& list) { list.removing(edited); });
        // The notice is already visible from the change before, so the wait is for its new text.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return notice->messageLabel()->text() == LocalizedStrings::text(QStringLiteral("storedRecord.deleted.unit"));
        }));
        EXPECT_EQ(sheet->name(), QStringLiteral("Arbeitswert")) << "the input stays";
        if (asNew)
            renderUnitView(sheet, QStringLiteral("unit-sheet-deleted-elsewhere.png"));

        // Saving into the deleted unit would store a name no list offers: refused, the input kept.
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        TestSupport::deliverQueued();
        ASSERT_EQ(screen->sheet(), sheet);
        EXPECT_EQ(sheet->name(), QStringLiteral("Arbeitswert"));
        // Exactly one alert, the refusal: the foreign changes before it are told in the notice and
        // raise none.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_THAT(alerts.first().message.toStdString(),
            testing::HasSubstr(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.unit")).toStdString()));
        // The one active unit is the renamed other one. The refused save neither added a unit nor
        // brought the removed one back.
        EXPECT_EQ(CustomUnitList::of(*profile).activeUnits().size(), 1);

        if (asNew) {
            notice->saveAsNewButton()->click();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->editing().has_value(); }));
            const QList<CustomUnit> active = CustomUnitList::of(*profile).activeUnits();
            // "Tagespauschale" and the new unit, which is appended at the end.
            ASSERT_EQ(active.size(), 2);
            EXPECT_EQ(active.last().name, QStringLiteral("Arbeitswert"));
            EXPECT_NE(active.last().id, edited) << "a new unit, not the deleted one brought back";
        } else {
            // The button already says that the input goes, so the sheet closes with no further
            // question about the typed name.
            notice->discardButton()->click();
            TestSupport::deliverQueued();
            EXPECT_FALSE(screen->editing().has_value());
            EXPECT_EQ(CustomUnitList::of(*profile).activeUnits().size(), 1);
        }
        // The screen goes before the profile it shows is deleted. Profile and alerts are cleared
        // so that the next round again finds a single company and can count one alert.
        screen.reset();
        alerts.clear();
        view().deleteObject(profile);
        ASSERT_SAVED(view());
    }
}

namespace {

// The line under the name (a clash with a built-in unit, a name too long) and the notice of a change
// or deletion elsewhere come and go in the unit sheet without moving a control, at each size.
TEST_F(UnitViewsTest, NoControlMovesWhenTheNameMessageOrTheNoticeComesOrGoes)
{
    // The range starts from 460 by 440. Each size gets a new profile and a new sheet, so no
    // message or notice is left over from the one before.
    for (const LayoutCheck::WindowSize& size : LayoutCheck::sheetSizes(QSize(460, 440))) {
        SCOPED_TRACE(size.size.height());
        CompanyProfile* profile = mainProfile();
        const QUuid edited = QUuid::createUuid();
        storeUnits(profile, { CustomUnit { edited, "AW", "HUR", false } });
        auto screen = settingsView();
        QTest::mouseClick(screen->rowButton(0), Qt::LeftButton);
        CustomUnitEditorSheet* sheet = screen->sheet();
        ASSERT_NE(sheet, nullptr);
        sheet->resize(size.size);
        // The positions are compared from here on, so the resize must be through before the first
        // step, or its own shifts would count as moved controls.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->size() == size.size; }));
        LayoutCheck::settle(sheet);
        StyledLabel* message = sheet->messageLabel();
        // Each step has a name for the report, an action and the condition that tells when its
        // effect is there. The order matters: the text steps run while the notice is still hidden,
        // and the last one leaves it showing for the discard below.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("clash with a built-in unit"), [&] { sheet->setName(QStringLiteral("std")); },
                [&] { return message->isVisible(); } },
            { QStringLiteral("name too long"), [&] { sheet->setName(QString(21, QLatin1Char('W'))); },
                [&] { return message->text().startsWith(QStringLiteral("Höchstens")); } },
            { QStringLiteral("name fine"), [&] { sheet->setName(QStringLiteral("Arbeitswert")); },
                [&] { return message->isHidden(); } },
            { QStringLiteral("changed elsewhere"),
                [&] { changeUnitsElsewhere(profile, [&](CustomUnitList& list) { list.updating(edited, QStringLiteral("AW"), "MIN"); }); },
                [&] { return StoredRecordNotice::attach(sheet)->isVisible(); } },
            { QStringLiteral("deleted elsewhere"),
                [&] { changeUnitsElsewhere(profile, [&](CustomUnitList& list) { list.removing(edited); }); },
                [&] {
                    // The step before already made the notice visible, so visibility would be true
                    // at once; the text tells the deletion from the change.
                    return StoredRecordNotice::attach(sheet)->messageLabel()->text()
                        == LocalizedStrings::text(QStringLiteral("storedRecord.deleted.unit"));
                } },
        };
        // Runs the steps in turn on the same sheet and reports what moved; an empty result means
        // that every control kept its place.
        EXPECT_THAT(LayoutCheck::movedThrough(sheet, steps, QStringLiteral(RENDER_DIR),
                        QStringLiteral("unit-sheet-messages") + size.suffix),
            testing::IsEmpty());
        // Checked in the fullest state, with the deletion notice showing.
        EXPECT_THAT(LayoutCheck::problems(sheet), testing::IsEmpty());
        // Ends the editing through the notice, so that the screen can be destroyed before its
        // profile is deleted for the next size.
        StoredRecordNotice::attach(sheet)->discardButton()->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->editing().has_value(); }));
        screen.reset();
        view().deleteObject(profile);
        ASSERT_SAVED(view());
    }
}

} // namespace
