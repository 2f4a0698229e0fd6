// The invoice detail's export menu and its chains, offscreen: which rows show, the draft that waits
// for its issue, refusals, the files handed to the save panel (names, identical CII, schema-valid
// XML, the archive built on first export) and PNGs of the document with its menu.
#include "../InvoiceDetailFixtures.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "export/MailComposer.h"
#include "export/views/ExportService.h"
#include "invoices/editor_views/InvoiceDetailEntryRow.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/InvoiceExportActions.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the export actions ask of the screen and carries none of it out, so a test can
// check counts and lists after each click. The invoice and the context are held by reference and
// must outlive the host. The profile may be null, which is how the tests stand for a company that
// isn't set up.
class FakeHost : public InvoiceExportHost
{
public:
    FakeHost(Invoice& invoice, ObjectContext& context, CompanyProfile* profile)
        : m_invoice(invoice), m_context(context), m_profile(profile)
    { }

    Invoice& invoice() override { return m_invoice; }
    ObjectContext& context() override { return m_context; }
    CompanyProfile* currentProfile() override { return m_profile; }
    QWidget* hostWidget() override { return &widget; }
    void showCorrectionError(const QString& message) override { correctionErrors.append(message); }
    void showEInvoiceWarning(const QString& message) override { warnings.append(message); }
    // Keeps the callback without running it. The export goes on when the test calls pendingIssue
    // itself, and a second request would replace the first callback while the counter keeps
    // counting.
    void confirmIssue(std::function<void()> afterIssue) override { pendingIssue = std::move(afterIssue); ++issueRequests; }
    void presentPreview(PDFPreviewItem item) override { previews.append(std::move(item)); }
    void showDeliveryNoteSheet() override { ++deliveryNoteSheets; }
    // Does nothing, so a test that changes the invoice behind an open menu refreshes the menu
    // itself, as RefusalsAndMissingData does.
    void redraw() override { }

    QWidget widget;
    QStringList correctionErrors;
    QStringList warnings;
    std::function<void()> pendingIssue;
    int issueRequests = 0;
    QList<PDFPreviewItem> previews;
    int deliveryNoteSheets = 0;

private:
    Invoice& m_invoice;
    ObjectContext& m_context;
    CompanyProfile* m_profile;
};

// Redirects the save panel and mail availability for the length of one test. Both overrides are
// static and outlive the fixture object, so TearDown has to take them back. Tests start with the
// hybrid preference on, which makes the save row produce a PDF with embedded XML.
class ExportMenu : public InvoiceDetailTest
{
protected:
    void SetUp() override
    {
        InvoiceDetailTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        UserDefaults::standard().setValue(u"eInvoice.defaultExportHybrid"_qs, true);
        MailComposer::overrideCanComposeMail(true);
        // Answers the panel with a path in the temporary folder and keeps a copy of the file in
        // order of export. Tests compare the bytes in saved, while xmllint and pdfdetach read the
        // file written to that path.
        ExportService::overrideSavePanel([this](const ExportFile& file, QWidget*) -> std::optional<QString> {
            saved.append(file);
            return QDir(folder.path()).filePath(file.fileName);
        });
    }
    void TearDown() override
    {
        // The panel lambda captures this, so it must be gone before the fixture and its folder are
        // destroyed.
        ExportService::overrideSavePanel({});
        MailComposer::overrideCanComposeMail(std::nullopt);
        InvoiceDetailTest::TearDown();
    }

    // A complete German invoice, ready for every e-invoice format.
    Invoice* completeInvoice(const QString& status = u"sent"_qs)
    {
        profile = company();
        Invoice* document = invoice(client());
        document->setClientLeitwegIDSnapshot(u"991-12345-67"_qs);
        line(document, u"Beratung"_qs, 2, 100, 0.19);
        // The stored totals match the line: 2 × 100 = 200 net, plus 19 % (38) gives 238 gross.
        // Change the line and these two numbers together.
        storeTotals(document, 200, 238);
        // The status decides the path of an export: a "draft" is held back for its issue, while
        // "sent" goes straight through.
        document->setStatusRaw(status);
        EXPECT_TRUE(view().save().ok());
        return document;
    }

