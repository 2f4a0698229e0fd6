// The cards of the invoice editor driven like a user would: client, document data with its chips
// and references, the own number check, payment terms with discount and payments, taxation, the
// totals summary, deposits and attachments with their preview; and pictures of the screen.
#include "invoices/views/InvoiceEditorView.h"

#include "InvoiceEditorScreenFixture.h"
#include "InvoiceEditorTestSupport.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "invoices/editor_views/DeliveryAddressFields.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "invoices/views/AddAttachmentChip.h"
#include "invoices/views/AttachmentDropTarget.h"
#include "invoices/views/AttachmentPreviewSheet.h"
#include "invoices/views/AttachmentRow.h"
#include "invoices/views/CustomNumberField.h"
#include "invoices/views/InvoiceAttachmentsEditorCard.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/views/InvoiceDepositsCard.h"
#include "invoices/views/InvoiceDocumentDataCard.h"
#include "invoices/views/InvoicePaymentTermsCard.h"
#include "invoices/views/InvoicePaymentsSection.h"
#include "invoices/views/InvoiceTaxCard.h"
#include "invoices/views/InvoiceTotalsSummary.h"
#include "invoices/views/ServiceDaysList.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ModernMonthField.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolButton.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace InvoiceEditorTestSupport;

namespace {

using Reference = InvoiceDocumentDataCard::Reference;

// Draws a plain PNG with a white patch over the top left third, so a 30 by 20 picture gets a patch
// of 10 by 6. The same size and colour give the same bytes again, and the tests on duplicate
// attachments build on that.
QByteArray pngBytes(int width, int height, QColor color = QColor(40, 120, 200))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 3, height / 3, Qt::white);
    // The painter has to let go of the image before it is encoded, since Qt expects painting to be
    // finished when the image is used elsewhere.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into the byte array, which therefore has to outlive it. Both are
    // locals here and the array is declared first.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sends bytes through the real attachment loader, so name, type, size and digest come out as they
// would for a picked file.
InvoiceAttachment loaded(const QByteArray& data, const QString& fileName)
{
    InvoiceAttachmentLoader::Loaded result = InvoiceAttachmentLoader::make(data, fileName, std::nullopt, Date::now());
    // A failed load gives an empty attachment instead of stopping the test. The failure then shows
    // up in the caller's own checks, for example on the row count or the name.
    return result.ok() ? result.value() : InvoiceAttachment {};
}

// Base of the card tests. It holds one editor screen at a time, opened over the fixture's store
// and company, and offers ready-made inputs, a client with a full address and a way to save
// pictures.
class InvoiceEditorCardsTest : public InvoiceEditorScreenTest
{
protected:
    // Opens the editor over the current store. Calling it again replaces the screen of the
    // previous call, so references to that older screen and its cards must not be used afterwards.
    InvoiceEditorView& open(InvoiceEditorView::Inputs inputs = {}, QSize size = QSize(1180, 900))
    {
        m_screen = std::make_unique<InvoiceEditorView>(view(), CompanyScope::main(), m_company, defaults(), std::move(inputs));
        m_screen->resize(size);
        m_screen->show();
        // Work that was queued while the screen was built and shown runs here, so a test starts
        // from a settled screen and not halfway through its first update.
        TestSupport::deliverQueued();
        return *m_screen;
    }
    static InvoiceEditorView::Inputs typed(DocumentType type)
    {
        InvoiceEditorView::Inputs inputs;
        inputs.newDocumentType = type;
        return inputs;
    }
    // A new invoice of a company that numbers its invoices itself, beside a draft numbered "RE-ANDERE-1".
    InvoiceEditorView& openWithOwnNumbers()
    {
        // The company setting and the other draft have to be in place before the screen opens,
        // because the editor is built from the state it finds then.
        m_company->setCustomInvoiceNumbers(true);
        Invoice* other = view().insert<Invoice>();
        other->setStatusRaw(QStringLiteral("draft"));
        other->setDocumentTypeRaw(QStringLiteral("standard"));
        other->setCustomInvoiceNumber(QStringLiteral("RE-ANDERE-1"));
        // This is an EXPECT and not an ASSERT because GoogleTest's fatal assertions return without
        // a value, which does not compile in a function returning a reference.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return open(typed(DocumentType::standard));
    }
    static InvoiceEditorView::Inputs editing(Invoice* invoice)
    {
        InvoiceEditorView::Inputs inputs;
        inputs.existingInvoice = invoice;
        return inputs;
    }
    // Each call makes a new client with the same name and address, so two clients of one test
    // differ only in the country passed in and in what the test sets afterwards. No VAT ID is set
    // here.
    Client* client(const QString& country = QStringLiteral("DE"))
    {
        Client* c = addClient();
        c->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        c->setStreet(QStringLiteral("Lindenstraße 12"));
        c->setPostalCode(QStringLiteral("80331"));
        c->setCity(QStringLiteral("München"));
        c->setCountry(country);
        return c;
    }
    void savePicture(QWidget* widget, const QString& name)
    {
        // The whole window is settled and not just the widget, since a child's final size depends
        // on the layouts around it.
        LayoutCheck::settle(widget->window());
        const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
        // A failed save ends this helper but not the test that called it. The test is still marked
        // as failed, and the path is printed.
        ASSERT_TRUE(widget->grab().save(path)) << qPrintable(path);
    }
};

} // namespace

// ---- Client --------------------------------------------------------------------------------------

// Choosing a client with a VAT ID after one without, and back, moves none of the controls below the
// client card's text, at each window size.
TEST_F(InvoiceEditorCardsTest, NoControlMovesWhenTheChosenClientHasAVATIDOrNone)
{
    Client* without = client();
    Client* with = client();
    with->setVatID(QStringLiteral("DE123456789"));
    // Each round opens a new screen at its own size, and the trace adds the window height to any
    // failure, which tells the rounds apart.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        InvoiceEditorView& screen = open({}, size);
        // The run starts from the client without a VAT ID, settled, so that positions are compared
        // with a finished layout.
        screen.model().setSelectedClient(without);
        LayoutCheck::settle(&screen);
        // Builds the condition a step has to reach: the ID is on the card or it is gone. Without
        // it a step that changed nothing would also count as one in which nothing moved.
        const auto showsVATID = [&screen](bool shown) {
            return [&screen, shown] {
                return screen.clientCard()->shownTexts().join(QLatin1Char('|')).contains(QStringLiteral(": DE123456789")) == shown;
            };
        };
        // The second step leads back to the starting state, so a control that shifts only when the
        // VAT ID line goes away is found as well as one that shifts when it appears.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("a client with a VAT ID"), [&] { screen.model().setSelectedClient(with); }, showsVATID(true) },
            { QStringLiteral("one without"), [&] { screen.model().setSelectedClient(without); }, showsVATID(false) },
        };
        // The result lists what moved, so an empty list is the pass. The window height goes into
        // the picture name to keep the three rounds from overwriting each other.
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("invoice-editor-client-vatid-%1").arg(size.height())),
            testing::IsEmpty());
    }
}

