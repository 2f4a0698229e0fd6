// The running application puts the document body and the actions column into every invoice detail.
#include "ShellFixture.h"

#include "app/TallwickApp.h"
#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "export/views/ExportService.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DeliveryNotesCard.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QToolButton>

class InvoiceDetailParts : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_profile = addMainProfile(QStringLiteral("Muster GmbH"));
    }

    Invoice* addSentInvoice()
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
        invoice->setInvoiceDate(Date::now());
        invoice->setDueDate(Date::now().addingDays(14));
        invoice->setClientNameSnapshot(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        auto* line = view().insert<InvoiceLineItem>();
        line->setItemType(QStringLiteral("standard"));
        line->setName(QStringLiteral("Wartung"));
        line->setQuantity(1);
        line->setUnitPrice(100);
        line->setVatRate(0.19);
        line->setPosition(1);
        line->setInvoice(invoice);
        invoice->setNetTotal(100);
        invoice->setVatTotal(19);
        invoice->setGrossTotal(119);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }

    InvoiceExportMenu* menuOf(InvoiceDetailView& screen) { return screen.findChild<InvoiceExportMenu*>(); }

    // The detail as the running application shows it; mails go to `mailed`.
    std::unique_ptr<InvoiceDetailView> openDetail(Invoice& invoice)
    {
        ExportService::overrideMail([this](const MailDraft& draft) { mailed = draft; });
        auto screen = std::make_unique<InvoiceDetailView>(view(), invoice, m_profile, *m_defaults);
        screen->resize(1100, 900);
        screen->show();
        QApplication::processEvents();
        return screen;
    }

    void TearDown() override
    {
        ExportService::overrideMail({});
        ShellTest::TearDown();
    }

    std::optional<MailDraft> mailed;

    CompanyProfile* m_profile = nullptr;
};

TEST_F(InvoiceDetailParts, TheAppFillsTheBodyTheActionsColumnAndReceiptsAndTakesThemAwayWhenItEnds)
{
    Invoice* invoice = addSentInvoice();
    {
        auto app = std::make_unique<TallwickApp>([this] { return services(); });
        InvoiceDetailView screen(view(), *invoice, m_profile, *m_defaults);
        screen.resize(1100, 900);
        screen.show();
        QApplication::processEvents();
        EXPECT_NE(screen.findChild<InvoiceDocumentBodyView*>(), nullptr);
        EXPECT_NE(screen.findChild<InvoiceActionsColumn*>(), nullptr);
        EXPECT_TRUE(InvoiceActionsReceiptSection::service().has_value());
    }
    EXPECT_FALSE(InvoiceActionsReceiptSection::service().has_value());
    // Without the application the screen falls back to its own plain parts.
    InvoiceDetailView screen(view(), *invoice, m_profile, *m_defaults);
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(screen.findChild<InvoiceActionsColumn*>(), nullptr);
}

TEST_F(InvoiceDetailParts, ANewDeliveryNoteFromTheMenuIsPreviewedWithItsMailAndThenListedOnItsCard)
{
    Invoice* invoice = addSentInvoice();
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    EXPECT_EQ(screen.findChild<DeliveryNotesCard*>(), nullptr) << "no card before the first note";
    ASSERT_NE(menuOf(screen), nullptr);
    auto* entry = qobject_cast<QAbstractButton*>(menuOf(screen)->rowWidget(u"deliveryNote"_qs));
    ASSERT_NE(entry, nullptr);
    entry->click();
    auto* sheet = qobject_cast<DeliveryNoteSheet*>(screen.sheet());
    ASSERT_NE(sheet, nullptr) << "the menu opens the delivery-note sheet of the delivery-note service";
    sheet->startCreation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.findChild<PDFPreviewSheet*>() != nullptr; }));

    const std::optional<DocumentArchiveList> notes = DocumentArchiveList::deliveryNotes(*invoice);
    ASSERT_TRUE(notes && notes->entries.size() == 1);
    const DocumentArchiveList::Entry& created = notes->entries.first();
    PDFPreviewSheet* preview = screen.findChild<PDFPreviewSheet*>();
    EXPECT_EQ(preview->item().title, created.number);
    EXPECT_EQ(preview->item().fileName, created.number + u".pdf"_qs);
    EXPECT_FALSE(preview->item().printJobTitle.has_value());
    ASSERT_TRUE(preview->item().email);
    preview->item().email();
    ASSERT_TRUE(mailed.has_value());
    EXPECT_EQ(mailed->subject, LocalizedStrings::format(u"Lieferschein %@"_qs, { created.number }));
    preview->reject();
    QApplication::processEvents();

    // The screen now lists the note on its card, and the menu no longer offers the first note.
    EXPECT_NE(screen.findChild<DeliveryNotesCard*>(), nullptr);
    ASSERT_NE(menuOf(screen), nullptr);
    EXPECT_FALSE(menuOf(screen)->shownRowIds().contains(u"deliveryNote"_qs));
}