    // Clicks a row as a user would, through a real mouse event. The assertion ends just this
    // helper, so after a missing row the test is marked as failed but runs on with its next
    // statement.
    void click(InvoiceExportMenu& menu, const QString& id)
    {
        auto* row = qobject_cast<QAbstractButton*>(menu.rowWidget(id));
        ASSERT_NE(row, nullptr) << qPrintable(id);
        QTest::mouseClick(row, Qt::LeftButton);
        TestSupport::deliverQueued();
    }

    QTemporaryDir folder;
    QList<ExportFile> saved;
    CompanyProfile* profile = nullptr;
};

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// presence.
QStringList idsOf(const QList<InvoiceExportMenu::Row>& rows)
{
    QStringList ids;
    for (const auto& row : rows)
        ids.append(row.id);
    return ids;
}

} // namespace

TEST(ExportMenuRows, RowsFollowCountryPreferenceMailAndDeliveryNotes)
{
    // The hybrid preference isn't set here, yet the save subtitle below promises an embedded
    // e-invoice, so the test also pins the default of that flag to on.
    InvoiceExportMenu::State german;
    german.mailAvailable = true;
    german.allowsDeliveryNote = true;
    german.archiveStatusText = u"Archiviert"_qs;
    EXPECT_EQ(idsOf(InvoiceExportMenu::rows(german)),
        (QStringList { u"preview"_qs, u"save"_qs, u"print"_qs, u"mail"_qs, u"deliveryNote"_qs, u"more"_qs, u"archive"_qs }));
    EXPECT_EQ(InvoiceExportMenu::rows(german)[1].subtitle, u"Als PDF mit eingebetteter E-Rechnung speichern"_qs);

    german.showMoreFormats = true;
    // Skips preview, save, print, mail and deliveryNote, which stay the same. The comparison
    // starts at "more" and shows the formats opening between it and the archive row.
    EXPECT_EQ(idsOf(InvoiceExportMenu::rows(german)).mid(5),
        (QStringList { u"more"_qs, u"plainPDF"_qs, u"zugferd"_qs, u"factur-x"_qs, u"xrechnung"_qs, u"peppol"_qs, u"archive"_qs }));
    // The preference swaps two formats: the save row takes the preferred kind of PDF and the
    // opened list offers the other one. Hybrid on lists plainPDF, hybrid off lists hybridPDF.
    german.hybridPreference = false;
    const auto plain = InvoiceExportMenu::rows(german);
    EXPECT_TRUE(idsOf(plain).contains(u"hybridPDF"_qs));
    EXPECT_FALSE(idsOf(plain).contains(u"plainPDF"_qs));
    EXPECT_EQ(plain[1].subtitle, u"Als PDF-Datei speichern"_qs);

    // The copy still has showMoreFormats set, and the hybrid preference is switched back on. The
    // missing "more" row and the plain PDF subtitle therefore show that the Swiss company
    // overrides both flags.
    InvoiceExportMenu::State swiss = german;
    swiss.companyIsSwiss = true;
    swiss.hybridPreference = true;
    const auto swissRows = InvoiceExportMenu::rows(swiss);
    EXPECT_EQ(idsOf(swissRows), (QStringList { u"preview"_qs, u"save"_qs, u"print"_qs, u"mail"_qs, u"deliveryNote"_qs, u"archive"_qs }));
    EXPECT_EQ(swissRows[1].subtitle, u"Als PDF-Datei speichern"_qs);

    InvoiceExportMenu::State noMail;
    noMail.allowsDeliveryNote = true;
    EXPECT_EQ(idsOf(InvoiceExportMenu::rows(noMail)).mid(0, 4),
        (QStringList { u"preview"_qs, u"save"_qs, u"print"_qs, u"deliveryNote"_qs }));
    // This state still has the further formats open, so the check covers their subtitles too.
    for (const auto& row : InvoiceExportMenu::rows(german))
        EXPECT_FALSE(row.subtitle.contains(u"Apple"_qs));
}