// Walks the client card from its empty state to a foreign and then a domestic client, and compares
// the texts it shows each time.
TEST_F(InvoiceEditorCardsTest, ClientCardInvitesToChooseAndShowsTheChosenClient)
{
    InvoiceEditorView& screen = open();
    InvoiceClientCard* card = screen.clientCard();
    EXPECT_TRUE(card->shownTexts().contains(QStringLiteral("Kein Kunde ausgewählt")));
    ASSERT_TRUE(card->chooseButton());
    // The click only has to announce the wish to pick. No picker is driven here; the test sets the
    // client on the model itself, and the card follows.
    QSignalSpy picked(card, &InvoiceClientCard::pickRequested);
    QTest::mouseClick(card->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(picked.count(), 1);

    Client* foreign = client(QStringLiteral("AT"));
    foreign->setVatID(QStringLiteral("ATU12345678"));
    screen.model().setSelectedClient(foreign);
    QStringList texts = card->shownTexts();
    EXPECT_EQ(texts.first(), QStringLiteral("Bäckerei Sonnenschein GmbH"));
    // The address block names the country only for a client outside the company's country.
    EXPECT_EQ(texts[1].count(QLatin1Char('\n')), 3) << texts[1].toStdString();
    // The lines are joined with a bar so one search covers them all. The leading colon ties the ID
    // to the end of a label without fixing the label's wording.
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral(": ATU12345678"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(card->changeButton());

    Client* domestic = client(QStringLiteral("DE"));
    screen.model().setSelectedClient(domestic);
    texts = card->shownTexts();
    // Two line breaks make three lines, against three breaks and four lines for the Austrian
    // client. The address fields are otherwise the same, so the line that fell away is the
    // country.
    EXPECT_EQ(texts[1].count(QLatin1Char('\n')), 2) << texts[1].toStdString();
    // This client was made without a VAT ID, so its label must be missing too and not stand there
    // with nothing behind it.
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("USt-IdNr.")));
    // A German company never shows the SIREN, whatever the client holds.
    domestic->setSiret(QStringLiteral("732 829 320"));
    // The number was written to the client record and not through the editor's model, so the card
    // is told to read the client again. Without this the check below could pass on old texts.
    screen.clientCard()->refresh();
    EXPECT_FALSE(screen.clientCard()->shownTexts().join(QLatin1Char('|')).contains(QStringLiteral("SIREN")));
}

// Covers what the card does for a French company, then how a correction locks the client that is
// already chosen.
TEST_F(InvoiceEditorCardsTest, FrenchCompanyShowsTheSirenGroupedAndCorrectionsCannotChangeTheClient)
{
    InvoiceEditorView& screen = open();
    Client* french = client(QStringLiteral("FR"));
    french->setSiret(QStringLiteral("732 829 320"));
    // The SIREN line depends on the company being French as well as on the client's number. The
    // preceding test holds the opposite case, where the number is there but the company is German.
    screen.model().setIsFrenchCompany(true);
    screen.model().setSelectedClient(french);
    EXPECT_TRUE(screen.clientCard()->shownTexts().contains(QStringLiteral("SIREN: 732 829 320")));
    french->setSiret(QStringLiteral("73282932000074"));
    screen.clientCard()->refresh();
    // A value of 14 digits comes out as it was entered, with no spaces put in and nothing cut off.
    EXPECT_TRUE(screen.clientCard()->shownTexts().contains(QStringLiteral("SIREN: 73282932000074")));

    screen.model().setDocumentType(DocumentType::correction);
    // With a client chosen, a correction offers no way to change it and ends the card with a note
    // on address and VAT ID instead.
    EXPECT_FALSE(screen.clientCard()->changeButton());
    EXPECT_TRUE(screen.clientCard()->shownTexts().last().startsWith(QStringLiteral("Anschrift und USt-IdNr.")));
    screen.model().setSelectedClient(nullptr);
    // The lock applies to a chosen client only. With none set, even a correction must still offer
    // the choice, or the document could not get a client at all.
    EXPECT_TRUE(screen.clientCard()->chooseButton());
}

// ---- Document data -------------------------------------------------------------------------------

