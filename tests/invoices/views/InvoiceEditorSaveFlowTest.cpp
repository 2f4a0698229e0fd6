// The save flow of the invoice editor screen: errors block and list every message, warnings ask once
// per text, "Trotzdem speichern" saves and "Zurück" does not, a failed save keeps every field and
// the screen, and Ctrl+S runs the same flow.
#include "invoices/views/InvoiceEditorView.h"

#include "InvoiceEditorTestSupport.h"
#include "TestSupport.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/SaveToolbarButton.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Drives a real InvoiceEditorView through its save flow, by handing it ready-made validation
// results, calling performSave or triggering the shortcut, and reads the answer from the message
// box that alert() returns. Most tests open an issued invoice, so going on to save ends in a known
// refusal. Every screen lives in m_screen, and the callbacks given by openIssued count saves and
// dismissals in m_saved and m_dismissed. Interface language and company data have to be set before
// a screen is opened, because the expected texts are German and the offered buttons depend on the
// company.
class InvoiceEditorSaveFlowTest : public InvoiceEditorTest
{
protected:
    // The tax number makes the German company count as complete, so an error alert offers nothing
    // but OK. The profile test takes the number away again.
    void SetUp() override
    {
        InvoiceEditorTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_company->setCountry(QStringLiteral("DE"));
        m_company->setTaxNumber(QStringLiteral("12/345/67890"));
        ASSERT_SAVED(view());
    }
    // The screen was built on view() and m_company, so it has to go while the base fixture still
    // holds them. The language is static state and would otherwise carry over into the next test.
    void TearDown() override
    {
        m_screen.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        InvoiceEditorTest::TearDown();
    }