// Walks through the precedence. While delivery notes are allowed and none is archived, the entry
// wins over a hint that is set. With archived notes the entry gives way to the hint, and without a
// hint text neither row appears.
TEST(ExportMenuRows, DeliveryNoteEntryAndHintNeverTogether)
{
    InvoiceExportMenu::State state;
    state.deliveryNoteHint = u"Für Gutschriften gibt es keinen Lieferschein."_qs;
    state.allowsDeliveryNote = true;
    QStringList ids = idsOf(InvoiceExportMenu::rows(state));
    EXPECT_TRUE(ids.contains(u"deliveryNote"_qs));
    EXPECT_FALSE(ids.contains(u"deliveryNoteHint"_qs));
    state.hasArchivedDeliveryNotes = true;
    ids = idsOf(InvoiceExportMenu::rows(state));
    EXPECT_FALSE(ids.contains(u"deliveryNote"_qs));
    EXPECT_TRUE(ids.contains(u"deliveryNoteHint"_qs));
    state.deliveryNoteHint.reset();
    ids = idsOf(InvoiceExportMenu::rows(state));
    EXPECT_FALSE(ids.contains(u"deliveryNote"_qs) || ids.contains(u"deliveryNoteHint"_qs));
}

TEST_F(ExportMenu, DisclosureOpensTheFurtherFormats)
{
    Invoice* document = completeInvoice();
    // Host, actions and menu are declared in this order because each is handed the one before.
    // They are destroyed in reverse, so none outlives what it was given.
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    EXPECT_FALSE(menu.shownRowIds().contains(u"zugferd"_qs));
    click(menu, u"more"_qs);
    EXPECT_TRUE(menu.shownRowIds().contains(u"zugferd"_qs));
    EXPECT_EQ(static_cast<InvoiceDetailEntryRow*>(menu.rowWidget(u"more"_qs))->trailingSymbol(), u"chevron.up"_qs);
    click(menu, u"more"_qs);
    EXPECT_FALSE(menu.shownRowIds().contains(u"zugferd"_qs));
}

TEST_F(ExportMenu, ZUGFeRDAndFacturXAreTheSameBytesUnderTheirNames)
{
    Invoice* document = completeInvoice();
    // Without this precondition the archive check further down would prove nothing, since the
    // archive could have been there before the export.
    ASSERT_FALSE(document->documentArchiveData().has_value());
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    click(menu, u"more"_qs);
    click(menu, u"zugferd"_qs);
    click(menu, u"factur-x"_qs);
    // A refused export reaches the host as a message and leaves saved short, so the failure text
    // prints those messages.
    ASSERT_EQ(saved.size(), 2) << qPrintable(host.warnings.join(u"\n"_qs) + host.correctionErrors.join(u"\n"_qs));
    EXPECT_EQ(saved[0].fileName, u"RE-2025-0042-zugferd.xml"_qs);
    EXPECT_EQ(saved[1].fileName, u"RE-2025-0042-factur-x.xml"_qs);
    EXPECT_EQ(saved[0].data, saved[1].data);
    // The first export of an issued invoice without archive built and stored it.
    EXPECT_TRUE(InvoiceArchive::load(*document).has_value());
    // The export has to save the new archive itself; an archive left as a pending change in the
    // context would fail here.
    EXPECT_FALSE(view().hasChanges());

    // The written file passes the CII schema of EN 16931.
    const QString path = QDir(folder.path()).filePath(saved[0].fileName);
    QProcess xmllint;
    xmllint.start(u"xmllint"_qs,
        { u"--noout"_qs, u"--schema"_qs,
            QString::fromUtf8(EN16931_SCHEMA_DIR) + u"/cii/CII/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"_qs,
            path });
    // False if xmllint can't be started or needs more than 60 seconds, so a machine without the
    // tool fails here and not at the exit code.
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}