TEST_F(InvoiceEditorCardsTest, ChipsOpenSectionsAndRemovingAReferenceEmptiesIt)
{
    InvoiceEditorView& screen = open();
    InvoiceDocumentDataCard* card = screen.documentDataCard();
    // With the service date switched off its chip joins the row, so the list below holds the chips
    // of all closed parts in their fixed order.
    screen.model().setHasDeliveryDate(false);
    EXPECT_EQ(card->shownChips(), (QStringList { QStringLiteral("Leistungsdatum"), QStringLiteral("Liefer-/Leistungsort"),
                                      QStringLiteral("Bestellnummer"), QStringLiteral("Vertragsnummer"),
                                      QStringLiteral("Angebotsnummer"), QStringLiteral("Auftragsnummer"), QStringLiteral("Anhang") }));

    QTest::mouseClick(card->chip(QStringLiteral("Bestellnummer")), Qt::LeftButton);
    ASSERT_FALSE(card->referenceSection(Reference::purchaseOrder)->isHidden());
    // Chip and section stand for the same part in turn: opening the section takes its chip out of
    // the row, and removing the section brings it back.
    EXPECT_FALSE(card->shownChips().contains(QStringLiteral("Bestellnummer")));
    QLineEdit* field = card->referenceField(Reference::purchaseOrder)->lineEdit();
    field->setFocus();
    // Typing by key events sends the text through the line edit's own input handling, as for a
    // user, and the model is expected to follow without a separate commit.
    QTest::keyClicks(field, QStringLiteral("4500123401"));
    EXPECT_EQ(screen.model().purchaseOrderReference(), QStringLiteral("4500123401"));

    QTest::mouseClick(card->referenceSection(Reference::purchaseOrder)->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(card->referenceSection(Reference::purchaseOrder)->isHidden());
    // Removing a reference also clears its value in the model. Otherwise a number that is no
    // longer on the screen would stay in the document data.
    EXPECT_EQ(screen.model().purchaseOrderReference(), QString());
    QTest::mouseClick(card->chip(QStringLiteral("Bestellnummer")), Qt::LeftButton);
    // Opening the section again checks the field itself, since the old text could still sit in the
    // widget although the model is empty.
    EXPECT_EQ(card->referenceField(Reference::purchaseOrder)->text(), QString());

    // The service date section keeps its dates when removed.
    QTest::mouseClick(card->chip(QStringLiteral("Leistungsdatum")), Qt::LeftButton);
    EXPECT_FALSE(card->deliverySection()->isHidden());
    screen.model().setDeliveryDate(localTime(2024, 3, 5));
    // A user meets the section once it is laid out.
    LayoutCheck::settle(&screen);
    QTest::mouseClick(card->deliverySection()->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.model().hasDeliveryDate());
    // Only the flag went off. The date stays in the model, so opening the section again can show 5
    // March 2024 once more, unlike a reference, which comes back empty.
    EXPECT_EQ(screen.model().deliveryDate().localDay(), QDate(2024, 3, 5));
}

// Opens the parts one after another until the chip row has nothing left to offer.
TEST_F(InvoiceEditorCardsTest, AllPartsShownAndAnAttachmentPresentLeaveNoChipRow)
{
    InvoiceEditorView& screen = open();
    InvoiceDocumentDataCard* card = screen.documentDataCard();
    screen.model().setHasDeliveryDate(true);
    screen.model().addDeliveryAddress(m_company);
    for (const Reference reference : { Reference::purchaseOrder, Reference::contract, Reference::quote, Reference::orderConfirmation })
        card->setReferenceShown(reference, true);
    // The attachment chip is the last one left because attachments are still missing. It stands
    // for the first attachment only, and adding one takes it away too.
    EXPECT_EQ(card->shownChips(), QStringList { QStringLiteral("Anhang") });
    screen.addLoadedAttachments({ loaded(pngBytes(40, 30), QStringLiteral("Foto.png")) }, {});
    EXPECT_TRUE(card->shownChips().isEmpty());
}

// The chip of the first attachment stands among the other chips in their look, and offers both sources.
TEST_F(InvoiceEditorCardsTest, TheAttachmentChipLooksLikeTheOtherChipsAndOffersBothSources)
{
    InvoiceEditorView& screen = open();
    LayoutCheck::settle(&screen);
    auto* chip = screen.findChild<AddAttachmentChip*>();
    // The purchase order chip serves as the pattern. It is looked up by its object name, which is
    // the same text as its caption.
    auto* order = screen.findChild<AddFieldChip*>(QStringLiteral("Bestellnummer"));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(chip->isVisible());
    // Height, font and padding are compared with the neighbour and not with fixed numbers, so a
    // change to the look of all chips does not break this test.
    EXPECT_EQ(chip->height(), order->height());
    EXPECT_EQ(chip->font(), order->font());
    EXPECT_EQ(chip->padding(), order->padding());
    QList<AttachmentSource> chosen;
    // The chip is also the context object of the connection, so the lambda is disconnected when
    // the chip is destroyed.
    QObject::connect(chip, &AddAttachmentChip::sourceChosen, chip, [&chosen](AttachmentSource source) { chosen << source; });
    chip->click();
    // The menu is waited for because it need not be visible as soon as the click returns.
    ASSERT_TRUE(TestSupport::waitUntil([chip] { return chip->menu()->isVisible(); }));
    QAction* photos = chip->menu()->findChild<QAction*>(QStringLiteral("choosePhotos"));
    ASSERT_NE(photos, nullptr);
    EXPECT_NE(chip->menu()->findChild<QAction*>(QStringLiteral("chooseFiles")), nullptr);
    photos->trigger();
    // Triggering an action from code does not close its menu, so the test closes it. An open popup
    // would otherwise hold on to mouse and keyboard input.
    chip->menu()->close();
    // Comparing the whole list also proves that the signal came exactly once and that the other
    // source was not reported along with it.
    EXPECT_EQ(chosen, QList<AttachmentSource> { AttachmentSource::photos });
}

// Fills in one field by hand, takes over the client's address and checks that it replaces what was
// there, including a line the client leaves empty.
TEST_F(InvoiceEditorCardsTest, DeliveryAddressTakesOverTheClientsAddressInAllSixFields)
{
    InvoiceEditorView& screen = open();
    // The client holds its country as a written name here, while the delivery address is expected
    // to carry the code DE, both when it is added and after the take-over.
    Client* c = client(QStringLiteral("Deutschland"));
    // The client has no additional line, so the take-over has to clear the typed "Tor 3". Copying
    // only the filled parts would leave a gate in an address it does not belong to.
    c->setAdditionalLine(std::nullopt);
    screen.model().setSelectedClient(c);
    screen.model().addDeliveryAddress(m_company);
    DeliveryAddressFields* fields = screen.documentDataCard()->deliveryAddressFields();
    EXPECT_EQ(screen.model().deliveryAddress().country, QStringLiteral("DE"));
    fields->additionalField()->lineEdit()->setFocus();
    QTest::keyClicks(fields->additionalField()->lineEdit(), QStringLiteral("Tor 3"));
    EXPECT_EQ(screen.model().deliveryAddress().additionalLine, QStringLiteral("Tor 3"));
    ASSERT_FALSE(fields->takeOverButton()->isHidden());
    fields->takeOverButton()->click();
    const DeliveryAddress address = screen.model().deliveryAddress();
    EXPECT_EQ(address.name, QStringLiteral("Bäckerei Sonnenschein GmbH"));
    EXPECT_EQ(address.street, QStringLiteral("Lindenstraße 12"));
    EXPECT_EQ(address.additionalLine, QString());
    EXPECT_EQ(address.city, QStringLiteral("München"));
    EXPECT_EQ(address.country, QStringLiteral("DE"));
    // The model and the visible field are checked separately, because the take-over has to reach
    // both.
    EXPECT_EQ(fields->streetField()->text(), QStringLiteral("Lindenstraße 12"));
    screen.model().setSelectedClient(nullptr);
    // Without a client there is no address to take over, so the offer disappears with the client.
    EXPECT_TRUE(fields->takeOverButton()->isHidden());
}

// Goes through the states of the own number in turn: blank, at the length limit, one past it, and
// taken by the other draft.
TEST_F(InvoiceEditorCardsTest, OwnNumberIsCheckedWhileTyping)
{
    InvoiceEditorView& screen = openWithOwnNumbers();
    CustomNumberField* field = screen.documentDataCard()->customNumberField();
    ASSERT_FALSE(field->isHidden());
    // The editable field stands in for the plain number row, so the two must not be on the screen
    // together.
    EXPECT_FALSE(screen.documentDataCard()->numberRow()->isVisible());
    QLineEdit* edit = field->field()->lineEdit();
    edit->setFocus();
    // Blanks alone count as nothing entered: the hint stays and no error appears, although a blank
    // within a number is refused.
    QTest::keyClicks(edit, QStringLiteral("   "));
    EXPECT_FALSE(field->showsError());
    EXPECT_EQ(field->shownMessage(), LocalizedStrings::text(QStringLiteral("customNumber.editorHint")));

    edit->clear();
    // 36 characters are the longest number that fits. Typing one more makes 37 and brings the
    // error, so both sides of the limit are checked.
    QTest::keyClicks(edit, QString(36, QLatin1Char('A')));
    EXPECT_FALSE(field->showsError());
    QTest::keyClicks(edit, QStringLiteral("A"));
    ASSERT_TRUE(field->showsError());
    EXPECT_EQ(field->shownMessage(), QStringLiteral("Die Nummer darf höchstens 36 Zeichen lang sein."));

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("RE-ANDERE-1"));
    // The clash comes from the saved draft that openWithOwnNumbers put beside the new invoice. A
    // draft takes up its number just as a sent invoice would be expected to.
    EXPECT_EQ(field->shownMessage(), LocalizedStrings::text(QStringLiteral("customNumber.alreadyUsed")));

    // A credit note never shows an error here, nor the editable field.
    screen.model().setDocumentType(DocumentType::creditNote);
    EXPECT_FALSE(screen.model().customNumberIssue(m_company).has_value());
    EXPECT_TRUE(field->isHidden());
}

