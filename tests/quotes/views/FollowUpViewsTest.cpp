// The delivery note sheet and the delivery notes card, offscreen: seeding, ticks and quantities in
// the locale, hints, the red invalid fields, the address chip, the number prompt against an
// unreachable counter store, and the card's rows; PNGs of each.
#include "LayoutCheck.h"
#include "../FollowUpTestSupport.h"

#include "quotes/views/DeliveryNoteHintRow.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DeliveryNotesCard.h"
#include "quotes/views/DeliveryNoteActionRow.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CountryPickerField.h"
#include "ui/views/TypedInputCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Sheets pass the layout check at every window size; cards and alerts are pictured as they stand.
void saveFollowUpPNG(QWidget* widget, const char* name)
{
    widget->show();
    // An alert is a QDialog too, but it is grabbed once at its own size; only the other dialogs go
    // through the window sizes.
    if (qobject_cast<QDialog*>(widget) && !qobject_cast<QMessageBox*>(widget)) {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(widget, QStringLiteral(TALLWICK_PNG_DIR), QString::fromLatin1(name)), testing::IsEmpty());
        return;
    }
    LayoutCheck::settle(widget->window());
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget->grab().save(path)) << qPrintable(path);
}

// Titles of the rows the card would show, in child order; the tests compare whole lists, so the
// order counts. isVisibleTo() skips rows hidden within the card and doesn't depend on the card
// being on screen.
QList<QString> rowTitles(const DeliveryNotesCard& card)
{
    QList<QString> titles;
    for (const DeliveryNoteActionRow* row : card.findChildren<DeliveryNoteActionRow*>())
        if (row->isVisibleTo(&card))
            titles.append(row->titleText());
    return titles;
}

} // namespace

// Supplies one invoice whose five lines differ in exactly the points that decide how the delivery
// note sheet starts.
class FollowUpViewsTest : public GermanFollowUpTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first because the next line uses its company. The note set there
        // must reappear as the header note of a new sheet's input.
        GermanFollowUpTest::SetUp();
        m_company->setDefaultDeliveryNoteHeaderNote(QStringLiteral("Wir liefern Ihnen:"));
    }
    // A sent invoice: 5 Stück Schrauben, a text line, 2,5 Std. Montage, a credit and a line of 0.
    Invoice* deliverable()
    {
        Invoice* document = invoice(0);
        // invoice() already brings one line, which is reshaped into the screws at index 0: 5
        // pieces at 2 each.
        document->sortedLineItems()[0]->setName(QStringLiteral("Schrauben"));
        document->sortedLineItems()[0]->setQuantity(5);
        document->sortedLineItems()[0]->setUnitPrice(2);
        // Inserts a further line into the same context and attaches it to the invoice. The
        // positions 1 to 4 put these lines behind the screws, and the tests address items[1] to
        // items[4] by that order.
        auto add = [&](const QString& type, const QString& name, double quantity, double price, const QString& unit,
                       int position) {
            auto* line = view().insert<InvoiceLineItem>();
            line->setPosition(position);
            line->setName(name);
            line->setUnit(unit);
            line->setQuantity(quantity);
            line->setUnitPrice(price);
            line->setItemType(type);
            line->setInvoice(document);
        };
        // A text line has neither quantity nor price, but it starts ticked.
        add(QStringLiteral("text"), QStringLiteral("Bauabschnitt 1"), 0, 0, QString(), 1);
        add(QStringLiteral("standard"), QStringLiteral("Montage"), 2.5, 60, QStringLiteral("Std."), 2);
        // It is the negative price that makes this line a credit; its quantity is an ordinary 1.
        add(QStringLiteral("standard"), QStringLiteral("Gutschrift Altholz"), 1, -20, QStringLiteral("Stück"), 3);
        // The opposite case: a normal price with a quantity of 0, so there is nothing to deliver.
        add(QStringLiteral("standard"), QStringLiteral("Option Lieferung"), 0, 30, QStringLiteral("Stück"), 4);
        // The number appears in the sheet's reference line.
        document->setInvoiceNumber(QStringLiteral("RE-2024-017"));
        return document;
    }
};

