// The frame the document editors share: its width classes, the order of what stands above the
// columns, "Abbrechen" with a guard installed after the screen, what is missing, the answers told to
// the guard, the notice of a record changed elsewhere, the one alert at a time, leaving, and
// catalog picks that arrive after the screen has gone.
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "GuardedTestEditor.h"

#include "ui/views/CardContainer.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/SaveToolbarButton.h"


#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <QMessageBox>
#include <QAbstractButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reaches the layout through the nesting of widgets: the first parent is the left column's own
// widget, the second holds both columns. The cast is unchecked, so a change to that nesting or to
// the kind of layout must be followed here.
QBoxLayout* columnsOf(const DocumentEditorFrame& frame)
{
    return static_cast<QBoxLayout*>(frame.leftColumn()->parentWidget()->parentWidget()->layout());
}

// One widget further up than columnsOf: the layout that stacks header, banners and columns.
QLayout* formOf(const DocumentEditorFrame& frame)
{
    return frame.leftColumn()->parentWidget()->parentWidget()->parentWidget()->layout();
}

} // namespace

// The limits belong to the wider class: 980 still stands side by side and 979 is stacked, 700
// keeps the wide insets and 699 gets the narrow ones. Stacking and narrow padding are separate
// steps, so widths from 700 to 979 stack with regular cards.
TEST(DocumentEditorFrameTest, WidthClassesStackTheColumnsAndNarrowCardsAndInsets)
{
    QWidget screen;
    DocumentEditorFrame frame(screen, {});
    CardContainer* left = frame.addCard(frame.leftColumn(), QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    CardContainer* right
        = frame.addCard(frame.rightColumn(), QStringLiteral("Positionen"), QStringLiteral("list.number"));
    // Cards are found again by their title; an unknown title gives null.
    EXPECT_EQ(frame.card(QStringLiteral("Positionen")), right);
    EXPECT_EQ(frame.card(QStringLiteral("Zahlung")), nullptr);

    const int regular = 18;
    const int compact = 14;
    struct Case
    {
        int width;
        bool stacked;
        int inset;
        int cardPadding;
        int leftMaximum;
    };
    // In and out of each class, so that a switch that only goes one way shows.
    const Case cases[] = {
        { 1280, false, 24, regular, 360 },
        { 980, false, 24, regular, 360 },
        { 979, true, 24, regular, QWIDGETSIZE_MAX },
        { 700, true, 24, regular, QWIDGETSIZE_MAX },
        { 699, true, 16, compact, QWIDGETSIZE_MAX },
        { 1100, false, 24, regular, 360 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        frame.fitToWidth(c.width);
        QBoxLayout* columns = columnsOf(frame);
        EXPECT_EQ(columns->direction(), c.stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        EXPECT_EQ(columns->spacing(), c.stacked ? 20 : 24);
        // QWIDGETSIZE_MAX is Qt's value for no maximum, so a stacked left column may take the full
        // width.
        EXPECT_EQ(frame.leftColumn()->parentWidget()->maximumWidth(), c.leftMaximum);
        EXPECT_EQ(formOf(frame)->contentsMargins(), QMargins(c.inset, c.inset, c.inset, c.inset));
        EXPECT_EQ(left->contentPadding(), c.cardPadding);
        EXPECT_EQ(right->contentPadding(), c.cardPadding);
    }
}

// Checks positions in the form's layout, which is the order on screen from top to bottom.
TEST(DocumentEditorFrameTest, HeaderAndBannersStandAboveTheColumnsInTheirOrder)
{
    QWidget screen;
    QLabel* header = nullptr;
    int profileRequests = 0;
    DocumentEditorFrame frame(screen,
        { .openProfile = [&] { ++profileRequests; },
            .header
            = [&](QWidget* content) -> QWidget* { return header = new QLabel(QStringLiteral("Firma"), content); } });
    // The header is made inside the constructor, so the pointer must be set by now.
    ASSERT_TRUE(header);
    ASSERT_TRUE(frame.profileBanner());
    QLayout* form = formOf(frame);
    const int headerAt = form->indexOf(header);
    const int profileAt = form->indexOf(frame.profileBanner());
    const int missingAt = form->indexOf(frame.missingFieldsBanner());
    const int columnsAt = form->indexOf(frame.leftColumn()->parentWidget()->parentWidget());
    // indexOf gives -1 for a widget that is not in the layout. With the header pinned to 0, a
    // banner that was left out breaks the chain of comparisons below.
    EXPECT_EQ(headerAt, 0);
    EXPECT_LT(headerAt, profileAt);
    EXPECT_LT(profileAt, missingAt);
    EXPECT_LT(missingAt, columnsAt);
    frame.profileBanner()->openProfileButton()->click();
    EXPECT_EQ(profileRequests, 1);

    // Without a profile action there is no profile banner; a header that gives null adds nothing.
    QWidget plain;
    DocumentEditorFrame bare(plain, { .header = [](QWidget*) -> QWidget* { return nullptr; } });
    EXPECT_EQ(bare.profileBanner(), nullptr);
    // Position 0 shows that neither the absent banner nor the null header left a placeholder
    // behind.
    EXPECT_EQ(formOf(bare)->indexOf(bare.missingFieldsBanner()), 0);
}

// Follows the cancel button through both paths, counting how often the editor really cancels: at
// once while nothing is typed, and after the question has been answered once there is input.
TEST(DocumentEditorFrameTest, CancelLeavesAnUnchangedEditorAndAsksWhileInputIsUnsaved)
{
    GuardedTestEditor screen;
    int saves = 0;
    DocumentEditorFrame frame(screen, { .save = [&] { ++saves; } });
    screen.show();
    EXPECT_EQ(frame.cancelButton()->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(frame.saveButton()->isDisabled()) << "nothing to save before the editor says so";

    frame.cancelButton()->click();
    EXPECT_EQ(screen.cancels, 1) << "nothing typed: the editor leaves at once";

    screen.field()->setText(QStringLiteral("x"));
    frame.cancelButton()->click();
    EXPECT_EQ(screen.cancels, 1) << "typed input: the guard asks first";
    // The question is found by its object name below the window, and the button further down by
    // its role, so neither depends on the wording.
    QMessageBox* question = screen.window()->findChild<QMessageBox*>(QStringLiteral("unsavedChangesConfirmation"));
    ASSERT_NE(question, nullptr);
    QAbstractButton* discard = nullptr;
    for (QAbstractButton* button : question->buttons()) {
        if (question->buttonRole(button) == QMessageBox::DestructiveRole)
            discard = button;
    }
    ASSERT_NE(discard, nullptr);
    discard->click();
    // Discarding lets the held-back cancel go through, so the count moves from 1 to 2.
    EXPECT_EQ(screen.cancels, 2);

    // Enabled by hand as an editor would do it; a click on a disabled button does nothing in Qt.
    frame.saveButton()->setDisabledState(false);
    frame.saveButton()->click();
    EXPECT_EQ(saves, 1);
}

// Save is blocked by two separate causes, missing fields and the editor's own word, and either is
// enough. The banner follows the missing fields alone, so it stays hidden when just the editor
// asks to wait.
TEST(DocumentEditorFrameTest, SaveWaitsWhileSomethingIsMissingOrTheEditorSaysSo)
{
    QWidget screen;
    DocumentEditorFrame frame(screen, {});
    // isVisible is false for a child as long as its window is hidden, so without this the banner
    // checks would mean nothing.
    screen.show();
    struct Case
    {
        bool hasClient;
        bool hasPositions;
        bool saveWaits;
        QStringList missing;
    };
    // Each case undoes the one before, so that a state left standing shows.
    const Case cases[] = {
        { false, false, false, { QStringLiteral("Kunde"), QStringLiteral("Positionen") } },
        { true, true, false, {} },
        { true, false, false, { QStringLiteral("Positionen") } },
        { true, true, true, {} },
        { false, true, false, { QStringLiteral("Kunde") } },
        { true, true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasClient << c.hasPositions << c.saveWaits);
        // Names come in a fixed order, client before positions, which the comparison with the list
        // depends on.
        const QStringList missing = DocumentEditorFrame::missingDocumentFields(c.hasClient, c.hasPositions);
        EXPECT_EQ(missing, c.missing);
        frame.showMissing(missing, c.saveWaits);
        EXPECT_EQ(frame.saveButton()->isDisabled(), !c.missing.isEmpty() || c.saveWaits);
        EXPECT_EQ(frame.missingFieldsBanner()->isVisible(), !c.missing.isEmpty());
    }
}

// The frame remembers the last answer it passed on, starting from false, and calls back when a new
// one differs. Four updates with the answers false, true, true, false therefore give two calls.
TEST(DocumentEditorFrameTest, TheGuardHearsEachNewAnswerAndLeavingDismisses)
{
    QWidget screen;
    bool input = false;
    QList<bool> told;
    int dismissals = 0;
    DocumentEditorFrame frame(screen,
        { .hasChanges = [&] { return input; },
            .hasChangesChanged = [&](bool changes) { told.append(changes); },
            .dismiss = [&] { ++dismissals; } });
    frame.updateHasChanges();
    EXPECT_TRUE(told.isEmpty()) << "an editor starts without changes: nothing new to tell";
    input = true;
    frame.updateHasChanges();
    frame.updateHasChanges();
    EXPECT_EQ(told, QList<bool> { true });
    input = false;
    frame.updateHasChanges();
    // The extra brackets keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(told, (QList<bool> { true, false }));

    frame.leave();
    EXPECT_EQ(dismissals, 1);
}

// Opening an alert over another must leave just the new one, tied to the screen and blocking its
// window alone.
TEST(DocumentEditorFrameTest, ANewAlertTakesThePlaceOfTheOneShown)
{
    QWidget screen;
    DocumentEditorFrame frame(screen, {});
    screen.show();
    // A QPointer turns null when its object is deleted, which makes the end of the first alert
    // visible.
    QPointer<QMessageBox> first = frame.replaceAlert(QMessageBox::Warning, QStringLiteral("Eins"), QStringLiteral("a"));
    first->open();
    QMessageBox* second = frame.replaceAlert(QMessageBox::Question, QStringLiteral("Zwei"), QStringLiteral("b"));
    EXPECT_EQ(frame.alert(), second);
    EXPECT_EQ(second->parentWidget(), &screen);
    EXPECT_EQ(second->windowModality(), Qt::WindowModal);
    EXPECT_EQ(second->icon(), QMessageBox::Question);
    // Deletion is put off until the event loop runs. The test has no running loop, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    second->open();
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.alert(), nullptr) << "a closed alert deletes itself";
}

// With a dismiss action, that action is called and the window is left alone; without one, the
// window that holds the screen is closed.
TEST(DocumentEditorFrameTest, LeavingDismissesOrClosesTheWindow)
{
    int dismissals = 0;
    QWidget window;
    // A child of the window, so closing has to reach the window around it and not just the screen.
    auto* screen = new QWidget(&window);
    window.show();
    DocumentEditorFrame::leave(*screen, [&] { ++dismissals; });
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(window.isVisible()) << "the presenter closes what it presented";

    DocumentEditorFrame::leave(*screen, {});
    EXPECT_FALSE(window.isVisible()) << "without a presenter the screen's window goes";

    // Here the screen is a window itself and closes directly.
    QWidget alone;
    alone.show();
    DocumentEditorFrame::leave(alone, {});
    EXPECT_FALSE(alone.isVisible());
}

// The fake picker keeps the callback instead of calling it, so the test decides when the picks
// arrive, before or after the screen is destroyed.
TEST(DocumentEditorFrameTest, CatalogItemsReachOnlyAScreenThatStillLives)
{
    std::function<void(QList<const CatalogItem*>)> deliver;
    QWidget* anchor = nullptr;
    std::optional<CompanyScope> askedScope;
    const DocumentEditorFrame::CatalogPicker picker
        = [&](QWidget* shownOn, const CompanyScope& scope, std::function<void(QList<const CatalogItem*>)> picked) {
              anchor = shownOn;
              askedScope = scope;
              deliver = std::move(picked);
          };
    int added = 0;
    auto screen = std::make_unique<QWidget>();
    // The picker offers the catalog of the document's company, handed through as it is.
    const CompanyScope documentCompany = CompanyScope::additional(QUuid::createUuid());
    DocumentEditorFrame::pickCatalogItems(
        picker, *screen, documentCompany, [&](const QList<const CatalogItem*>& items) { added += int(items.size()); });
    EXPECT_EQ(anchor, screen.get());
    EXPECT_EQ(askedScope, documentCompany);
    // Null items are enough here, since the handler counts them and does not look inside.
    deliver({ nullptr, nullptr });
    EXPECT_EQ(added, 2);

    DocumentEditorFrame::pickCatalogItems(picker, *screen, CompanyScope::main(),
        [&](const QList<const CatalogItem*>& items) { added += int(items.size()); });
    // The screen goes while the second picker is still open. The late delivery must be dropped
    // without reaching the handler, so the count stays at 2.
    screen.reset();
    deliver({ nullptr });
    EXPECT_EQ(added, 2);

    // Without an installed picker nothing opens.
    QWidget other;
    // Cleared so that it would show if the earlier picker were called again. The picker passed
    // next is an empty function, and calling one throws in C++.
    deliver = nullptr;
    DocumentEditorFrame::pickCatalogItems(
        {}, other, CompanyScope::main(), [&](const QList<const CatalogItem*>&) { ++added; });
    EXPECT_FALSE(deliver);
}