// The explanation under the own number and each finding take turns in one place: typing moves no
// control of the editor.
TEST_F(InvoiceEditorCardsTest, OwnNumberMessagesTakeTurnsWithoutMovingAControl)
{
    InvoiceEditorView& screen = openWithOwnNumbers();
    CustomNumberField* field = screen.documentDataCard()->customNumberField();
    QLineEdit* edit = field->field()->lineEdit();
    // Makes the action of a step. The inner lambda holds the pointer and the text by value because
    // it runs later, inside the layout check, when the argument of this call is gone.
    const auto typing = [&](const QString& text) { return [edit, text] { edit->setText(text); }; };
    // The condition of a step, read from the field when the check runs. It makes sure the message
    // really changed before positions are compared.
    const auto error = [&](bool shown) { return [field, shown] { return field->showsError() == shown; }; };
    // The steps lead from the hint through three findings and back to a fitting number, so both an
    // appearing and a disappearing error are covered. setText replaces the whole text at once,
    // with no half-typed states between.
    const QList<LayoutCheck::Step> steps {
        { QStringLiteral("a fitting number"), typing(QStringLiteral("RE-EIGEN-1")), error(false) },
        { QStringLiteral("a character not allowed"), typing(QStringLiteral("RE EIGEN 1")), error(true) },
        { QStringLiteral("too long"), typing(QString(37, QLatin1Char('A'))), error(true) },
        { QStringLiteral("already used"), typing(QStringLiteral("RE-ANDERE-1")), error(true) },
        { QStringLiteral("fitting again"), typing(QStringLiteral("RE-EIGEN-2")), error(false) },
    };
    EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("own-number-messages")),
        testing::IsEmpty());
}

// The counterpart of the check for used numbers: an invoice under edit must not find itself in the
// store and report its own number as taken.
TEST_F(InvoiceEditorCardsTest, OwnDraftKeepsItsOwnNumberWithoutBeingAlreadyUsed)
{
    m_company->setCustomInvoiceNumbers(true);
    Invoice* draft = view().insert<Invoice>();
    draft->setStatusRaw(QStringLiteral("draft"));
    draft->setDocumentTypeRaw(QStringLiteral("standard"));
    draft->setCustomInvoiceNumber(QStringLiteral("RE-EIGEN-7"));
    draft->setClient(client());
    // The draft is saved first, so the search for used numbers can meet it in the store. With an
    // unsaved draft the test could pass without excluding anything.
    ASSERT_SAVED(view());
    InvoiceEditorView& screen = open(editing(draft));
    CustomNumberField* field = screen.documentDataCard()->customNumberField();
    ASSERT_FALSE(field->isHidden());
    EXPECT_EQ(field->field()->text(), QStringLiteral("RE-EIGEN-7"));
    EXPECT_FALSE(field->showsError());
}

// Switches the service date through its modes and checks which field is shown, what happens to the
// dates and that the list of days outlives a visit to another mode.
TEST_F(InvoiceEditorCardsTest, ServiceModesSwitchTheFieldsAndDaysSurviveOtherModes)
{
    InvoiceEditorView& screen = open();
    InvoiceDocumentDataCard* card = screen.documentDataCard();
    screen.model().setHasDeliveryDate(true);
    screen.model().setServicePeriodStart(localTime(2024, 3, 15));
    screen.model().setServicePeriodEnd(localTime(2024, 4, 2));
    screen.model().setDeliveryEntryMode(DeliveryEntryMode::month);
    EXPECT_TRUE(card->monthField()->isVisible());
    // Month mode pulls the period to the month of its start. 15 March to 2 April becomes a period
    // ending on 31 March, so the days in April are dropped.
    EXPECT_EQ(screen.model().servicePeriodEnd().localDay(), QDate(2024, 3, 31));
    screen.model().setDeliveryEntryMode(DeliveryEntryMode::days);
    EXPECT_TRUE(card->serviceDays()->isVisible());
    // Days mode does not open empty: it has one row although no day was entered.
    EXPECT_EQ(card->serviceDays()->rowCount(), 1);
    // Setting the list through the model gives the next step a known start, a single entry for 10
    // March.
    screen.model().setServiceDayDrafts({ { QUuid::createUuid(), localTime(2024, 3, 10), localTime(2024, 3, 10), false } });
    card->serviceDays()->addDayButton()->click();
    // The added entry starts on 12 March, two days after the last one, which leaves the 11th free
    // between them.
    EXPECT_EQ(screen.model().serviceDayDrafts().last().start.localDay(), QDate(2024, 3, 12));
    EXPECT_EQ(card->serviceDays()->rowCount(), 2);
    EXPECT_FALSE(card->serviceDays()->preview()->text().isEmpty());
    screen.model().setDeliveryEntryMode(DeliveryEntryMode::date);
    EXPECT_TRUE(card->deliveryDateRow()->isVisible());
    screen.model().setDeliveryEntryMode(DeliveryEntryMode::days);
    // The two entries are still there after the detour through the single date, so switching the
    // mode must not clear the list.
    EXPECT_EQ(card->serviceDays()->rowCount(), 2);
    // The id is taken before the click, since removing the row changes the list. The row is found
    // by this id and not by its position.
    const QUuid first = screen.model().serviceDayDrafts().first().id;
    auto* remove = card->serviceDays()->row(first)->findChild<SymbolButton*>(QStringLiteral("removeServiceDay"));
    remove->click();
    EXPECT_EQ(screen.model().serviceDayDrafts().size(), 1);
}

// ---- Payment -------------------------------------------------------------------------------------

TEST_F(InvoiceEditorCardsTest, CreditNoteShowsOnlyTermAndDueDate)
{
    // A credit note keeps the term and the due date, while discount, payments and direct debit are
    // not offered for it.
    InvoiceEditorView& screen = open();
    screen.model().setDocumentType(DocumentType::creditNote);
    InvoicePaymentTermsCard* card = screen.paymentCard();
    EXPECT_TRUE(card->termPicker()->isVisible());
    EXPECT_TRUE(card->dueDateRow()->isVisible());
    EXPECT_FALSE(card->skontoChip()->isVisible());
    EXPECT_FALSE(card->paidChip()->isVisible());
    EXPECT_FALSE(card->directDebitToggle()->isVisible());
    // The due date follows the term, and a picked date before the invoice date gives 0 days.
    screen.model().setInvoiceDate(localTime(2024, 1, 28));
    card->termPicker()->setDays(10);
    // 28 January plus 10 days runs past the end of the month: 38 less the 31 days of January gives
    // 7 February.
    EXPECT_EQ(screen.model().dueDate().localDay(), QDate(2024, 2, 7));
    card->dueDate()->setValue(localTime(2024, 1, 1));
    // The picked date lies 27 days before the invoice date. The term stops at 0 and does not turn
    // negative.
    EXPECT_EQ(screen.model().paymentTermDays(), 0);
    card->dueDate()->setValue(localTime(2026, 1, 1));
    // 1 January 2026 is 704 days after the invoice date, and the term stops at its upper end of
    // 365 days.
    EXPECT_EQ(screen.model().paymentTermDays(), 365);
}