TEST_F(InvoiceDetailParts, EarlierDeliveryNotesArePreviewedAndMailedInTheDocumentLanguage)
{
    Invoice* invoice = addSentInvoice();
    invoice->setLanguageCodeSnapshot(u"en"_qs);
    DocumentArchiveList list;
    list.append(DocumentArchiveList::Entry::make(u"LS-2026-001"_qs, Date::now(), QByteArray("%PDF-1.4 eins")), false);
    list.append(DocumentArchiveList::Entry::make(u"LS-2026-002"_qs, Date::now(), QByteArray("%PDF-1.4 zwei")), false);
    invoice->setDeliveryNotesArchiveData(list.encoded());
    ASSERT_TRUE(view().saveIfChanged().ok());
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    // Content and card bodies replaced while the screen settled go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* card = screen.findChild<DeliveryNotesCard*>();
    ASSERT_NE(card, nullptr);
    card->findChild<QToolButton*>(u"earlierNotesToggle"_qs)->click();
    const QList<QPushButton*> earlier = card->findChildren<QPushButton*>(u"earlierNote"_qs);
    ASSERT_EQ(earlier.size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(screen.grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(u"invoice-detail-delivery-notes.png"_qs)));
    earlier.first()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.findChild<PDFPreviewSheet*>() != nullptr; }));
    const PDFPreviewItem item = screen.findChild<PDFPreviewSheet*>()->item();
    EXPECT_EQ(item.data, QByteArray("%PDF-1.4 eins"));
    EXPECT_EQ(item.title, u"LS-2026-001"_qs);
    ASSERT_TRUE(item.email);
    item.email();
    ASSERT_TRUE(mailed.has_value());
    EXPECT_EQ(mailed->subject, u"Delivery note LS-2026-001"_qs);
    EXPECT_TRUE(mailed->recipients.isEmpty()) << "an invoice without client has no recipients";
    ASSERT_EQ(mailed->attachments.size(), 1);
    EXPECT_EQ(mailed->attachments.first().fileName, u"LS-2026-001.pdf"_qs);
    EXPECT_EQ(mailed->attachments.first().data, QByteArray("%PDF-1.4 eins"));
    // An invoice with notes offers further ones on its card, not in the menu.
    EXPECT_FALSE(menuOf(screen)->shownRowIds().contains(u"deliveryNote"_qs));
}

TEST_F(InvoiceDetailParts, ADraftShowsTheDeliveryNoteHintInsteadOfTheEntry)
{
    Invoice* invoice = addSentInvoice();
    invoice->setStatusRaw(u"draft"_qs);
    ASSERT_TRUE(view().saveIfChanged().ok());
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    ASSERT_NE(menuOf(screen), nullptr);
    const QStringList ids = menuOf(screen)->shownRowIds();
    EXPECT_FALSE(ids.contains(u"deliveryNote"_qs));
    ASSERT_TRUE(ids.contains(u"deliveryNoteHint"_qs));
    EXPECT_EQ(menuOf(screen)->state().deliveryNoteHint, LocalizedStrings::text(u"deliveryNote.hint.invoice"_qs));
}