TEST_F(FollowUpViewsTest, DeliveryNoteSheetSeedsTicksQuantitiesAndTexts)
{
    Invoice* document = deliverable();
    ASSERT_SAVED(view());
    DeliveryNoteSheet sheet(view(), DeliveryNoteService::Source(*document), *m_company, {}, nullptr);
    const QList<DeliveryNoteService::Item> items = sheet.items();
    // Asserted, because the checks below index all five items.
    ASSERT_EQ(items.size(), 5);
    EXPECT_TRUE(sheet.isSelected(items[0].id));
    EXPECT_TRUE(sheet.isSelected(items[1].id)) << "text lines start ticked";
    EXPECT_TRUE(sheet.isSelected(items[2].id));
    EXPECT_FALSE(sheet.isSelected(items[3].id)) << "credits start unticked";
    EXPECT_FALSE(sheet.isSelected(items[4].id)) << "a quantity of 0 starts unticked";
    // The stored 2.5 is written with a comma and the whole 5 without decimals.
    EXPECT_EQ(sheet.quantityText(items[2].id), QStringLiteral("2,5"));
    EXPECT_EQ(sheet.quantityText(items[0].id), QStringLiteral("5"));
    EXPECT_EQ(sheet.referenceLine(), QStringLiteral("Zu Rechnung RE-2024-017"));
    EXPECT_EQ(sheet.makeInput().headerNote, QStringLiteral("Wir liefern Ihnen:"));
    EXPECT_TRUE(sheet.createButton()->isEnabled());
    saveFollowUpPNG(&sheet, "delivery-note-sheet.png");
}

TEST_F(FollowUpViewsTest, DeliveryNoteQuantitiesAreReadInTheLocaleWithHintsAndRedInvalidFields)
{
    Invoice* document = deliverable();
    ASSERT_SAVED(view());
    DeliveryNoteSheet sheet(view(), DeliveryNoteService::Source(*document), *m_company, {}, nullptr);
    const QList<DeliveryNoteService::Item> items = sheet.items();
    // Quantities are set and read by item id, so the test keeps the id of the line it edits.
    const ObjectID screws = items[0].id;

    EXPECT_EQ(DeliveryNoteSheet::parseQuantity(QStringLiteral("2,5")), 2.5);
    // Surrounding spaces are ignored and the point is a thousands separator, so the result is
    // 1234.5 and not 1.2345.
    EXPECT_EQ(DeliveryNoteSheet::parseQuantity(QStringLiteral(" 1.234,5 ")), 1234.5) << "the amount parser reads it";
    // Read whole or not at all, as every quantity field reads.
    for (const char* refused : { "abc", "12,5,3", "1o0", "-1", "12345678901", "" })
        EXPECT_FALSE(DeliveryNoteSheet::parseQuantity(QString::fromLatin1(refused))) << refused;

    QLineEdit* field = sheet.quantityField(screws);
    ASSERT_NE(field, nullptr);
    // Replaces the initial "5"; otherwise the typed 3 would join it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("3"));
    // The hint compares the field with the quantity in the invoice: 3 is below 5, a partial
    // delivery, and 7 is above it. Both are hints and not refusals.
    EXPECT_EQ(sheet.quantityHint(items[0]), QStringLiteral("Teillieferung (im Beleg 5 Stück)"));
    sheet.setQuantityText(screws, QStringLiteral("7"));
    EXPECT_EQ(sheet.quantityHint(items[0]), QStringLiteral("Mehr als im Beleg (5 Stück)"));
    // Differs from 5 by only 0.00001, which counts as equal, so there is no hint.
    sheet.setQuantityText(screws, QStringLiteral("5,00001"));
    EXPECT_FALSE(sheet.quantityHint(items[0]));
    EXPECT_TRUE(sheet.createButton()->isEnabled());

    // The disabled button is explained where the quantity is wrong, in the words of every quantity field.
    const auto shows = [&](const QString& why) {
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            // The sheet isn't on screen at this point, so the test asks whether the label would be
            // visible within the sheet rather than whether it is visible now.
            if (label->text() == why && label->isVisibleTo(&sheet))
                return true;
        }
        return false;
    };
    // Each typed text with the sentence it must bring up. "0" stands apart: it is a readable
    // number, but a ticked position needs more than nothing, so it gets a sentence of its own.
    const struct
    {
        const char* typed;
        const char* why;
    } refused[] = {
        { "abc", "Bitte eine Menge wie 2,5 eingeben" },
        { "12,5,3", "Bitte eine Menge wie 2,5 eingeben" },
        { "12345678901", "Die Menge ist zu groß: höchstens 999.999.999" },
        { "", "Bitte eine Menge eingeben" },
        { "0", "Bitte für jede gewählte Position eine Menge größer 0 eingeben." },
        { "-1", "Die Menge darf nicht negativ sein" },
    };
    for (const auto& input : refused) {
        SCOPED_TRACE(input.typed);
        sheet.setQuantityText(screws, QString::fromLatin1(input.typed));
        // This property carries the red outline; outline, disabled button and sentence must appear
        // together.
        EXPECT_TRUE(field->property("invalid").toBool());
        EXPECT_FALSE(sheet.createButton()->isEnabled());
        EXPECT_TRUE(shows(QString::fromUtf8(input.why)));
        // Without this rule "0" or "-1", both below 5, could be announced as a partial delivery.
        EXPECT_FALSE(sheet.quantityHint(items[0])) << "no partial delivery of a number never typed";
        // The refused text is left as typed, neither cleared nor corrected.
        EXPECT_EQ(field->text(), QString::fromLatin1(input.typed));
    }
    // The table's last row leaves "-1" in the field, and the steps down to the unticking rely on
    // it.
    ASSERT_EQ(field->text(), QStringLiteral("-1"));
    EXPECT_EQ(TypedInputCheck::markedMessage(field), QStringLiteral("Die Menge darf nicht negativ sein"));
    saveFollowUpPNG(&sheet, "delivery-note-sheet-invalid.png");
    // Asked to create all the same, the sheet says the same words and creates nothing.
    sheet.startCreation();
    // Calling startCreation() directly goes past the disabled button, so the method has to refuse
    // by itself and must not enter its working state.
    EXPECT_FALSE(sheet.isWorking());
    QMessageBox* refusal = sheet.findChild<QMessageBox*>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->informativeText(), QStringLiteral("Die Menge darf nicht negativ sein"));
    // The box belongs to the sheet and contains the very words that are searched for next.
    // findChildren() looks inside it as well, so it has to be gone before that search.
    delete refusal;

    // Unticking keeps the typed text and clears the red outline and the refusal.
    sheet.toggle(screws);
    EXPECT_FALSE(shows(QStringLiteral("Die Menge darf nicht negativ sein")));
    EXPECT_FALSE(field->property("invalid").toBool());
    EXPECT_FALSE(TypedInputCheck::isMarked(field));
    EXPECT_EQ(sheet.quantityText(screws), QStringLiteral("-1"));
    EXPECT_TRUE(sheet.createButton()->isEnabled());
    const DeliveryNoteService::Input input = sheet.makeInput();
    // Two of the five lines remain: the text line, handed over with quantity 0, and the assembly
    // with 2.5. The screws were just unticked; the credit and the line of 0 never were ticked.
    ASSERT_EQ(input.lines.size(), 2);
    EXPECT_EQ(input.lines[0], (DeliveryNoteService::Line { items[1].id, 0 }));
    EXPECT_EQ(input.lines[1], (DeliveryNoteService::Line { items[2].id, 2.5 }));

    // Only text lines ticked: nothing to deliver.
    sheet.toggle(items[2].id);
    EXPECT_FALSE(sheet.createButton()->isEnabled());
}