// Tells apart two ways in which the discount section disappears: direct debit only hides it, while
// its remove button really switches the discount off.
TEST_F(InvoiceEditorCardsTest, SkontoSectionKeepsItsValuesAndHidesUnderDirectDebit)
{
    InvoiceEditorView& screen = open();
    Client* debtor = client();
    debtor->setUsesDirectDebit(true);
    screen.model().setSelectedClient(debtor);
    // The client's wish and the company's ability are both set, so the direct debit toggle clicked
    // further down is there to be used.
    screen.model().setCompanySupportsSEPADirectDebit(true);
    // Direct debit has to be off at the start because the discount chip is hidden while it is on.
    screen.model().setUseDirectDebit(false);
    screen.model().setInvoiceDate(localTime(2024, 1, 28));
    InvoicePaymentTermsCard* card = screen.paymentCard();
    ASSERT_TRUE(card->skontoChip()->isVisible());
    QTest::mouseClick(card->skontoChip(), Qt::LeftButton);
    ASSERT_TRUE(card->skontoSection()->isVisible());
    card->skontoDays()->setValue(10);
    // The deadline is counted from the invoice date and not from today: 28 January plus 10 days is
    // 7 February.
    EXPECT_EQ(card->skontoDeadline()->value()->text(), QStringLiteral("07.02.2024"));
    card->secondTier()->setOn(true);
    EXPECT_TRUE(card->secondTierFields()->isVisible());

    QTest::mouseClick(card->directDebitToggle(), Qt::LeftButton);
    EXPECT_TRUE(screen.model().useDirectDebit());
    EXPECT_FALSE(card->skontoSection()->isVisible());
    EXPECT_FALSE(card->skontoChip()->isVisible());
    // The section is hidden but the discount stays enabled in the model. That lets it come back by
    // itself, with no click on the chip, as soon as direct debit is off again.
    EXPECT_TRUE(screen.model().skontoEnabled());
    screen.model().setUseDirectDebit(false);
    EXPECT_TRUE(card->skontoSection()->isVisible());

    QTest::mouseClick(card->skontoSection()->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.model().skontoEnabled());
    QTest::mouseClick(card->skontoChip(), Qt::LeftButton);
    // Removing switches the discount off without clearing its values, so the 10 days and the
    // second tier are back when the section is opened again.
    EXPECT_EQ(card->skontoDays()->value(), 10);
    EXPECT_TRUE(card->secondTier()->isOn());
}

// Covers a payment in full, a part payment and the further payment that closes the gap, and then
// the removal of them all.
TEST_F(InvoiceEditorCardsTest, PaymentsSectionComparesInWholeCents)
{
    InvoiceEditorView& screen = open();
    screen.model().setSelectedClient(client());
    screen.model().setLineItems({ rated(0.19) });
    QList<LineItemFormData> rows = screen.model().lineItems();
    rows[0].unitPrice = 100;
    rows[0].name = QStringLiteral("Beratung");
    screen.model().setLineItems(rows); // 119,00 due
    InvoicePaymentTermsCard* card = screen.paymentCard();
    // The click enters a first payment over the whole amount due. Nothing is left open, which is
    // why the caption speaks of a paid note and no further payment is offered.
    QTest::mouseClick(card->paidChip(), Qt::LeftButton);
    InvoicePaymentsSection* payments = card->payments();
    ASSERT_TRUE(payments->isVisible());
    EXPECT_EQ(payments->section()->caption()->text(),
        QStringLiteral("Auf dem PDF erscheint ein Bezahlt-Hinweis statt der Zahlungsfrist."));
    EXPECT_FALSE(payments->paidRow()->isVisible());
    EXPECT_FALSE(payments->furtherPaymentChip()->isVisible());
    EXPECT_FALSE(card->paidChip()->isVisible());

    QList<PaymentDraft> list = screen.model().payments();
    // The list is a local one, so the changed amount takes effect only when it is handed back
    // through setPayments. 119.00 less 59.50 leaves 59.50 open.
    list[0].amount = 59.5;
    screen.model().setPayments(list);
    EXPECT_EQ(payments->section()->caption()->text(), LocalizedStrings::text(QStringLiteral("payments.editor.partialCaption")));
    EXPECT_EQ(payments->remainingRow()->valueLabel()->text(), CurrencyStore::format(59.5));
    ASSERT_TRUE(payments->furtherPaymentChip()->isVisible());
    QTest::mouseClick(payments->furtherPaymentChip(), Qt::LeftButton);
    // A further payment comes filled in with the open remainder, so this one settles the invoice
    // and its chip disappears again.
    EXPECT_DOUBLE_EQ(screen.model().payments().last().amount, 59.5);
    EXPECT_FALSE(payments->furtherPaymentChip()->isVisible());

    QTest::mouseClick(payments->section()->removeButton(), Qt::LeftButton);
    // The remove button of the section takes both payments out and not just the last one, and the
    // chip for the first payment returns.
    EXPECT_TRUE(screen.model().payments().isEmpty());
    EXPECT_FALSE(payments->isVisible());
    EXPECT_TRUE(card->paidChip()->isVisible());
}

// ---- Tax and summary ------------------------------------------------------------------------------

TEST_F(InvoiceEditorCardsTest, TaxCardShowsTheReverseChargeHintAndGrossPricesOnlyForRegular)
{
    InvoiceEditorView& screen = open();
    // The client has no VAT ID, and that is what brings up the hint once reverse charge is chosen.
    Client* domestic = client();
    screen.model().setSelectedClient(domestic);
    InvoiceTaxCard* card = screen.taxCard();
    EXPECT_TRUE(card->grossPricesToggle()->isVisible());
    screen.model().setTaxMode(TaxMode::reverseCharge);
    EXPECT_TRUE(card->reverseChargeHint()->isVisible());
    EXPECT_FALSE(card->grossPricesToggle()->isVisible());
    domestic->setVatID(QStringLiteral("FR12345678901"));
    // The VAT ID was written straight to the client, so the card has to be refreshed to see it.
    // The hint goes although the client's country is still DE.
    card->refresh();
    EXPECT_FALSE(card->reverseChargeHint()->isVisible());
    // The toggle for gross prices is hidden under reverse charge, so regular taxation has to come
    // back before it can be clicked.
    screen.model().setTaxMode(TaxMode::regular);
    QTest::mouseClick(card->grossPricesToggle(), Qt::LeftButton);
    EXPECT_TRUE(screen.model().pricesIncludeVat());
}