TEST_F(ExportMenu, ADraftWaitsForItsIssueAndXRechnungIgnoresTheMissingNumber)
{
    Invoice* document = completeInvoice(u"draft"_qs);
    // Cleared after completeInvoice has saved, so the click meets a draft with no number. That
    // must not raise a warning, because the number comes with the issue.
    document->setInvoiceNumber(QString());
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    click(menu, u"more"_qs);
    click(menu, u"xrechnung"_qs);
    EXPECT_TRUE(host.warnings.isEmpty()) << qPrintable(host.warnings.join(u"\n"_qs));
    EXPECT_EQ(host.issueRequests, 1);
    EXPECT_TRUE(saved.isEmpty());
    // The screen issues the draft, then runs the export once.
    document->setInvoiceNumber(u"RE-2025-0050"_qs);
    document->setStatusRaw(u"sent"_qs);
    ASSERT_TRUE(view().save().ok());
    // Calling an empty std::function throws, so the callback is checked before it runs.
    ASSERT_TRUE(host.pendingIssue);
    // The file name below carries RE-2025-0050, which was set after the click. The waiting export
    // must therefore read the invoice when it runs, not when it was requested.
    host.pendingIssue();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].fileName, u"RE-2025-0050-xrechnung.xml"_qs);
}

TEST_F(ExportMenu, RefusalsAndMissingData)
{
    Invoice* document = completeInvoice(u"draft"_qs);
    // A quantity of 0 makes the invoice refusable. Printing must then stop with the correction
    // message before it asks for the issue, which is why issueRequests stays at 0.
    line(document, u"Ohne Menge"_qs, 0, 5, 0.19);
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    click(menu, u"print"_qs);
    ASSERT_EQ(host.correctionErrors.size(), 1);
    // The fallback "?" makes the comparison fail if the invoice itself reports no warning.
    EXPECT_EQ(host.correctionErrors[0], document->zeroQuantityWarning().value_or(u"?"_qs));
    EXPECT_EQ(host.issueRequests, 0);

    // An incomplete profile stops the hybrid save and the mail, not the plain PDF.
    profile->setVatID(std::nullopt);
    profile->setTaxNumber(std::nullopt);
    // With the invoice issued and the zero line removed, neither the issue question nor the
    // quantity refusal can hide the profile check.
    document->setStatusRaw(u"sent"_qs);
    for (InvoiceLineItem* item : document->sortedLineItems()) {
        if (item->quantity() == 0)
            view().deleteObject(item);
    }
    ASSERT_TRUE(view().save().ok());
    menu.refresh();
    click(menu, u"save"_qs);
    click(menu, u"mail"_qs);
    // One warning each for save and mail, in the order of the clicks.
    ASSERT_EQ(host.warnings.size(), 2);
    EXPECT_TRUE(host.warnings[0].startsWith(u"Folgende Pflichtfelder für E-Rechnungen fehlen im Unternehmensprofil:"_qs));
    EXPECT_TRUE(saved.isEmpty());
    click(menu, u"more"_qs);
    click(menu, u"plainPDF"_qs);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].fileName, u"RE-2025-0042.pdf"_qs);
    EXPECT_TRUE(saved[0].data.startsWith("%PDF"));
}

// A preview needs no issue, so a draft opens at once. Its file is named Entwurf.pdf although the
// invoice has a number, and it carries no print job title.
TEST_F(ExportMenu, PreviewOfADraftIsNamedEntwurf)
{
    Invoice* document = completeInvoice(u"draft"_qs);
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    click(menu, u"preview"_qs);
    ASSERT_EQ(host.previews.size(), 1);
    EXPECT_EQ(host.previews[0].openFileName, u"Entwurf.pdf"_qs);
    EXPECT_FALSE(host.previews[0].printJobTitle.has_value());
    EXPECT_EQ(host.previews[0].bytesToOpen(), host.previews[0].data);
    EXPECT_EQ(host.issueRequests, 0);
}

TEST_F(ExportMenu, PrintCarriesTheInvoiceNumber)
{
    Invoice* document = completeInvoice();
    std::optional<ExportService::PrintJob> job;
    ExportService::overridePrinter([&](const ExportService::PrintJob& printed) { job = printed; });
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    click(menu, u"print"_qs);
    // The printer lambda writes to the local job by reference. It is removed before the assertion,
    // which could leave the test early and let the lambda outlive job.
    ExportService::overridePrinter({});
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->title, u"RE-2025-0042"_qs);
}