TEST_F(FollowUpViewsTest, AddressChipPrefillsTheCountryAndWarnsWhenIncomplete)
{
    Invoice* document = deliverable();
    ASSERT_SAVED(view());
    DeliveryNoteSheet sheet(view(), DeliveryNoteService::Source(*document), *m_company, {}, nullptr);
    EXPECT_FALSE(sheet.hasDeliveryAddress());
    sheet.addDeliveryAddress();
    EXPECT_TRUE(sheet.hasDeliveryAddress());
    // A new address starts with the country already filled in, as its code and not as a name.
    EXPECT_EQ(sheet.deliveryAddress().country, QStringLiteral("DE"));
    // The address is changed as a copy and set back, so the prefilled country is kept while only
    // the name is added. Street and town are still missing, which makes it incomplete.
    DeliveryAddress named = sheet.deliveryAddress();
    named.name = QStringLiteral("Baustelle Lindenweg");
    sheet.setDeliveryAddress(named);
    EXPECT_TRUE(sheet.showsIncompleteAddress());
    EXPECT_TRUE(sheet.createButton()->isEnabled()) << "an incomplete address only warns";
    saveFollowUpPNG(&sheet, "delivery-note-sheet-address.png");
    // A removed address is absent from the input altogether, not handed over as an empty one.
    sheet.removeDeliveryAddress();
    EXPECT_FALSE(sheet.makeInput().deliveryAddress);
    sheet.addDeliveryAddress();
    // Adding again starts afresh: the name typed before the removal is gone and only the country,
    // the last field, is filled.
    EXPECT_EQ(sheet.deliveryAddress(), (DeliveryAddress { {}, {}, {}, {}, {}, QStringLiteral("DE") }));

    // The country is picked from the country menu and kept as its code.
    auto* country = sheet.findChild<CountryPickerField*>();
    ASSERT_TRUE(country);
    EXPECT_EQ(country->country(), QStringLiteral("DE"));
    // Looks the entry up by its code, independent of the displayed name and the order of the menu.
    // findData() returns -1 when there is no such entry, hence the check that follows.
    const int austria = country->menu()->findData(QStringLiteral("AT"));
    ASSERT_GE(austria, 0);
    country->menu()->setCurrentIndex(austria);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex(), so the
    // test sends the signal itself.
    Q_EMIT country->menu()->activated(austria);
    EXPECT_EQ(sheet.deliveryAddress().country, QStringLiteral("AT"));
}