// Compares the rows of the summary with amounts worked out by hand, without and with a discount.
TEST_F(InvoiceEditorCardsTest, SummaryShowsTheModelsAmountsAndTheDiscountEntry)
{
    InvoiceEditorView& screen = open();
    LineItemFormData line = rated(0.19);
    line.name = QStringLiteral("Beratung");
    line.unitPrice = 100;
    line.quantity = 2;
    screen.model().setLineItems({ line });
    InvoiceTotalsSummary* summary = screen.summary();
    const auto amounts = summary->shownAmounts();
    ASSERT_EQ(amounts.size(), 3);
    // Two units at 100 make 200 net, and with 19 percent VAT on top the total is 238. The expected
    // texts use the same currency formatting as the app and so do not depend on its details.
    EXPECT_EQ(amounts[0], qMakePair(QStringLiteral("Netto"), CurrencyStore::format(200)));
    EXPECT_EQ(amounts[2], qMakePair(QStringLiteral("Gesamtbetrag"), CurrencyStore::format(238)));

    QTest::mouseClick(summary->discountButton(), Qt::LeftButton);
    ASSERT_TRUE(summary->showsDiscountField());
    screen.model().setDiscountIsPercentage(true);
    screen.model().setDiscountValue(10);
    // With a discount the first row is a subtotal, since the net amount is no longer simply the
    // sum of the lines.
    EXPECT_EQ(summary->shownAmounts().first().first, QStringLiteral("Zwischensumme"));
    // The discount comes off before tax: 200 less 10 percent is 180, and 180 with 19 percent VAT
    // gives 214.20.
    EXPECT_EQ(summary->shownAmounts().last().second, CurrencyStore::format(214.2));
    screen.model().setDocumentType(DocumentType::correction);
    EXPECT_FALSE(summary->discountButton()->isVisible());
}

// Sets up two deposits of 1190 for one client, of which one has received nothing and the other
// 500, and follows them onto the card of a final invoice.
TEST_F(InvoiceEditorCardsTest, DepositsCardGreysUnpaidDepositsAndTicksPaidOnes)
{
    Client* c = client();
    // Type, status, total and client are the same as for the second deposit, so the difference in
    // how the two rows behave comes from the payment.
    Invoice* unpaid = view().insert<Invoice>();
    unpaid->setDocumentTypeRaw(QStringLiteral("deposit"));
    unpaid->setStatusRaw(QStringLiteral("sent"));
    unpaid->setInvoiceNumber(QStringLiteral("AR-2024-001"));
    unpaid->setInvoiceDate(localTime(2024, 2, 1));
    unpaid->setGrossTotal(1190);
    unpaid->setClient(c);
    Invoice* partly = view().insert<Invoice>();
    partly->setDocumentTypeRaw(QStringLiteral("deposit"));
    partly->setStatusRaw(QStringLiteral("sent"));
    partly->setInvoiceNumber(QStringLiteral("AR-2024-002"));
    partly->setInvoiceDate(localTime(2024, 2, 15));
    partly->setGrossTotal(1190);
    partly->setClient(c);
    // Receipts are split over the deposit's VAT rates, so it needs its line.
    auto* line = view().insert<InvoiceLineItem>();
    line->setId(QUuid::createUuid());
    line->setPosition(1);
    line->setName(QStringLiteral("Abschlag"));
    line->setQuantity(1);
    // 1000 at 19 percent gives the 1190 set as the deposit's gross total, so the line and the
    // total agree when the receipt is split.
    line->setUnitPrice(1000);
    line->setVatRate(0.19);
    line->setItemType(QStringLiteral("standard"));
    line->setInvoice(partly);
    ASSERT_SAVED(view());
    // 500 of 1190 are received and the remainder is kept open, which leaves this deposit partly
    // paid and not settled.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *partly, 500, false, localTime(2024, 3, 1), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());

    InvoiceEditorView& screen = open(typed(DocumentType::finalInvoice));
    InvoiceDepositsCard* card = screen.depositsCard();
    // Deposits belong to a client, so before one is chosen the card holds nothing but this
    // request.
    EXPECT_EQ(card->shownTexts(),
        QStringList { QStringLiteral("Wählen Sie zuerst einen Kunden. Danach erscheinen hier seine Abschlagsrechnungen.") });
    screen.model().setSelectedClient(c);
    ASSERT_EQ(screen.model().availableDeposits().size(), 2);
    const QString texts = card->shownTexts().join(QLatin1Char('|'));
    EXPECT_TRUE(texts.contains(QStringLiteral("noch nicht bezahlt"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Teilweise bezahlt, von ") + CurrencyStore::format(1190)));
    EXPECT_TRUE(texts.contains(CurrencyStore::format(500)));
    ASSERT_TRUE(card->row(unpaid->id()));
    // A deposit without any payment is listed for information but its row is disabled. There is no
    // received money to deduct.
    EXPECT_FALSE(card->row(unpaid->id())->isEnabled());
    QTest::mouseClick(card->row(partly->id()), Qt::LeftButton);
    EXPECT_TRUE(screen.model().selectedDepositIDs().contains(partly->id()));
    // The summary deducts the 500 actually received and not the 1190 invoiced. The count of 1 also
    // rules out a second deduction row of the same amount.
    EXPECT_EQ(screen.summary()->shownAmounts().count(qMakePair(QStringLiteral("Abzüglich Abschläge"), CurrencyStore::format(-500))), 1);
}

// ---- Attachments ---------------------------------------------------------------------------------

TEST_F(InvoiceEditorCardsTest, LoadedAttachmentsAppearWithTheirSummaryAndOverflowIsReported)
{
    InvoiceEditorView& screen = open();
    // Without attachments the card stays hidden; the chip among the document data offers the first
    // one.
    EXPECT_FALSE(screen.attachmentsCard()->isVisible());
    const InvoiceAttachment photo = loaded(pngBytes(64, 48), QStringLiteral("Baustelle.png"));
    InvoiceAttachment large;
    large.id = QUuid::createUuid();
    large.name = QStringLiteral("Aufmass");
    large.fileName = QStringLiteral("Aufmass.csv");
    large.mimeCode = QStringLiteral("text/csv");
    // Sized so that both files together come to 6,000,001 bytes, one more than the limit. The
    // photo fits on its own, so only the second file is turned away.
    large.data = QByteArray(6'000'000 - photo.byteSize + 1, 'x');
    // This attachment is put together by hand, so its size has to be set to match its data. The
    // digest differs from the photo's, which leaves the size as the reason for refusing it.
    large.byteSize = large.data.size();
    large.sha256 = QStringLiteral("f").repeated(64);
    // The second list carries files that already failed while loading. Those failures and the
    // overflow found here are gathered into one message with a line for each file, load failures
    // first.
    screen.addLoadedAttachments({ photo, large },
        { InvoiceAttachmentLoadFailure::make(QStringLiteral("vertrag.pdf"), InvoiceAttachmentLoadFailure::Error::passwordProtected) });
    ASSERT_TRUE(screen.alert());
    const QString message = screen.alert()->informativeText();
    const QStringList lines = message.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << message.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("vertrag.pdf")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Aufmass.csv")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("6 MB")));
    screen.alert()->close();

    ASSERT_TRUE(screen.attachmentsCard()->isVisible());
    // The photo was accepted although the file after it was refused, so one file too many does not
    // undo the whole batch.
    EXPECT_EQ(screen.attachmentsCard()->rowCount(), 1);
    EXPECT_EQ(screen.attachmentsCard()->summaryLabel()->text(),
        QStringLiteral("1 Anhang · %1 Byte von höchstens 6 MB").arg(photo.byteSize));
    // The text for an empty list checks the plural, since German uses "Anhänge" for zero as well.
    EXPECT_EQ(InvoiceAttachmentsEditorCard::summaryText({}), QStringLiteral("0 Anhänge · 0 Byte von höchstens 6 MB"));
}

// Checks the message for a duplicate within one batch and for one that meets a file attached
// earlier.
TEST_F(InvoiceEditorCardsTest, AFileAlreadyAttachedIsNamedInsteadOfDroppedSilently)
{
    InvoiceEditorView& screen = open();
    const InvoiceAttachment photo = loaded(pngBytes(64, 48), QStringLiteral("Baustelle.png"));
    // The same picture picked twice in one go, then once more under another name.
    InvoiceAttachment twin = loaded(pngBytes(64, 48), QStringLiteral("Baustelle.png"));
    // The first picture is accepted before the second is looked at, so the twin already meets it
    // in the list although both came in one call.
    screen.addLoadedAttachments({ photo, twin }, {});
    ASSERT_TRUE(screen.alert());
    EXPECT_EQ(screen.alert()->informativeText(), QStringLiteral("„Baustelle.png“ ist bereits als „Baustelle.png“ angehängt."));
    screen.alert()->close();
    InvoiceAttachment renamed = loaded(pngBytes(64, 48), QStringLiteral("Kopie.png"));
    screen.addLoadedAttachments({ renamed }, {});
    ASSERT_TRUE(screen.alert());
    // The message names the new file and the one it matches. The different name does not help,
    // since it is the content that counts.
    EXPECT_EQ(screen.alert()->informativeText(), QStringLiteral("„Kopie.png“ ist bereits als „Baustelle.png“ angehängt."));
    screen.alert()->close();
    EXPECT_EQ(screen.model().attachmentList().items.size(), 1);
    EXPECT_EQ(screen.attachmentsCard()->rowCount(), 1);
}

// Renames a photo through its preview, then locks the attachments and checks that a second preview
// offers neither renaming nor removal.
TEST_F(InvoiceEditorCardsTest, PreviewOffersRenameAndRemoveOnlyWhileEditable)
{
    InvoiceEditorView& screen = open();
    const InvoiceAttachment photo = loaded(pngBytes(300, 200), QStringLiteral("Baustelle.png"));
    screen.addLoadedAttachments({ photo }, {});
    // QPointer turns null when the sheet is destroyed. The test relies on this further down to see
    // the sheet go, where a plain pointer would dangle.
    QPointer<AttachmentPreviewSheet> sheet = screen.attachmentsCard()->preview(photo.id);
    ASSERT_TRUE(sheet);
    // The pages are opened beside the interface.
    EXPECT_TRUE(sheet->isLoading());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet->isLoading(); }));
    EXPECT_TRUE(sheet->showsPreview());
    ASSERT_TRUE(sheet->renameButton());
    QTest::mouseClick(sheet->renameButton(), Qt::LeftButton);
    ASSERT_TRUE(sheet->renameDialog());
    // The dialog offers the name without its extension, so a rename cannot change the file type by
    // accident.
    EXPECT_EQ(sheet->renameDialog()->textValue(), QStringLiteral("Baustelle"));
    // The question, at its own size, wears the house's field and buttons, the confirming one filled.
    savePicture(sheet->renameDialog(), QStringLiteral("invoice-attachment-rename.png"));
    EXPECT_THAT(LayoutCheck::problems(sheet->renameDialog()), testing::IsEmpty());
    sheet->renameDialog()->setTextValue(QStringLiteral("Baustelle Nord"));
    sheet->renameDialog()->accept();
    // Queued work has to run before the model is read, as the new name need not have arrived when
    // accept returns.
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.model().attachmentList().items.first().name, QStringLiteral("Baustelle Nord"));
    // Renaming closes the sheet.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sheet.isNull(); }));

    InvoiceAttachment csv = loaded(QByteArray("a;b\n1;2\n"), QStringLiteral("Zeiten.csv"));
    screen.addLoadedAttachments({ csv }, {});
    // The lock is set after the file was added, because a locked editor takes no new attachments.
    screen.model().setAttachmentsAreEditable(false);
    AttachmentPreviewSheet* readOnly = screen.attachmentsCard()->preview(csv.id);
    ASSERT_TRUE(readOnly);
    // A CSV file has no pages or picture to show, so the sheet says so, while a locked document
    // still lets the user open it.
    EXPECT_TRUE(readOnly->showsNoPreview());
    EXPECT_FALSE(readOnly->renameButton());
    EXPECT_FALSE(readOnly->removeButton());
    EXPECT_TRUE(screen.attachmentsCard()->addButton()->isHidden());
    EXPECT_EQ(screen.attachmentsCard()->noteLabel()->text(), LocalizedStrings::text(QStringLiteral("attachment.notEditable")));
    readOnly->close();
}