    // An issued invoice opened for editing: its save is refused, whatever the form holds.
    InvoiceEditorView& openIssued()
    {
        auto* issued = view().insert<Invoice>();
        issued->setCompanyID(m_company->id());
        issued->setInvoiceNumber(QStringLiteral("RE-2026-017"));
        issued->setStatusRaw(QStringLiteral("sent"));
        ASSERT_SAVED_OR_FAIL();
        InvoiceEditorView::Inputs inputs;
        inputs.existingInvoice = issued;
        // Both callbacks count on the fixture itself, which outlives the screen kept in m_screen.
        inputs.onDismiss = [this] { ++m_dismissed; };
        inputs.onSave = [this](const QUuid&) { ++m_saved; };
        return open(std::move(inputs));
    }
    // ASSERT_TRUE returns from the function it stands in and so needs a void one; openIssued
    // returns a reference and cannot hold it.
    void ASSERT_SAVED_OR_FAIL()
    {
        const Status saved = view().saveIfChanged();
        ASSERT_TRUE(saved.ok());
    }
    // Client and position are the two things an empty new invoice is reported to lack, so with
    // both set saving is possible. A second call replaces the screen, and references from the
    // first are dead after it.
    InvoiceEditorView& open(InvoiceEditorView::Inputs inputs)
    {
        m_screen = std::make_unique<InvoiceEditorView>(view(), CompanyScope::main(), m_company, defaults(), std::move(inputs));
        m_screen->resize(1100, 800);
        m_screen->show();
        QApplication::setActiveWindow(m_screen.get());
        TestSupport::deliverQueued();
        m_screen->model().setSelectedClient(addClient());
        m_screen->model().addLineItem();
        return *m_screen;
    }
    // The tests compare the whole list, so an extra, missing or swapped button fails them.
    static QStringList buttonTexts(QMessageBox* alert)
    {
        QStringList texts;
        for (QAbstractButton* button : alert->buttons())
            texts.append(button->text());
        return texts;
    }
    // The text must match exactly; null means that no button bears it.
    static QAbstractButton* button(QMessageBox* alert, const QString& text)
    {
        for (QAbstractButton* candidate : alert->buttons()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    std::unique_ptr<InvoiceEditorView> m_screen;
    int m_dismissed = 0;
    int m_saved = 0;
};

// Wraps hand-made issues, so a test chooses the mix of errors and warnings whatever the form would
// really yield.
InvoiceValidationResult result(const QList<ValidationIssue>& issues)
{
    return InvoiceValidationResult { issues };
}

TEST_F(InvoiceEditorSaveFlowTest, ErrorsBlockAndListEveryMessage)
{
    InvoiceEditorView& screen = openIssued();
    screen.presentValidation(result({ ValidationIssue::error(QStringLiteral("Kunde hat keine Adresse"), QStringLiteral("client")),
        ValidationIssue::warning(QStringLiteral("Kein Leistungsdatum"), QStringLiteral("date")),
        ValidationIssue::error(QStringLiteral("Kunde hat keine Adresse"), QStringLiteral("client")) }));
    QMessageBox* alert = screen.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Speichern nicht möglich"));
    // Of the three issues the two errors are listed, the repeated one twice. The warning between
    // them is left out while errors block.
    EXPECT_EQ(alert->informativeText(), QStringLiteral("\u2022 Kunde hat keine Adresse\n\u2022 Kunde hat keine Adresse"));
    // The company has a tax number: no offer to open its profile.
    EXPECT_EQ(buttonTexts(alert), QStringList { QStringLiteral("OK") });
    // The model takes all three issues; the choice of what to list is made for the alert alone.
    EXPECT_EQ(screen.model().validationIssues().size(), 3);
    button(alert, QStringLiteral("OK"))->click();
    EXPECT_EQ(m_saved, 0);
    EXPECT_EQ(m_dismissed, 0);
}

TEST_F(InvoiceEditorSaveFlowTest, IncompleteProfileIsOfferedWithTheErrors)
{
    // Both identifiers have to go, since a German company with either one counts as complete.
    m_company->setTaxNumber(std::nullopt);
    m_company->setVatID(std::nullopt);
    InvoiceEditorView& screen = openIssued();
    QSignalSpy profile(&screen, &InvoiceEditorView::profileRequested);
    screen.presentValidation(result({ ValidationIssue::error(QStringLiteral("Steuernummer fehlt"), QStringLiteral("company.taxNumber")) }));
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(buttonTexts(screen.alert()), (QStringList { QStringLiteral("Unternehmensprofil öffnen"), QStringLiteral("OK") }));
    // Behind the alert the editor stands at the refusal's place: the banner's way to the profile.
    ASSERT_TRUE(screen.profileBanner()->isVisible());
    EXPECT_EQ(screen.window()->focusWidget(), screen.profileBanner()->openProfileButton());
    button(screen.alert(), QStringLiteral("Unternehmensprofil öffnen"))->click();
    EXPECT_EQ(profile.size(), 1);

    // A Swiss company never counts as incomplete.
    m_company->setCountry(QStringLiteral("CH"));
    // Same screen and same error, yet the offer is gone: the company is judged anew each time a
    // result is presented.
    screen.presentValidation(result({ ValidationIssue::error(QStringLiteral("Steuernummer fehlt"), QStringLiteral("company.taxNumber")) }));
    EXPECT_EQ(buttonTexts(screen.alert()), QStringList { QStringLiteral("OK") });
}

TEST_F(InvoiceEditorSaveFlowTest, WarningsAskOnceAndBackSavesNothing)
{
    InvoiceEditorView& screen = openIssued();
    // Three warnings with two different texts. The first two differ in their field only, so the
    // alert shows two lines.
    const auto warnings = result({ ValidationIssue::warning(QStringLiteral("Kein Leistungsdatum"), QStringLiteral("a")),
        ValidationIssue::warning(QStringLiteral("Kein Leistungsdatum"), QStringLiteral("b")),
        ValidationIssue::warning(QStringLiteral("Betrag ist 0"), QStringLiteral("c")) });
    screen.presentValidation(warnings);
    QMessageBox* alert = screen.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), LocalizedStrings::text(QStringLiteral("invoiceEditor.saveWarnings.title")));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("\u2022 Kein Leistungsdatum\n\u2022 Betrag ist 0"));
    EXPECT_EQ(buttonTexts(alert), (QStringList { QStringLiteral("Trotzdem speichern"), QStringLiteral("Zurück") }));
    button(alert, QStringLiteral("Zurück"))->click();
    // Lets a save that was started by mistake raise its alert before the check for none.
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.alert(), nullptr) << "no save was tried";
    EXPECT_TRUE(screen.isVisible());

    // "Trotzdem speichern" saves: the issued invoice refuses, which shows the save's own failure.
    screen.presentValidation(warnings);
    // The alert is up again for the same warnings, so going back earlier was not remembered as
    // consent.
    button(screen.alert(), QStringLiteral("Trotzdem speichern"))->click();
    TestSupport::deliverQueued();
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->text(), QStringLiteral("Speichern fehlgeschlagen"));
}