TEST_F(ExportMenu, RendersTheDocumentWithItsMenu)
{
    for (const QString& country : { u"DE"_qs, u"CH"_qs }) {
        // The running application takes the currency from the active company; so does the render.
        CurrencyStore::setActiveCompanyCountry(country);
        profile = company(country);
        Invoice* document = invoice(client());
        line(document, u"Beratung Buchhaltung"_qs, 6, 95, country == u"CH"_qs ? 0.081 : 0.19)
            ->setItemDescription(u"Einrichtung der Konten und Schulung"_qs);
        // A text line has neither quantity nor price and adds nothing to the totals below.
        line(document, u"Bitte Lieferschein beilegen"_qs, 0, 0, 0, u"text"_qs);
        line(document, u"Reisekosten"_qs, 1, 80, country == u"CH"_qs ? 0.081 : 0.19);
        document->setHeaderNote(u"Vielen Dank für Ihren Auftrag."_qs);
        document->setStatusRaw(u"sent"_qs);
        document->setServicePeriodStart(day(2025, 3, 1));
        document->setServicePeriodEnd(day(2025, 3, 31));
        // 6 × 95 + 1 × 80 = 650 net. With 19 % that is 773.50, with 8.1 % it is 702.65.
        storeTotals(document, 650, country == u"CH"_qs ? 702.65 : 773.5);
        payment(document, 200);
        ASSERT_TRUE(view().save().ok());
        FakeHost host(*document, view(), profile);
        InvoiceExportActions actions(host);

        // Declared after host and actions, so it is destroyed first and takes the menu with it
        // while the actions still exist.
        QWidget screen;
        screen.resize(1100, 1000);
        auto* row = new QHBoxLayout(&screen);
        row->setContentsMargins(24, 24, 24, 24);
        row->setSpacing(24);
        auto* body = new InvoiceDocumentBodyView(*document, profile, &screen);
        row->addWidget(body, 3);
        auto* menu = new InvoiceExportMenu(actions, &screen);
        auto* side = new QWidget(&screen);
        auto* sideColumn = new QVBoxLayout(side);
        sideColumn->addWidget(menu);
        // Takes up the spare height, so the menu stays at the top of its column.
        sideColumn->addStretch(1);
        row->addWidget(side, 2);
        screen.show();
        // The Swiss menu has no "more" row, and clicking a missing row would fail the test.
        if (country == u"DE"_qs)
            click(*menu, u"more"_qs);
        TestSupport::deliverQueued();
        EXPECT_EQ(menu->shownRowIds().contains(u"more"_qs), country == u"DE"_qs);
        QStringList amounts;
        for (const QLabel* label : body->findChildren<QLabel*>())
            amounts.append(label->text());
        const QString shown = amounts.join(u'\n');
        // Comparing two truth values checks both directions: CHF must appear for CH and must be
        // absent for DE. The euro check below mirrors it.
        EXPECT_EQ(shown.contains(u"CHF"_qs), country == u"CH"_qs) << qPrintable(shown);
        EXPECT_EQ(shown.contains(u"€"_qs), country == u"DE"_qs) << qPrintable(shown);
        EXPECT_TRUE(shown.contains(country == u"CH"_qs ? u"MWST 8.1 %"_qs : u"MwSt. 19 %"_qs)) << qPrintable(shown);
        const QString png = QString::fromUtf8(TALLWICK_PNG_DIR) + u"/invoice-detail-"_qs + country.toLower() + u".png"_qs;
        EXPECT_TRUE(screen.grab().save(png));
    }
    // The active country is global, so it is cleared to keep later tests from showing Swiss
    // francs.
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
}