// Checks the proposed name, the written copy and the sheet's behaviour on a file it cannot show.
TEST_F(InvoiceEditorCardsTest, PreviewSavesACopyUnderACleanName)
{
    InvoiceAttachment photo = loaded(pngBytes(30, 20), QStringLiteral("Foto.png"));
    photo.name = QStringLiteral("../Rechnung: März");
    // The two leading dots are gone, the slash and the colon have each become a dash, and the
    // extension comes back on: "../Rechnung: März" turns into "-Rechnung- März.png".
    EXPECT_EQ(AttachmentPreviewSheet::proposedFileName(photo), QStringLiteral("-Rechnung- März.png"));
    QTemporaryDir dir;
    AttachmentPreviewSheet sheet(photo, {}, {});
    const QString path = dir.filePath(QStringLiteral("kopie.png"));
    ASSERT_TRUE(sheet.writeCopy(path));
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy has to match the attachment byte for byte; the picture is not encoded anew on the
    // way.
    EXPECT_EQ(copy.readAll(), photo.data);
    // A damaged PDF says it cannot be shown instead of loading for ever, and saving still works.
    InvoiceAttachment broken = loaded(pngBytes(10, 10), QStringLiteral("x.png"));
    // A good picture is loaded first and then given the PDF type and the damaged bytes, so the
    // attachment reaches the sheet without the loader having to accept such a file.
    broken.mimeCode = QStringLiteral("application/pdf");
    broken.data = QByteArray("%PDF-1.4 kaputt");
    AttachmentPreviewSheet damaged(broken, {}, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !damaged.isLoading(); }));
    EXPECT_FALSE(damaged.showsPreview());
    EXPECT_TRUE(damaged.showsNoPreview());
    // The message is pictured from a small to a tall sheet, as it has to look right without a page
    // to fill the space.
    for (const QSize size : { QSize(480, 420), QSize(720, 640), QSize(720, 1000) }) {
        damaged.resize(size);
        damaged.show();
        savePicture(&damaged, QStringLiteral("AttachmentPreview-damaged-%1x%2.png").arg(size.width()).arg(size.height()));
    }
    EXPECT_TRUE(damaged.writeCopy(dir.filePath(QStringLiteral("kaputt.pdf"))));
}