TEST_F(FollowUpViewsTest, UncertaintyPromptOffersRetryCreateWithoutGuaranteeAndCancel)
{
    auto remote = std::make_shared<MemoryCounterStore>();
    // The store is offline before the first attempt, so the authority can't get a number confirmed
    // there.
    remote->setOffline(true);
    auto authority = std::make_shared<CasNumberAuthority>(remote, 2);
    Invoice* document = deliverable();
    ASSERT_SAVED(view());
    // Counted by the sheet's handler; it must stay 0 through cancelling and retrying, and reach 1
    // only at the end.
    int created = 0;
    DeliveryNoteSheet sheet(view(), DeliveryNoteService::Source(*document), *m_company, [&] { ++created; }, authority);
    sheet.show();

    sheet.startCreation();
    // Creation goes on in the event loop, so the prompt is waited for, up to 10 seconds, instead
    // of being read straight after the call.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.uncertaintyPrompt() != nullptr; }, 10000));
    QMessageBox* prompt = sheet.uncertaintyPrompt();
    // The headline comes first, followed by a blank line and then the explanation, which names the
    // shared number store.
    EXPECT_TRUE(prompt->informativeText().startsWith(QStringLiteral("Nummer des Lieferscheins kann nicht eindeutig bestätigt werden\n\n")));
    EXPECT_TRUE(prompt->informativeText().contains(QStringLiteral("gemeinsamen Nummernspeicher")));
    const QList<QAbstractButton*> buttons = prompt->buttons();
    QStringList texts;
    // The texts are collected and looked up one by one, because the order of buttons in a message
    // box depends on the platform.
    for (QAbstractButton* button : buttons)
        texts.append(button->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Erneut versuchen")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Trotzdem erstellen (ohne Garantie)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Abbrechen")));
    saveFollowUpPNG(prompt, "delivery-note-uncertainty.png");

    // "Abbrechen": nothing created, nothing pending in the context.
    prompt->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    QApplication::processEvents();
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_FALSE(document->deliveryNotesArchiveData());

    // "Erneut versuchen" asks again while the store stays unreachable.
    sheet.startCreation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.uncertaintyPrompt() != nullptr; }, 10000));
    // A QPointer becomes null when its box is deleted. A raw pointer could equal a new box placed
    // at the same address, and the next wait would then miss it.
    QPointer<QMessageBox> second = sheet.uncertaintyPrompt();
    second->findChild<QPushButton*>(QStringLiteral("retry"))->click();
    // Between two prompts there may be none, so null is ruled out before the comparison; only a
    // different box counts as the new question.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.uncertaintyPrompt() && sheet.uncertaintyPrompt() != second; }, 10000));

    sheet.uncertaintyPrompt()->findChild<QPushButton*>(QStringLiteral("withoutGuarantee"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return created == 1; }, 10000));
    // A note made without the guarantee is kept, but the invoice records that its number still
    // needs confirming.
    EXPECT_TRUE(document->deliveryNotesNeedConfirmation());
    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::deliveryNotes(*document);
    ASSERT_TRUE(archive);
    // Exactly one entry: neither the cancelled attempt nor the retried one left a note behind.
    EXPECT_EQ(archive->entries.size(), 1);
}