TEST_F(InvoiceEditorSaveFlowTest, FailedSaveKeepsEveryFieldAndTheScreen)
{
    InvoiceEditorView& screen = openIssued();
    screen.model().setHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag."));
    LineItemFormData row = screen.model().lineItems().first();
    row.name = QStringLiteral("Beratung");
    row.unitPrice = 120;
    screen.model().updateLineItem(row);
    // Taken after the edits and before the save, so that equality afterwards shows the refusal
    // neither cleared nor reset a field.
    const auto before = screen.model().changeSnapshot();

    screen.performSave();
    TestSupport::deliverQueued();
    QMessageBox* alert = screen.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Speichern fehlgeschlagen"));
    // Only the ending is fixed; the reason for the refusal stands before it.
    EXPECT_TRUE(alert->informativeText().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept")))) << qPrintable(alert->informativeText());
    EXPECT_EQ(screen.model().changeSnapshot(), before);
    EXPECT_TRUE(screen.hasChanges());
    EXPECT_EQ(m_saved, 0);
    EXPECT_EQ(m_dismissed, 0);
    button(alert, QStringLiteral("OK"))->click();
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(InvoiceEditorSaveFlowTest, MissingProfileIsReportedWithoutSaving)
{
    // Built without open(), which passes m_company and fills the form. Here the company is null,
    // and performSave is called directly because an empty form keeps the save button disabled.
    m_screen = std::make_unique<InvoiceEditorView>(view(), CompanyScope::main(), nullptr, defaults(), InvoiceEditorView::Inputs {});
    m_screen->show();
    TestSupport::deliverQueued();
    m_screen->performSave();
    ASSERT_NE(m_screen->alert(), nullptr);
    EXPECT_EQ(m_screen->alert()->text(), QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_EQ(m_screen->alert()->informativeText(),
        QStringLiteral("Unternehmensprofil fehlt – bitte in den Einstellungen einrichten."));
}

TEST_F(InvoiceEditorSaveFlowTest, CtrlSRunsTheFlowOnlyWhileSavingIsPossible)
{
    InvoiceEditorView& screen = openIssued();
    // Triggering the action needs no keyboard focus. Which alert answers is left open; that one
    // appears proves the flow ran.
    screen.saveButton()->shortcutAction()->trigger();
    TestSupport::deliverQueued();
    EXPECT_NE(screen.alert(), nullptr) << "validation or the save answered";

    // Closed first, so that an alert found at the end can only be a new one.
    screen.alert()->close();
    TestSupport::deliverQueued();
    screen.model().setLineItems({});
    EXPECT_TRUE(screen.saveButton()->isDisabled());
    // The action is triggered although the button is disabled: the shortcut has to respect that
    // state as well.
    screen.saveButton()->shortcutAction()->trigger();
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.alert(), nullptr);
}

} // namespace