// Checks which drops are refused, that a second load cannot start during the first, and that the
// same file is not attached twice.
TEST_F(InvoiceEditorCardsTest, DropsAreTakenOnlyWhileEditableAndIdle)
{
    InvoiceEditorView& screen = open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Aufmass.png"));
    {
        // The file lives in its own block so that it is closed, and its content written out,
        // before the drop reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(80, 60));
    }
    QMimeData text;
    text.setText(QStringLiteral("nur Text"));
    // Plain text carries no file URLs, so the target refuses it even though the editor is free to
    // take files.
    EXPECT_FALSE(screen.dropTarget()->drop(text));
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(path) });
    screen.model().setAttachmentsAreEditable(false);
    EXPECT_FALSE(screen.dropTarget()->drop(files));
    screen.model().setAttachmentsAreEditable(true);
    // The spy is set up before the drop, so the signal is counted however soon the load finishes.
    QSignalSpy loadedSignal(&screen, &InvoiceEditorView::attachmentsLoaded);
    ASSERT_TRUE(screen.dropTarget()->drop(files));
    // The drop returns while the file is still being loaded, so the model must not be checked
    // until the signal has come.
    EXPECT_TRUE(screen.isLoadingAttachments());
    EXPECT_FALSE(screen.takeDrop(files)); // one load at a time
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loadedSignal.count() == 1; }));
    EXPECT_FALSE(screen.isLoadingAttachments());
    ASSERT_EQ(screen.model().attachmentList().items.size(), 1);
    EXPECT_EQ(screen.model().attachmentList().items.first().name, QStringLiteral("Aufmass"));
    // The same file again is recognised by its digest.
    ASSERT_TRUE(screen.dropTarget()->drop(files));
    // The second load also ends with the signal although it adds nothing. Waiting for the count of
    // 2 makes sure the list is read after that load and not before.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loadedSignal.count() == 2; }));
    EXPECT_EQ(screen.model().attachmentList().items.size(), 1);
}

// ---- Pictures ------------------------------------------------------------------------------------

TEST_F(InvoiceEditorCardsTest, PicturesOfTheEditorWithEverySectionOpen)
{
    Client* c = client();
    c->setVatID(QStringLiteral("DE811234567"));
    c->setUsesDirectDebit(true);
    ASSERT_SAVED(view());
    // The window is made very tall so that all the sections opened below have room without
    // scrolling.
    InvoiceEditorView& screen = open({}, QSize(1280, 2600));
    InvoiceEditorViewModel& model = screen.model();
    model.setSelectedClient(c);
    model.setCompanySupportsSEPADirectDebit(true);
    // Client and company both allow direct debit, but it has to stay off here, or the discount
    // section would be missing from the picture.
    model.setUseDirectDebit(false);
    model.setHasDeliveryDate(true);
    model.setDeliveryEntryMode(DeliveryEntryMode::days);
    // One entry is a single day and the other runs from 11 to 15 March, with the flag set for the
    // one that spans several days, so both kinds of row are in the picture.
    model.setServiceDayDrafts({ { QUuid::createUuid(), localTime(2024, 3, 4), localTime(2024, 3, 4), false },
        { QUuid::createUuid(), localTime(2024, 3, 11), localTime(2024, 3, 15), true } });
    model.addDeliveryAddress(m_company);
    screen.documentDataCard()->setReferenceShown(Reference::purchaseOrder, true);
    model.setPurchaseOrderReference(QStringLiteral("4500123401"));
    model.setSkontoEnabled(true);
    model.setSkonto2Enabled(true);
    LineItemFormData a = rated(0.19);
    a.name = QStringLiteral("Wartung Kältetechnik");
    a.unitPrice = 480;
    a.quantity = 3;
    a.position = 1;
    // The second line has a different VAT rate from the first, so the summary has two rates to
    // deal with.
    LineItemFormData b = rated(0.07);
    b.name = QStringLiteral("Fachbuch Lebensmittelhygiene");
    b.unitPrice = 39.9;
    b.position = 2;
    model.setLineItems({ a, b });
    model.setDiscountIsPercentage(true);
    model.setDiscountValue(5);
    screen.summary()->setDiscountFieldShown(true);
    // The payment is added first and then changed to 500 in a local list, which has to be set
    // again to take effect. The part payment keeps the remainder on show.
    model.addPayment();
    QList<PaymentDraft> payments = model.payments();
    payments[0].amount = 500;
    payments[0].method = PaymentMethod::bankTransfer;
    model.setPayments(payments);
    screen.addLoadedAttachments({ loaded(pngBytes(600, 400), QStringLiteral("Baustelle Nord.png")),
                                     loaded(QByteArray("Datum;Stunden\n2024-03-04;6\n"), QStringLiteral("Stundenzettel.csv")) },
        {});
    // The photo's thumbnail is drawn beside the interface and then takes the icon's place.
    const QList<AttachmentRow*> rows = screen.attachmentsCard()->findChildren<AttachmentRow*>();
    ASSERT_EQ(rows.size(), 2);
    // Both rows are waited for before any picture is taken, or the photo might still show its
    // icon.
    for (AttachmentRow* row : rows)
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !row->isDrawingThumbnail(); }));
    TestSupport::deliverQueued();
    // Counts the labels of a row that hold a picture, which is how a drawn thumbnail can be told
    // from an icon here.
    const auto thumbnails = [](AttachmentRow* row) {
        int count = 0;
        for (QLabel* label : row->findChildren<QLabel*>())
            count += label->pixmap().isNull() ? 0 : 1;
        return count;
    };
    // Exactly one of the two rows has a thumbnail: the photo. The CSV file keeps its icon. Adding
    // both counts leaves the order of the rows open.
    EXPECT_EQ(thumbnails(rows[0]) + thumbnails(rows[1]), 1);
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(&screen, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("invoice-editor-cards.png")),
        testing::IsEmpty());
    // In a window of ordinary size the form scrolls; its content keeps every field's height.
    screen.resize(1180, 860);
    LayoutCheck::settle(&screen);
    QWidget* content = screen.findChild<QScrollArea*>()->widget();
    // The content may be taller than the window but not lower than its own minimum, since that
    // would mean fields squeezed together instead of scrolled.
    EXPECT_GE(content->height(), content->minimumSizeHint().height());
    // The content widget is grabbed and not the scroll area, so the picture also holds what lies
    // outside the visible part.
    savePicture(content, QStringLiteral("invoice-editor-cards-scrolled-content.png"));
    savePicture(screen.attachmentsCard(), QStringLiteral("invoice-attachments-card.png"));
    AttachmentPreviewSheet* sheet = screen.attachmentsCard()->preview(model.attachmentList().items.first().id);
    ASSERT_TRUE(sheet);
    // The preview is filled in after the sheet opens, so a picture taken at once would show it
    // loading.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet->isLoading(); }));
    LayoutCheck::settle(sheet);
    EXPECT_THAT(LayoutCheck::picture(sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("invoice-attachment-preview.png")),
        testing::IsEmpty());
    sheet->close();
}