TEST_F(FollowUpViewsTest, CardShowsTheNewestNoteItsActionsAndTheEarlierOnesNewestFirst)
{
    // Appended from oldest to newest; the card takes the last entry as the current note and lists
    // the others in reverse.
    DocumentArchiveList archive;
    for (const char* number : { "LS-2024-001", "LS-2024-002", "LS-2024-003" })
        archive.append(DocumentArchiveList::Entry::make(QString::fromLatin1(number), noon(2024, 3, 5),
                           QByteArray("%PDF-1.4 ") + number),
            false);
    DeliveryNotesCard card;
    card.resize(520, 420);
    // These two permissions add the mail row and the create row; they are withdrawn at the end of
    // the test.
    card.setCanComposeMail(true);
    card.setCanCreate(true);
    QList<QString> previewed;
    int created = 0;
    // Notes the number of each previewed entry, so that both the notes and the order of the clicks
    // can be checked.
    card.setPreviewHandler([&](const DocumentArchiveList::Entry& entry) { previewed.append(entry.number); });
    card.setCreateHandler([&] { ++created; });
    card.setArchive(archive);
    // The card has to be on screen because the collapsed part is checked with isVisible(), which
    // is false in any hidden window.
    card.show();
    QApplication::processEvents();

    EXPECT_EQ(rowTitles(card), (QList<QString> { QStringLiteral("PDF-Vorschau"), QStringLiteral("PDF exportieren"),
                                   QStringLiteral("Per Mail senden"), QStringLiteral("Weiteren Lieferschein erstellen") }));
    const auto* current = card.findChild<QLabel*>(QStringLiteral("currentNumber"));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(), QStringLiteral("LS-2024-003"));
    auto* toggle = card.findChild<QToolButton*>(QStringLiteral("earlierNotesToggle"));
    ASSERT_NE(toggle, nullptr);
    // Three notes less the current one leave two.
    EXPECT_EQ(toggle->text(), QStringLiteral("Frühere Lieferscheine (2)"));
    QWidget* earlier = card.findChild<QWidget*>(QStringLiteral("earlierNotes"));
    EXPECT_FALSE(earlier->isVisible()) << "collapsed at first";
    toggle->click();
    EXPECT_TRUE(earlier->isVisible());
    const QList<QPushButton*> earlierRows = earlier->findChildren<QPushButton*>(QStringLiteral("earlierNote"));
    ASSERT_EQ(earlierRows.size(), 2);
    EXPECT_EQ(earlierRows[0]->accessibleName(), QStringLiteral("LS-2024-002"));
    // An earlier row previews its own note; the first action row, the preview, takes the current
    // one. That is why 002 comes before 003 in the list.
    earlierRows[0]->click();
    card.findChildren<DeliveryNoteActionRow*>().first()->click();
    EXPECT_EQ(previewed, (QList<QString> { QStringLiteral("LS-2024-002"), QStringLiteral("LS-2024-003") }));
    saveFollowUpPNG(&card, "delivery-notes-card.png");
    // The disclosure wears the cards' accent look, not the platform's arrow button.
    EXPECT_THAT(LayoutCheck::problems(&card), testing::IsEmpty());

    // The create row comes last among the action rows, so last() finds it as long as creating is
    // allowed.
    card.findChildren<DeliveryNoteActionRow*>().last()->click();
    EXPECT_EQ(created, 1);

    // Withdrawing the permissions must take their rows away at once, without setting the archive
    // again.
    card.setCanCreate(false);
    card.setCanComposeMail(false);
    QApplication::processEvents();
    EXPECT_EQ(rowTitles(card), (QList<QString> { QStringLiteral("PDF-Vorschau"), QStringLiteral("PDF exportieren") }));
}

TEST_F(FollowUpViewsTest, CardOfAnUnreadableArchiveShowsOnlyItsTextAndTheHintRowExplains)
{
    DeliveryNotesCard card;
    card.resize(520, 160);
    card.setCanCreate(true);
    // No value stands for an archive that could not be read, as opposed to an empty list, which is
    // tried further down. Creating is allowed here, yet no action row may appear.
    card.setArchive(std::nullopt);
    card.show();
    QApplication::processEvents();
    EXPECT_TRUE(rowTitles(card).isEmpty());
    bool found = false;
    // The message has to be among the labels the card would show; a hidden label with the same
    // text doesn't count.
    for (const QLabel* label : card.findChildren<QLabel*>())
        found = found || (label->isVisibleTo(&card) && label->text()
                    == LocalizedStrings::text(QStringLiteral("deliveryNote.error.unreadableArchive")));
    EXPECT_TRUE(found);
    saveFollowUpPNG(&card, "delivery-notes-card-unreadable.png");

    // An empty list: the title alone.
    card.setArchive(DocumentArchiveList {});
    QApplication::processEvents();
    EXPECT_TRUE(rowTitles(card).isEmpty());

    // The hint row stands on its own without a card and must return the text it was given
    // unchanged.
    DeliveryNoteHintRow hint(LocalizedStrings::text(QStringLiteral("deliveryNote.hint.invoice")));
    hint.resize(480, 70);
    EXPECT_EQ(hint.hintText(), LocalizedStrings::text(QStringLiteral("deliveryNote.hint.invoice")));
    saveFollowUpPNG(&hint, "delivery-note-hint-row.png");
}