TEST_F(ExportMenu, TheHybridPDFCarriesTheExportedXMLByteForByte)
{
    Invoice* document = completeInvoice();
    FakeHost host(*document, view(), profile);
    InvoiceExportActions actions(host);
    InvoiceExportMenu menu(actions);
    // Saving before the zugferd export fixes the positions: saved[0] is the hybrid PDF and
    // saved[1] the XML.
    click(menu, u"save"_qs);
    click(menu, u"more"_qs);
    click(menu, u"zugferd"_qs);
    ASSERT_EQ(saved.size(), 2) << qPrintable(host.warnings.join(u"\n"_qs) + host.correctionErrors.join(u"\n"_qs));
    EXPECT_EQ(saved[0].fileName, u"RE-2025-0042.pdf"_qs);
    QTemporaryDir detached;
    QProcess pdfdetach;
    pdfdetach.start(u"pdfdetach"_qs, { u"-saveall"_qs, u"-o"_qs, detached.path(), QDir(folder.path()).filePath(saved[0].fileName) });
    ASSERT_TRUE(pdfdetach.waitForFinished(60000));
    ASSERT_EQ(pdfdetach.exitCode(), 0) << pdfdetach.readAllStandardError().toStdString();
    // The attachment is called factur-x.xml inside the PDF, even though the separate export used
    // here is named after zugferd.
    QFile embedded(QDir(detached.path()).filePath(u"factur-x.xml"_qs));
    ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
    EXPECT_EQ(embedded.readAll(), saved[1].data);
}

TEST_F(ExportMenu, WithoutACompanyProfileEveryProducingActionSaysWhereToSetItUp)
{
    const QString missing = u"Unternehmensprofil fehlt – bitte in den Einstellungen einrichten."_qs;
    Invoice* document = invoice(client());
    line(document, u"Beratung"_qs, 2, 100, 0.19);
    storeTotals(document, 200, 238);
    document->setStatusRaw(u"sent"_qs);
    ASSERT_TRUE(view().save().ok());
    std::optional<ExportService::PrintJob> job;
    ExportService::overridePrinter([&](const ExportService::PrintJob& printed) { job = printed; });
    std::optional<MailDraft> mailed;
    ExportService::overrideMail([&](const MailDraft& draft) { mailed = draft; });

    // The preference is off for the first five ids, so save and mail take the plain PDF path and
    // report through correctionErrors. It is on for plainPDF, which is listed only then and needs
    // the "more" click first.
    for (const QString& id : { u"preview"_qs, u"save"_qs, u"print"_qs, u"mail"_qs, u"deliveryNote"_qs, u"plainPDF"_qs }) {
        // The plain PDF is the disclosure's counterpart of the hybrid preference.
        UserDefaults::standard().setValue(u"eInvoice.defaultExportHybrid"_qs, id == u"plainPDF"_qs);
        // A fresh host for each id starts with empty lists, so the comparison below demands
        // exactly one message per action.
        FakeHost host(*document, view(), nullptr);
        InvoiceExportActions actions(host);
        InvoiceExportMenu menu(actions);
        if (id == u"plainPDF"_qs)
            click(menu, u"more"_qs);
        click(menu, id);
        EXPECT_EQ(host.correctionErrors, QStringList { missing }) << qPrintable(id);
        EXPECT_TRUE(host.previews.isEmpty()) << qPrintable(id);
        EXPECT_EQ(host.deliveryNoteSheets, 0) << qPrintable(id);
    }
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(job.has_value());
    EXPECT_FALSE(mailed.has_value());

    // The e-invoice formats name the missing profile in their own alert.
    UserDefaults::standard().setValue(u"eInvoice.defaultExportHybrid"_qs, true);
    for (const QString& id : { u"save"_qs, u"mail"_qs, u"zugferd"_qs, u"xrechnung"_qs, u"peppol"_qs }) {
        FakeHost host(*document, view(), nullptr);
        InvoiceExportActions actions(host);
        InvoiceExportMenu menu(actions);
        click(menu, u"more"_qs);
        click(menu, id);
        // The message may arrive through either channel, but there must be exactly one in total.
        // The check also protects first(), which needs a list that isn't empty.
        ASSERT_EQ(host.warnings.size() + host.correctionErrors.size(), 1) << qPrintable(id);
        EXPECT_TRUE((host.warnings + host.correctionErrors).first().contains(u"Unternehmensprofil"_qs)) << qPrintable(id);
    }
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(mailed.has_value());
    // Both hooks hold references to locals of this test and must be removed before it returns.
    ExportService::overridePrinter({});
    ExportService::overrideMail({});
}
