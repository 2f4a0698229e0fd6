// The expense editor's original and what comes with it, offscreen: dropped files, received
// e-invoices that move a new expense to its company, the duplicate notices and the question before
// saving, and recognised values marked on the original. The background work is driven by the test:
// it decides when a file has loaded, an e-invoice was read or a pause in typing is over.
#include "../../ui/views/WidgetTestSupport.h"

#include "expenses/editor_views/ExpenseEInvoiceCard.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/editor_views/ReceiptRecognitionCard.h"

#include "company/ActiveCompany.h"
#include "einvoice_reading/views/EInvoiceReadableView.h"
#include "company/CompanyDirectory.h"
#include "expenses/ExpenseEditorChecks.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseNoticeCard.h"
#include "expenses/views/ExpenseOriginalPreview.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptInbox.h"
#include "settings/views/PDFPagesView.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"

#include "LayoutCheck.h"
#include "MenuPicture.h"
#include "ReceiptPDF.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace editor_original_test {

// Keys are read as UTF-8 because some are German texts with umlauts or ß, such as "Original groß
// anzeigen", beside dotted keys like expense.eInvoice.applied.
QString tr(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Gives an empty array when the file cannot be opened, so a missing example shows up in the
// caller's next check on the bytes or on the loaded file.
QByteArray exampleInvoice(const QString& relative)
{
    QFile file(QStringLiteral(EN16931_EXAMPLES_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the bytes on the test's own thread with text recognition switched off. The result can
// carry an e-invoice but no recognised draft, so values that reach the form from it come from the
// e-invoice; a test that wants a draft sets one itself.
PendingOriginal loaded(const QByteArray& bytes, const QString& name)
{
    ReceiptFileLoader::Reading reading;
    reading.recognizes = false;
    ReceiptFileLoader::Loaded file = ReceiptFileLoader::makePendingOriginal(bytes, name, std::nullopt, std::nullopt, reading);
    EXPECT_TRUE(file.ok()) << qPrintable(name);
    return std::move(file).value();
}

// The background of the editor as the test runs it: every call waits here until the test finishes it.
struct Background
{
    struct EInvoiceRead
    {
        ExpenseOriginalSource::BytesReader bytes;
        std::optional<QString> fileName;
        ExpenseEditorBackground::EInvoiceDone done;
        // Reads the bytes as the application does and hands the result over.
        void finish() const { done(EInvoiceReading::read(*bytes(), fileName)); }
    };
    // Has no finish() of its own: a test either runs ReceiptRecognition::recognize on these bytes
    // with this identity, or hands done() a draft it made up.
    struct Recognition
    {
        ExpenseOriginalSource::BytesReader bytes;
        ReceiptRecognition::OwnIdentity identity;
        ExpenseEditorBackground::RecognitionDone done;
    };
    // The load is held back as a function and runs inside finish(), so the files must still be on
    // disk at that moment, not just at the drop.
    struct Load
    {
        std::function<ReceiptFileLoader::LoadResult()> load;
        ExpenseEditorBackground::FilesDone done;
        void finish() const { done(load()); }
    };
    // The delay is merely recorded for the test to compare; calling done() stands for the pause
    // being over, without real time passing.
    struct Wait
    {
        std::chrono::milliseconds delay;
        std::function<void()> done;
    };

    // Gives the editor functions that queue their call in the lists below, in the order of
    // arrival: first() is the oldest run, last() the newest. They capture this object, so it must
    // outlive the editors built with it. The QObject context is not used, so nothing here drops a
    // call whose editor is gone; tests finish a call while its editor still exists.
    ExpenseEditorBackground make()
    {
        ExpenseEditorBackground background;
        background.readEInvoice = [this](auto bytes, auto fileName, QObject*, auto done) {
            reads.append({ bytes, fileName, done });
        };
        background.recognize = [this](auto bytes, auto identity, QObject*, auto done) {
            recognitions.append({ bytes, identity, done });
        };
        background.loadFiles = [this](auto load, QObject*, auto done) { loads.append({ load, done }); };
        background.wait = [this](std::chrono::milliseconds delay, QObject*, std::function<void()> done) {
            waits.append({ delay, done });
        };
        return background;
    }

    QList<EInvoiceRead> reads;
    QList<Recognition> recognitions;
    QList<Load> loads;
    QList<Wait> waits;
};

// Puts editors into shown windows over a store with one main company. The editor's background
// calls end in background and its requests for file dialogs in picks, so a test triggers something
// on the editor, looks at what was queued, finishes it and checks the result.
class ExpenseEditorOriginalTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        UnsavedChangesGuard::watchEditors();
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        main = view().insert<CompanyProfile>();
        main->setCountry(QStringLiteral("DE"));
        main->setCompanyName(QStringLiteral("Muster Design"));
        // Differs from the buyer's VAT ID DK16356607 in the CII example, so that invoice is not
        // taken as addressed to the main company.
        main->setVatID(QStringLiteral("DE111222333"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // Editors are deleted before the thread pool is waited for and the store is closed, since
        // they work on view() and on the fixture's background.
        windows.clear();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // Fills in what a test leaves out and shows the editor in a window of its own. The window is
    // the parent of the returned editor and is kept in windows, so the pointer is valid until
    // windows is cleared. Several editors may be open at once in one test; they then share
    // background and picks.
    ExpenseEditorView* editor(ExpenseEditorView::Inputs inputs, ActiveCompany* companies = nullptr, QSize size = { 1100, 780 })
    {
        // The editor gets a callback in any case; tests that save or close through it need not
        // supply one.
        if (!inputs.onDismiss)
            inputs.onDismiss = [] { };
        ExpenseEditorView::Environment environment;
        environment.currentProfile = main;
        environment.activeCompany = companies;
        environment.receiverID = receiver;
        environment.background = background.make();
        // Records the request instead of opening a dialog. The test later plays the dialog's part
        // by calling the callbacks in single.
        environment.openImportSource = [this](ReceiptImportSource source, QWidget* anchor, ReceiptImportTarget::Single single) {
            picks.append({ source, anchor, std::move(single) });
        };
        auto* screen = new ExpenseEditorView(view(), std::move(environment), std::move(inputs));
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the editor fills the window, so a window size given by a test is the
        // size the editor is laid out in.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        TestSupport::waitUntil([&window] { return window->isVisible(); });
        windows.push_back(std::move(window));
        return screen;
    }
    // Inserts an expense with a gross of 119 and, unless original is empty, its stored PDF. Saving
    // is left to the caller, who may first set the date of review, locking or trashing. Seller and
    // number have to be chosen with care where duplicates matter, because the default number is
    // the same for each call.
    Expense* stored(const QString& seller, const QByteArray& original, const QString& number = QStringLiteral("R-4711"))
    {
        Expense* e = Expense::create(QStringLiteral("pdf"), main, view());
        e->setSellerName(seller);
        e->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))));
        e->setSupplierInvoiceNumber(number);
        e->setCategoryKey(QStringLiteral("office"));
        e->setPaymentStatusRaw(QStringLiteral("open"));
        EXPECT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, 100, 19) }).ok());
        if (!original.isEmpty()) {
            EXPECT_TRUE(ExpenseDocument::storeOriginal(*e, original, QStringLiteral("Beleg.pdf"), QStringLiteral("com.adobe.pdf")).ok());
        }
        return e;
    }
    // Drags the files onto the widget and drops them there, as a user's mouse does; whether the drop was taken.
    static bool dropOn(QWidget* widget, const QList<QUrl>& urls)
    {
        // sendEvent handles both events before it returns, so the data may live on the stack and
        // be shared by the two.
        QMimeData data;
        data.setUrls(urls);
        // A drag enters before it drops, as with a real mouse. The return value tells whether the
        // drop itself was accepted, which says nothing yet about the file: its load is queued in
        // background.loads.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    }
    // Saves a picture of the whole window at the given size and checks the layout at that size.
    // The window is left at this size, so the order of several calls decides what later steps see.
    static void picture(QWidget* widget, const QString& name, QSize size)
    {
        widget->window()->resize(size);
        // Lays the window out at its new size first; a grab directly after resize could still show
        // the old arrangement.
        LayoutCheck::settle(widget->window());
        const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
        EXPECT_TRUE(widget->window()->grab().save(path)) << qPrintable(path);
        EXPECT_THAT(LayoutCheck::problems(widget->window()), testing::IsEmpty()) << qPrintable(name);
    }
    static QStringList visibleTexts(QWidget* root)
    {
        QStringList texts;
        for (StyledLabel* label : root->findChildren<StyledLabel*>()) {
            // Asks for visibility relative to the window, so text scrolled out of sight still
            // counts, while a label that is hidden, or sits in a hidden card, does not.
            if (label->isVisibleTo(root->window()))
                texts << label->text();
        }
        return texts;
    }
    int expenseCount() { return view().count(Expense::fetchRequest()).value(); }

    CompanyProfile* main = nullptr;
    Background background;
    // The dialogs the editor asked the window for, with what it wants back.
    struct Pick
    {
        ReceiptImportSource source;
        QWidget* anchor;
        // Holds the ways back into the editor: isLoading to announce progress, onResult to deliver
        // the file or the failure, and the reading to use for the file.
        ReceiptImportTarget::Single single;
    };
    QList<Pick> picks;
    // ReceiptInbox is shared by the whole process; a fresh id for each test tells this editor's
    // deliveries from those of others.
    QUuid receiver = QUuid::createUuid();
    // Owns the windows and, through them, the editors. Clearing it is how a test closes its
    // editors before the end.
    std::vector<std::unique_ptr<QWidget>> windows;
};

// ---- Receiving files ---------------------------------------------------------------------------------

TEST_F(ExpenseEditorOriginalTest, ThreeDroppedPDFsMakeTheFirstTheOriginalAndSendTheOthersToTheIntake)
{
    // Static because the loader below stays installed in the shared inbox, which outlives this
    // test; a local list captured by reference would be gone by then. It is cleared for the case
    // that the test runs more than once in a process.
    static QStringList intakePaths;
    intakePaths.clear();
    ReceiptInbox& inbox = ReceiptInbox::shared();
    // Delayed work handed to this scheduler is dropped, so no timer of the inbox fires in the
    // middle of the test.
    inbox.setScheduler([](std::chrono::milliseconds, std::function<void()>) { });
    // Notes the paths the inbox was asked to load and answers at once with small files in memory.
    // That shows which files went to the intake without having them really read there.
    inbox.setPathLoader([](const QStringList& paths, std::optional<ExpenseSourceKind>, std::function<void()>,
                            std::function<void(ReceiptFileLoader::LoadResult)> finish) {
        intakePaths << paths;
        ReceiptFileLoader::LoadResult result;
        for (const QString& path : paths)
            result.files << PendingOriginal::inMemory(QByteArray("%PDF"), path, QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
        finish(result);
    });
    // The shared inbox may already hold deliveries, so the test compares with the number before
    // the drop rather than with one.
    const int deliveriesBefore = int(inbox.deliveries().size());

    QTemporaryDir dir;
    QList<QUrl> urls;
    for (const QString& name : { QStringLiteral("Erster.pdf"), QStringLiteral("Zweiter.pdf"), QStringLiteral("Dritter.pdf") }) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Real PDFs, since the editor's own load reads the first file from disk. Each QFile closes
        // at the end of its round, so the content is written out before the load runs.
        file.write(ReceiptPDF::lines({ name, QStringLiteral("Summe 10,00 EUR") }));
        urls << QUrl::fromLocalFile(file.fileName());
    }
    ExpenseEditorView* screen = editor({});
    ASSERT_NE(screen->part(QStringLiteral("originalEmpty")), nullptr);
    auto* chooseFile = screen->findChild<QAbstractButton*>(QStringLiteral("chooseFile"));
    ASSERT_NE(chooseFile, nullptr);
    EXPECT_TRUE(chooseFile->isVisible());
    picture(screen, QStringLiteral("expense-editor-original-empty.png"), { 1100, 780 });

    // The two events are sent here one by one instead of through dropOn(), so that the highlight
    // can be seen on between them and off after the drop.
    QMimeData drop;
    drop.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(screen->part(QStringLiteral("dropHighlight"))->isVisible());
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_FALSE(screen->part(QStringLiteral("dropHighlight"))->isVisible());
    // Three files lead to one load in the editor. Nothing finishes it until the test does, which
    // leaves time to check that saving and further drops are blocked meanwhile.
    ASSERT_EQ(background.loads.size(), 1);
    EXPECT_TRUE(screen->isLoadingFile());
    EXPECT_TRUE(screen->saveButton()->isDisabled());
    EXPECT_NE(screen->part(QStringLiteral("originalLoading")), nullptr) << "the card shows the progress in the add buttons' place";
    EXPECT_FALSE(screen->acceptsDrop(drop)) << "no second drop while one loads";

    background.loads.first().finish();
    EXPECT_FALSE(screen->isLoadingFile());
    ASSERT_TRUE(screen->form().pendingOriginal().has_value());
    EXPECT_EQ(screen->form().pendingOriginal()->fileName, QStringLiteral("Erster.pdf"));
    EXPECT_EQ(screen->form().pendingOriginal()->sourceKind, ExpenseSourceKind::pdf);
    auto* caption = screen->findChild<StyledLabel*>(QStringLiteral("originalCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("Erster.pdf · ")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !inbox.loadingCount(); }));
    EXPECT_EQ(intakePaths, (QStringList { urls.at(1).toLocalFile(), urls.at(2).toLocalFile() }));
    // The two remaining files arrive together: one more delivery holding two files, not one
    // delivery for each.
    ASSERT_EQ(int(inbox.deliveries().size()), deliveriesBefore + 1);
    EXPECT_EQ(inbox.deliveries().last().preferredReceiver, receiver) << "the window's own intake takes them";
    EXPECT_EQ(inbox.deliveries().last().origin, ReceiptOrigin::drop);
    EXPECT_EQ(inbox.deliveries().last().files.size(), 2);
    // The delivery stays with the inbox of the process; the next test starts without it.
    inbox.takeDelivery(receiver);
}

TEST_F(ExpenseEditorOriginalTest, AFileThatCannotBeTakenLeavesTheFormAsItWas)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("Kaputt.pdf")));
    // The content starts like a PDF but has no PDF structure after it, so it is reading the file
    // that fails and not its name or type.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.4 this is no PDF at all");
    broken.close();
    ExpenseEditorView* screen = editor({});
    screen->form().setSellerName(QStringLiteral("Getippt"));
    screen->takePaths({ broken.fileName() });
    ASSERT_EQ(background.loads.size(), 1);
    background.loads.first().finish();
    ASSERT_NE(screen->alert(), nullptr);
    EXPECT_EQ(screen->alert()->text(), tr("Datei nicht übernommen"));
    // The expected message comes from loading the same file with the same loader, so the test
    // checks that the editor passes the loader's reason on and does not depend on its wording.
    const ReceiptFileLoader::Loaded expected
        = ReceiptFileLoader::load(broken.fileName(), ReceiptFileLoader::Reading::forIdentity(screen->ownIdentity()));
    ASSERT_FALSE(expected.ok());
    EXPECT_EQ(screen->alert()->informativeText(), expected.error().message());
    EXPECT_EQ(screen->fileError(), expected.error().message());
    EXPECT_FALSE(screen->form().pendingOriginal().has_value());
    EXPECT_EQ(screen->form().sellerName(), QStringLiteral("Getippt"));
    // Closing the alert also clears fileError(); otherwise the editor would go on reporting an
    // error the user has already acknowledged.
    screen->alert()->reject();
    EXPECT_FALSE(screen->fileError().has_value());
}

TEST_F(ExpenseEditorOriginalTest, ALockedOriginalStaysAndTheMenuOnlyShowsIt)
{
    Expense* locked
        = stored(QStringLiteral("Tankstelle Nord"), ReceiptPDF::lines({ QStringLiteral("Tankstelle Nord") }));
    locked->setReviewedAt(Date::now());
    locked->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = locked;
    ExpenseEditorView* screen = editor(std::move(inputs));
    auto* actions = screen->findChild<QToolButton*>(QStringLiteral("originalActions"));
    ASSERT_NE(actions, nullptr);
    QStringList entries;
    for (QAction* action : actions->menu()->actions()) {
        if (!action->isSeparator())
            entries << action->text();
    }
    EXPECT_EQ(entries, QStringList { tr("Original groß anzeigen") });
    QMimeData drop;
    // The PDF is dropped as bytes without a file URL. The same data is accepted further down once
    // the expense is unlocked, so the refusal here is due to the lock and not to the format.
    drop.setData(QStringLiteral("application/pdf"), ReceiptPDF::lines({ QStringLiteral("Neu") }));
    EXPECT_FALSE(screen->acceptsDrop(drop));
    EXPECT_FALSE(screen->takeDrop(drop));
    EXPECT_TRUE(background.loads.isEmpty());

    // Unlocked, the same expense offers replacing and removing; removing shows the empty card at once.
    locked->setLockedAt(std::nullopt);
    // A second editor on the same expense: the menu is checked as built for the unlocked state.
    // The change needs no save, because the editor gets the very object that was altered.
    ExpenseEditorView::Inputs open;
    open.existingExpense = locked;
    ExpenseEditorView* other = editor(std::move(open));
    auto* menuButton = other->findChild<QToolButton*>(QStringLiteral("originalActions"));
    ASSERT_NE(menuButton, nullptr);
    // Counts separators too, unlike the loop above, which skips them.
    EXPECT_EQ(menuButton->menu()->actions().size(), 5);
    // Removing is so far a mark in the form; the card already shows the empty state, and the
    // editor takes drops again.
    menuButton->menu()->findChild<QAction*>(QStringLiteral("removeOriginal"))->trigger();
    EXPECT_TRUE(other->form().removesStoredOriginal());
    EXPECT_NE(other->part(QStringLiteral("originalEmpty")), nullptr);
    EXPECT_TRUE(other->acceptsDrop(drop));
}

// ---- E-invoices ----------------------------------------------------------------------------------------

TEST_F(ExpenseEditorOriginalTest, AnEInvoiceAddressedToAnotherCompanyMovesTheNewExpenseThere)
{
    auto* second = view().insert<AdditionalCompany>();
    second->setCountry(QStringLiteral("DE"));
    second->setCompanyName(QStringLiteral("Muster Handel GmbH"));
    // Written with spaces here, while the invoice below has DE987654321 without them: the buyer
    // must be matched by the number and not by its spelling.
    second->setVatID(QStringLiteral("DE 987 654 321"));
    ASSERT_SAVED(view());
    // The seller is a supplier of both companies; the one of the company addressed is taken.
    auto* ofMain = view().insert<Supplier>();
    ofMain->setName(QStringLiteral("SellerCompany"));
    ofMain->setVatID(QStringLiteral("NL16356706"));
    auto* ofSecond = view().insert<Supplier>();
    ofSecond->setCompanyID(second->id());
    ofSecond->setName(QStringLiteral("SellerCompany"));
    ofSecond->setVatID(QStringLiteral("NL16356706"));
    ASSERT_SAVED(view());
    ActiveCompany companies(defaults());
    // Reads the companies only after they are saved, so the second one is known when the invoice
    // arrives.
    companies.refresh(view());

    // The example invoice with its buyer's VAT ID changed to the second company's.
    QByteArray xml = exampleInvoice(QStringLiteral("cii/CII_example5.xml"));
    ASSERT_FALSE(xml.isEmpty());
    // Replaces the element as a whole. Should the example ever be written differently, nothing
    // would be replaced and the expense would stay with the main company, which the check on
    // companyScope() reports.
    xml.replace("<ram:ID schemeID=\"VA\">DK16356607</ram:ID>", "<ram:ID schemeID=\"VA\">DE987654321</ram:ID>");
    const PendingOriginal file = loaded(xml, QStringLiteral("TOSL110.xml"));
    ASSERT_TRUE(file.eInvoice.has_value());
    ExpenseEditorView::Inputs inputs;
    inputs.incomingFile = file;
    ExpenseEditorView* screen = editor(std::move(inputs), &companies);

    EXPECT_EQ(screen->companyScope(), CompanyDirectory::scope(*second));
    EXPECT_EQ(screen->form().supplier(), ofSecond) << "matched among the suppliers of the company moved to";
    EXPECT_EQ(screen->appliedEInvoiceFileID(), file.id);
    EXPECT_EQ(screen->form().supplierInvoiceNumber(), QStringLiteral("TOSL110"));
    const std::optional<EInvoiceReading> reading = EInvoiceReading::read(xml, QStringLiteral("TOSL110.xml"));
    ASSERT_TRUE(reading.has_value());
    // Both sums are compared as whole cents, so the tiny errors of adding binary fractions do not
    // matter: 119.00 and 118.9999999 both round to 11900.
    EXPECT_EQ(qRound64(screen->form().linesGrossTotal() * 100), qRound64(reading->document.totals.grossTotal->toString().toDouble() * 100))
        << "the form holds the invoice's gross to the cent";

    auto* card = screen->findChild<ExpenseEInvoiceCard*>(QStringLiteral("eInvoiceCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->statusLabel()->text().startsWith(tr("expense.eInvoice.applied")));
    EXPECT_EQ(card->applyButton(), nullptr);
    EXPECT_EQ(card->detailsButton(), nullptr) << "no details before the e-invoice was read";
    // Cuts the localized text at its first colon and looks for that beginning, because the rest
    // contains the buyer's name. The hint about another buyer would be wrong once the expense has
    // moved to the buyer's company.
    EXPECT_FALSE(card->statusLabel()->text().contains(tr("expense.eInvoice.otherBuyer %@").section(QLatin1Char(':'), 0, 0)));

    // The received file and its reading are input not yet saved; the reading of the original brings
    // the details and changes nothing the user would have to save beyond them.
    ASSERT_EQ(background.reads.size(), 1);
    EXPECT_TRUE(screen->hasChanges());
    // Taken right before the background reading is finished, so that any difference afterwards
    // would come from that reading alone.
    const ExpenseFormSnapshot before = screen->form().snapshot();
    background.reads.first().finish();
    EXPECT_TRUE(screen->form().snapshot() == before);
    ASSERT_TRUE(screen->eInvoice().has_value());
    // Looked up again instead of using the earlier pointer, since the reading may have had the
    // card built anew; the details button exists only from now on.
    card = screen->findChild<ExpenseEInvoiceCard*>(QStringLiteral("eInvoiceCard"));
    ASSERT_NE(card->detailsButton(), nullptr);
    card->detailsButton()->click();
    ASSERT_NE(screen->eInvoiceDetailsSheet(), nullptr);
    screen->eInvoiceDetailsSheet()->reject();
    picture(screen, QStringLiteral("expense-editor-einvoice-moved.png"), { 1100, 780 });
}

TEST_F(ExpenseEditorOriginalTest, AnEInvoiceForTwoOrNoCompaniesStaysAndOffersItsSellerAsSupplier)
{
    auto* second = view().insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Buyercompany ltd"));
    // The two companies hold the example's buyer VAT ID in two spellings. Both match, so there is
    // no single company to move to, and the expense stays with the main one.
    second->setVatID(QStringLiteral("DK16356607"));
    auto* third = view().insert<AdditionalCompany>();
    third->setCompanyName(QStringLiteral("Buyercompany Filiale"));
    third->setVatID(QStringLiteral("DK 16356607"));
    ASSERT_SAVED(view());

    const QByteArray xml = exampleInvoice(QStringLiteral("cii/CII_example5.xml"));
    ExpenseEditorView::Inputs inputs;
    inputs.incomingFile = loaded(xml, QStringLiteral("TOSL110.xml"));
    ExpenseEditorView* screen = editor(std::move(inputs));
    EXPECT_EQ(screen->companyScope(), CompanyScope::main()) << "two buyers that match: no move";
    EXPECT_EQ(screen->form().supplier(), nullptr);
    auto* card = screen->findChild<ExpenseEInvoiceCard*>(QStringLiteral("eInvoiceCard"));
    ASSERT_NE(card, nullptr);
    const QString status = card->statusLabel()->text();
    EXPECT_TRUE(status.contains(LocalizedStrings::format(QStringLiteral("expense.eInvoice.otherBuyer %@"),
        { QStringLiteral("Buyercompany ltd") })))
        << qPrintable(status);
    EXPECT_TRUE(status.contains(LocalizedStrings::format(QStringLiteral("expense.eInvoice.newSupplier %@"),
        { QStringLiteral("SellerCompany") })));
    ASSERT_NE(card->createOnSaveToggle(), nullptr);
    // Creating the supplier is switched on beforehand, without the user having asked for it. The
    // two clicks below turn it off and on again: the value returns to what it was, but
    // supplierCreationChosen() stays set, which tells a choice from a default.
    EXPECT_TRUE(screen->form().createsSupplierOnSave());
    card->createOnSaveToggle()->click();
    EXPECT_FALSE(screen->form().createsSupplierOnSave());
    EXPECT_TRUE(screen->form().supplierCreationChosen());
    // The card is fetched again before the second click, because the first one may have replaced
    // it.
    card = screen->findChild<ExpenseEInvoiceCard*>(QStringLiteral("eInvoiceCard"));
    card->createOnSaveToggle()->click();
    EXPECT_TRUE(screen->form().createsSupplierOnSave());
    EXPECT_TRUE(screen->form().supplierCreationChosen()) << "the user's choice stays recorded";
    picture(screen, QStringLiteral("expense-editor-einvoice-card-minimum.png"), { 760, 600 });
    picture(screen, QStringLiteral("expense-editor-einvoice-card.png"), { 1100, 780 });
    picture(screen, QStringLiteral("expense-editor-einvoice-card-tall.png"), { 1100, 1300 });

    // The UBL example is addressed by name only; no company bears that name.
    ExpenseEditorView::Inputs ubl;
    ubl.incomingFile = loaded(exampleInvoice(QStringLiteral("ubl/ubl-tc434-example1.xml")), QStringLiteral("12115118.xml"));
    ExpenseEditorView* other = editor(std::move(ubl));
    EXPECT_EQ(other->companyScope(), CompanyScope::main());
    EXPECT_EQ(other->form().supplierInvoiceNumber(), QStringLiteral("12115118"));
    // The invoice total of 250.33 as whole cents.
    EXPECT_EQ(qRound64(other->form().linesGrossTotal() * 100), 25033);
}

TEST_F(ExpenseEditorOriginalTest, AReviewedExpenseOnlyReplacesItsOriginalAndAnUntouchedOneStaysUntouched)
{
    Expense* reviewed = stored(QStringLiteral("Bürobedarf Sommer GmbH"), ReceiptPDF::lines({ QStringLiteral("Alt") }));
    reviewed->setReviewedAt(Date::now());
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = reviewed;
    ExpenseEditorView* screen = editor(std::move(inputs));
    const PendingOriginal xml = loaded(exampleInvoice(QStringLiteral("ubl/ubl-tc434-example1.xml")), QStringLiteral("neu.xml"));
    screen->takeFile(xml);
    // For a reviewed expense the file takes the place of the stored original, which is marked for
    // removal, while the values the user has confirmed stay: the number is still R-4711 and not
    // the invoice's 12115118.
    EXPECT_EQ(screen->form().pendingOriginal(), xml);
    EXPECT_TRUE(screen->form().removesStoredOriginal());
    EXPECT_EQ(screen->form().supplierInvoiceNumber(), QStringLiteral("R-4711")) << "no value of the file reaches the form";
    EXPECT_EQ(screen->appliedEInvoiceFileID(), std::nullopt);

    // An e-invoice expense under review: its stored XML is read, its seller offered, the form untouched.
    const QByteArray ubl = exampleInvoice(QStringLiteral("ubl/ubl-tc434-example1.xml"));
    // Without a date of review the expense counts as still under review, so its stored XML is read
    // for a supplier.
    Expense* review = Expense::create(QStringLiteral("eInvoiceXML"), main, view());
    review->setSellerName(QStringLiteral("De Koksmaat"));
    review->setInvoiceDate(Date::now());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*review, ubl, QStringLiteral("12115118.xml"), QStringLiteral("public.xml")).ok());
    auto* koksmaat = view().insert<Supplier>();
    koksmaat->setName(QStringLiteral("De Koksmaat"));
    koksmaat->setVatID(QStringLiteral("NL8200.98.395.B.01"));
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs reviewing;
    reviewing.existingExpense = review;
    ExpenseEditorView* second = editor(std::move(reviewing));
    // One reading is from the first editor, which took the XML file, the other from this editor's
    // stored original. Hence last() below is the one that belongs to the second editor.
    ASSERT_EQ(background.reads.size(), 2);
    EXPECT_FALSE(second->hasChanges());
    background.reads.last().finish();
    // The link is set by the program and not by the user. It therefore must not count as a change,
    // or merely opening and closing the editor would bring up the question about unsaved input.
    EXPECT_EQ(second->form().supplier(), koksmaat) << "the supplier is linked from the e-invoice's seller";
    EXPECT_FALSE(second->hasChanges()) << "closing asks nothing";
    auto* card = second->findChild<ExpenseEInvoiceCard*>(QStringLiteral("eInvoiceCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->statusLabel()->text().startsWith(tr("expense.eInvoice.applied")));
}

TEST_F(ExpenseEditorOriginalTest, AnOvertakenReadingChangesNothingAndAnEInvoiceWinsOverRecognition)
{
    Expense* review = Expense::create(QStringLiteral("eInvoiceXML"), main, view());
    review->setInvoiceDate(Date::now());
    const QByteArray cii = exampleInvoice(QStringLiteral("cii/CII_example5.xml"));
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*review, cii, QStringLiteral("TOSL110.xml"), QStringLiteral("public.xml")).ok());
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = review;
    ExpenseEditorView* screen = editor(std::move(inputs));
    ASSERT_EQ(background.reads.size(), 1);

    // Another file is taken while the stored one is still being read: the older reading is dropped.
    PendingOriginal both = loaded(exampleInvoice(QStringLiteral("ubl/ubl-tc434-example1.xml")), QStringLiteral("12115118.xml"));
    ReceiptRecognitionDraft recognised;
    // The recognised values are made up and differ from the e-invoice, so the number in the form
    // shows which of the two sources was used: 12115118 from the e-invoice, ERKANNT-1 from
    // recognition.
    recognised.sellerName = QStringLiteral("Erkannt GmbH");
    recognised.number = QStringLiteral("ERKANNT-1");
    both.recognition = recognised;
    screen->takeFile(both);
    ASSERT_EQ(background.reads.size(), 2) << "the new original is read at once";
    // The older run delivers its result although a newer file is in place. Its values belong to
    // TOSL110.xml; taking them would show details of a file the form no longer holds.
    background.reads.first().finish();
    EXPECT_FALSE(screen->eInvoice().has_value()) << "a cancelled run changes nothing";
    EXPECT_EQ(screen->form().supplierInvoiceNumber(), QStringLiteral("12115118")) << "the e-invoice draft wins";
    EXPECT_EQ(screen->appliedEInvoiceFileID(), both.id);
    EXPECT_EQ(screen->appliedRecognitionFileID(), std::nullopt);
    // The run of the current file is accepted, which shows that the older result was refused for
    // its age and not because results are ignored altogether.
    background.reads.last().finish();
    ASSERT_TRUE(screen->eInvoice().has_value());
    EXPECT_EQ(screen->eInvoice()->document.number, QStringLiteral("12115118"));

    // The details open on the checks when the reading has warnings, else on the overview.
    auto* card = screen->findChild<ExpenseEInvoiceCard*>(QStringLiteral("eInvoiceCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->detailsButton(), nullptr);
    card->detailsButton()->click();
    auto* readable = screen->eInvoiceDetailsSheet()->findChild<EInvoiceReadableView*>();
    ASSERT_NE(readable, nullptr);
    // The expected tab is worked out from the reading itself, so the test holds whether or not the
    // example gives warnings.
    EXPECT_EQ(readable->currentTab(), screen->eInvoice()->warningCount() > 0 ? EInvoiceReadableView::Tab::checks
                                                                              : EInvoiceReadableView::Tab::overview);
    screen->eInvoiceDetailsSheet()->reject();
}

TEST_F(ExpenseEditorOriginalTest, TheAddButtonsPickOneFileThroughTheWindowsDialogs)
{
    ExpenseEditorView* screen = editor({});
    screen->findChild<QAbstractButton*>(QStringLiteral("choosePhoto"))->click();
    screen->findChild<QAbstractButton*>(QStringLiteral("chooseFile"))->click();
    // The clicks are recorded in order: index 0 is the photo dialog, index 1 the file dialog. Both
    // stay open as far as the editor knows, and the test answers them in the reverse order.
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[0].source, ReceiptImportSource::photos);
    EXPECT_EQ(picks[1].source, ReceiptImportSource::files);
    EXPECT_EQ(picks[1].anchor, screen) << "the dialog opens on the editor's window";
    ASSERT_TRUE(picks[1].single.reading.has_value());
    EXPECT_EQ(picks[1].single.reading->identity, screen->ownIdentity()) << "read for the editor's own company";

    // Plays the dialog's side: it announces a file on its way, withdraws that and then delivers
    // the result. In between the editor behaves as during the load of a drop.
    picks[1].single.isLoading(true);
    EXPECT_TRUE(screen->isLoadingFile());
    EXPECT_NE(screen->part(QStringLiteral("originalLoading")), nullptr);
    screen->openImportSource(ReceiptImportSource::files);
    EXPECT_EQ(picks.size(), 2) << "no second dialog while a file loads";
    picks[1].single.isLoading(false);
    picks[1].single.onResult(PendingOriginal::inMemory(ReceiptPDF::lines({ QStringLiteral("Gewählt") }),
        QStringLiteral("Gewählt.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf));
    EXPECT_FALSE(screen->isLoadingFile());
    ASSERT_TRUE(screen->form().pendingOriginal().has_value());
    EXPECT_EQ(screen->form().pendingOriginal()->fileName, QStringLiteral("Gewählt.pdf"));

    // The card's menu offers the dialogs again; a failed pick keeps the original and says why.
    auto* menu = screen->findChild<QMenu*>(QStringLiteral("originalMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    EXPECT_TRUE(entries.contains(LocalizedStrings::text(QStringLiteral("Andere Datei wählen …"))));
    EXPECT_TRUE(entries.contains(LocalizedStrings::text(QStringLiteral("Foto wählen …"))));
    // Opened under its button, it is drawn as every menu of the application.
    auto* menuButton = screen->findChild<QToolButton*>(QStringLiteral("originalActions"));
    ASSERT_NE(menuButton, nullptr);
    ASSERT_TRUE(MenuPicture::openUnder(menu, menuButton, true));
    EXPECT_TRUE(MenuPicture::hasPickerLook(menu));
    EXPECT_TRUE(MenuPicture::of(screen->window(), { menu })
                    .save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-original-menu.png")));
    menu->close();
    const ReceiptLoadError unreadable(ReceiptLoadError::Kind::unreadable);
    // The answer of the first, photo dialog comes last and is a failure. It sets the error but
    // leaves the file that the other dialog delivered before.
    picks[0].single.onResult(ReceiptLoadFailure::make(QStringLiteral("Kaputt.jpg"), unreadable));
    EXPECT_EQ(screen->fileError(), unreadable.message());
    EXPECT_EQ(screen->form().pendingOriginal()->fileName, QStringLiteral("Gewählt.pdf"));
}

TEST_F(ExpenseEditorOriginalTest, WithoutTheWindowsDialogsOnlyDropsAreOffered)
{
    // Set up by hand because the fixture's editor() always supplies openImportSource; here that
    // function stays unset.
    ExpenseEditorView::Environment environment;
    environment.currentProfile = main;
    environment.background = background.make();
    ExpenseEditorView::Inputs inputs;
    inputs.onDismiss = [] { };
    auto* screen = new ExpenseEditorView(view(), std::move(environment), std::move(inputs));
    auto window = std::make_unique<QWidget>();
    (new QVBoxLayout(window.get()))->addWidget(screen);
    window->resize(1100, 780);
    window->show();
    windows.push_back(std::move(window));
    ASSERT_NE(screen->part(QStringLiteral("originalEmpty")), nullptr);
    EXPECT_EQ(screen->findChild<QAbstractButton*>(QStringLiteral("chooseFile")), nullptr) << "no button that does nothing";
    // Called directly, past the missing buttons: without a function to open a dialog the editor
    // must not enter the loading state, which nothing would ever end.
    screen->openImportSource(ReceiptImportSource::files);
    EXPECT_FALSE(screen->isLoadingFile());
}

// ---- Duplicates -----------------------------------------------------------------------------------------

TEST_F(ExpenseEditorOriginalTest, DuplicateNoticesAndTheQuestionBeforeSaving)
{
    const QByteArray bytes
        = ReceiptPDF::lines({ QStringLiteral("Bürobedarf Sommer GmbH"), QStringLiteral("Rechnung R-4711") });
    // Both stored expenses share bytes, seller and the default number R-4711 with what the editor
    // is about to hold. Each of them is therefore found twice, by its file and by its number.
    Expense* trashed = stored(QStringLiteral("Bürobedarf Sommer GmbH"), bytes);
    trashed->setTrashedAt(Date::now());
    Expense* earlier = stored(QStringLiteral("Bürobedarf Sommer GmbH"), bytes);
    // Moves the creation a minute on, which fixes the order of the two; made within the same
    // moment, their order in the lists below would be left to chance.
    earlier->setCreatedAt(Date::now().addingSeconds(60));
    ASSERT_SAVED(view());

    ExpenseEditorView::Inputs inputs;
    inputs.incomingFile = PendingOriginal::inMemory(bytes, QStringLiteral("Beleg.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    ExpenseEditorView* screen = editor(std::move(inputs));
    EXPECT_EQ(screen->fileDuplicates(), (QList<Expense*> { trashed, earlier }));
    auto* fileNotice = screen->findChild<ExpenseNoticeCard*>(QStringLiteral("fileDuplicateNotice"));
    ASSERT_NE(fileNotice, nullptr);
    EXPECT_EQ(fileNotice->title()->text(), tr("Diese Datei ist schon gespeichert"));
    // Two duplicates were found: the message describes the first and counts the other as 1 more.
    // The first is the trashed one, hence the mention of the trash and no button to open it.
    EXPECT_EQ(fileNotice->message()->text(), ExpenseEditorChecks::duplicateMessage(*trashed, 1));
    EXPECT_TRUE(fileNotice->message()->text().contains(tr("expense.duplicate.inTrash")));
    EXPECT_EQ(fileNotice->actionButton(), nullptr) << "an expense in the trash is not opened";

    // Typing the number: one lookup once typing pauses.
    screen->form().setSellerName(QStringLiteral("Bürobedarf Sommer"));
    // Setting the seller may already have queued a wait, so the waits for the number are counted
    // from here.
    const int waitsBefore = int(background.waits.size());
    for (const QString& typed : { QStringLiteral("R"), QStringLiteral("R-"), QStringLiteral("R-47"), QStringLiteral("R-4711") })
        screen->form().setSupplierInvoiceNumber(typed);
    // Each of the four inputs queues a wait of its own; nothing is cancelled on this side. The
    // editor has to recognise when done() belongs to an outdated input.
    ASSERT_EQ(int(background.waits.size()), waitsBefore + 4);
    EXPECT_EQ(background.waits.last().delay, std::chrono::milliseconds(350));
    // Ends the first three pauses, those after "R", "R-" and "R-47". Looking up at any of them
    // would search for a number the user has not finished typing.
    for (int index = waitsBefore; index < background.waits.size() - 1; ++index)
        background.waits.at(index).done();
    EXPECT_TRUE(screen->numberDuplicates().isEmpty()) << "an overtaken pause looks nothing up";
    background.waits.last().done();
    // The stored seller is "Bürobedarf Sommer GmbH" and the typed one lacks the "GmbH": the
    // comparison has to see them as the same seller, or the number alone would not count as a
    // duplicate.
    EXPECT_EQ(screen->numberDuplicates(), (QList<Expense*> { trashed, earlier }));
    auto* numberNotice = screen->findChild<ExpenseNoticeCard*>(QStringLiteral("numberDuplicateNotice"));
    ASSERT_NE(numberNotice, nullptr);
    EXPECT_EQ(numberNotice->title()->text(), tr("Diese Rechnungsnummer gibt es schon"));
    picture(screen, QStringLiteral("expense-editor-duplicate-notices.png"), { 1100, 780 });

    // The own company's invoice gets the blue notice.
    screen->form().setSellerName(QStringLiteral("Muster Design GmbH"));
    // The company is stored as "Muster Design", so the name is recognised despite the added legal
    // form. The notice follows the input: it goes as soon as the seller is another one.
    EXPECT_NE(screen->findChild<ExpenseNoticeCard*>(QStringLiteral("ownCompanyNotice")), nullptr);
    screen->form().setSellerName(QStringLiteral("Bürobedarf Sommer"));
    EXPECT_EQ(screen->findChild<ExpenseNoticeCard*>(QStringLiteral("ownCompanyNotice")), nullptr);

    // "Abbrechen" keeps everything; "Trotzdem speichern" saves.
    screen->form().setVatLines({});
    screen->form().addVATLine();
    screen->form().setGross(119, screen->form().vatLines().first().id);
    ASSERT_TRUE(screen->form().missingFields().isEmpty()) << qPrintable(screen->form().missingFields().join(u','));
    const int before = expenseCount();
    screen->requestSave();
    ASSERT_NE(screen->alert(), nullptr);
    EXPECT_EQ(screen->alert()->text(), tr("Beleg schon erfasst?"));
    // File and number both match, so the two questions stand in one text, the file's first, rather
    // than in two alerts after each other.
    EXPECT_EQ(screen->alert()->informativeText(),
        tr("expense.duplicate.file.question") + QLatin1Char(' ') + tr("expense.duplicate.number.question"));
    screen->alert()->findChild<QPushButton*>(QStringLiteral("keepEditing"))->click();
    EXPECT_EQ(expenseCount(), before);
    EXPECT_FALSE(screen->duplicateQuestion().has_value());
    EXPECT_EQ(screen->form().supplierInvoiceNumber(), QStringLiteral("R-4711"));
    // Asked again on the second attempt: going back to editing did not count as an answer for
    // later saves.
    screen->requestSave();
    ASSERT_NE(screen->alert(), nullptr);
    screen->alert()->findChild<QPushButton*>(QStringLiteral("saveAnyway"))->click();
    EXPECT_EQ(expenseCount(), before + 1);
}

TEST_F(ExpenseEditorOriginalTest, ShowingADuplicateOpensItsDetailInASheet)
{
    const QByteArray bytes = ReceiptPDF::lines({ QStringLiteral("Copyshop Mitte") });
    Expense* earlier = stored(QStringLiteral("Copyshop Mitte"), bytes);
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.incomingFile = PendingOriginal::inMemory(bytes, QStringLiteral("Beleg.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    ExpenseEditorView* screen = editor(std::move(inputs));
    auto* notice = screen->findChild<ExpenseNoticeCard*>(QStringLiteral("fileDuplicateNotice"));
    ASSERT_NE(notice, nullptr);
    // The duplicate is not in the trash here, so the notice has the button that it lacks for a
    // trashed one.
    ASSERT_NE(notice->actionButton(), nullptr);
    EXPECT_EQ(notice->actionButton()->text(), tr("Anzeigen"));
    notice->actionButton()->click();
    ASSERT_NE(screen->duplicateSheet(), nullptr);
    EXPECT_NE(screen->duplicateSheet()->findChild<ExpenseDetailView*>(), nullptr);
    EXPECT_GE(screen->duplicateSheet()->minimumWidth(), 900);
    screen->duplicateSheet()->findChild<QPushButton*>(QStringLiteral("done"))->click();
    // The sheet may be deleted a little after the click, so the test waits for the editor to let
    // go of it.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen->duplicateSheet(); }));
    Q_UNUSED(earlier);
}

// ---- Recognised values --------------------------------------------------------------------------------

// The word's box on the page as `pdftotext -bbox` gives it, in fractions of the page.
std::optional<QRectF> wordBox(const QByteArray& pdf, const QString& word)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.write(pdf);
    file.close();
    QProcess process;
    // Measures the word with a tool independent of the application, so the marks are not checked
    // against the code that made them. If the tool cannot be started or does not end in time, the
    // result is empty and the caller's assertion fails.
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    if (!process.waitForFinished(20000))
        return std::nullopt;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch size = page.match(html);
    const QRegularExpression words(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch& match : words.globalMatch(html)) {
        // Compares the whole word. pdftotext splits at spaces, so a number such as RE-2026-0315
        // can be found, whereas text with a space in it would match nothing.
        if (match.captured(5) != word || !size.hasMatch())
            continue;
        const double width = size.captured(1).toDouble();
        const double height = size.captured(2).toDouble();
        // Dividing by the page size makes the box independent of units: on a page 600 wide and 800
        // high, a corner at 150, 200 becomes 0.25, 0.25. The first occurrence on the page is used.
        return QRectF(QPointF(match.captured(1).toDouble() / width, match.captured(2).toDouble() / height),
            QPointF(match.captured(3).toDouble() / width, match.captured(4).toDouble() / height));
    }
    return std::nullopt;
}

TEST_F(ExpenseEditorOriginalTest, RecognisedValuesAreMarkedOnTheOriginal)
{
    // The lines form a complete receipt with amounts that agree, 100 + 19 = 119. The number stands
    // on a line of its own label and occurs once, so wordBox() cannot pick another place.
    const QByteArray pdf = ReceiptPDF::lines({ QStringLiteral("Bürobedarf Sommer GmbH"),
        QStringLiteral("Hauptstraße 5, 10115 Berlin"), QStringLiteral("USt-IdNr.: DE123456789"),
        QStringLiteral("Rechnung"), QStringLiteral("Rechnungsnummer: RE-2026-0315"),
        QStringLiteral("Rechnungsdatum: 05.03.2026"), QStringLiteral("Netto 100,00 EUR"),
        QStringLiteral("MwSt. 19 % 19,00 EUR"), QStringLiteral("Gesamtbetrag 119,00 EUR") });
    Expense* imported = Expense::create(QStringLiteral("pdf"), main, view());
    imported->setInvoiceDate(Date::now());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*imported, pdf, QStringLiteral("Sommer.pdf"), QStringLiteral("com.adobe.pdf")).ok());
    ASSERT_SAVED(view());

    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = imported;
    ExpenseEditorView* screen = editor(std::move(inputs));
    ASSERT_EQ(background.recognitions.size(), 1) << "a stored PDF of an expense under review is recognised";
    const Background::Recognition& run = background.recognitions.first();
    EXPECT_EQ(run.identity, screen->ownIdentity()) << "with the editor's own company";
    // Runs the real recognition on what the editor handed over, on the test's thread. The
    // positions it finds are those of this PDF, which the comparison with pdftotext needs.
    const std::optional<ReceiptRecognitionDraft> draft = ReceiptRecognition::recognize(*run.bytes(), run.identity);
    ASSERT_TRUE(draft.has_value());
    ASSERT_TRUE(draft->number.has_value());
    EXPECT_EQ(*draft->number, QStringLiteral("RE-2026-0315"));
    run.done(draft);
    EXPECT_EQ(screen->recognition(), draft);
    EXPECT_TRUE(screen->recognitionApplied());
    EXPECT_FALSE(screen->hasChanges()) << "the seller offered on an untouched expense is no unsaved change";
    ASSERT_TRUE(screen->form().eInvoiceSeller().has_value());

    auto* card = screen->findChild<ReceiptRecognitionCard*>(QStringLiteral("recognitionCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(screen->findChildren<ReceiptRecognitionCard*>().size(), 1);
    QAbstractButton* numberChip = card->chip(ReceiptRecognitionDraft::Field::number);
    ASSERT_NE(numberChip, nullptr);
    // The mark shows that the recognised value differs from what the expense has stored; it is
    // about the stored state and not about the form, which has the value already.
    EXPECT_NE(numberChip->findChild<QWidget*>(QStringLiteral("changedMark")), nullptr) << "the stored expense has no number yet";
    numberChip->click();
    ASSERT_TRUE(screen->highlight().has_value());
    const std::optional<QRectF> word = wordBox(pdf, QStringLiteral("RE-2026-0315"));
    ASSERT_TRUE(word.has_value());
    bool marksTheWord = false;
    // Each area is widened by 0.01 of the page on all sides and has to contain the middle of the
    // word. Small differences between the two ways of measuring a box are thus allowed, a mark on
    // another line is not.
    for (const PDFHighlight::Area& area : screen->highlight()->areas)
        marksTheWord |= area.page == 0 && area.rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(word->center());
    EXPECT_TRUE(marksTheWord) << "the box pdftotext gives for the number lies in a marked area";

    auto* preview = screen->findChild<ExpenseOriginalPreview*>(QStringLiteral("originalPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->highlight(), screen->highlight());
    // The pages are loaded apart from the test, so the pictures and marks are only meaningful once
    // they are there.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return preview->pages() != nullptr; }, 10000));
    const PDFHighlight before = *screen->highlight();
    screen->showRecognitionEvidence(ReceiptRecognitionDraft::Field::paid);
    EXPECT_EQ(screen->highlight(), before) << "a field without evidence keeps the marks";

    // Creating the supplier keeps a seller draft already there.
    SupplierDraft kept;
    kept.name = QStringLiteral("Schon da");
    screen->form().setEInvoiceSeller(kept);
    screen->createSupplierFromRecognition();
    EXPECT_EQ(screen->form().eInvoiceSeller()->name, QStringLiteral("Schon da"));
    ASSERT_NE(screen->supplierSheet(), nullptr);
    screen->supplierSheet()->reject();
    screen->form().setEInvoiceSeller(std::nullopt);
    picture(screen, QStringLiteral("expense-editor-recognition-highlight.png"), { 1100, 780 });
}

TEST_F(ExpenseEditorOriginalTest, APhotoFromWhichNothingCouldBeReadSaysSoOnTheCard)
{
    // A photo of an empty sheet: recognition reads no word, and the intake gives the reading that says so.
    QImage blank(600, 800, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QByteArray photo;
    QBuffer buffer(&photo);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(blank.save(&buffer, "PNG"));
    Expense* imported = Expense::create(QStringLiteral("image"), main, view());
    imported->setInvoiceDate(Date::now());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*imported, photo, QStringLiteral("Leer.png"), QStringLiteral("public.png")).ok());
    ASSERT_SAVED(view());

    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = imported;
    ExpenseEditorView* screen = editor(std::move(inputs));
    ASSERT_EQ(background.recognitions.size(), 1);
    // Has a source but no values: the text was looked for by OCR and none was found. That differs
    // from having no draft at all, which would give the card nothing to report.
    ReceiptRecognitionDraft nothingRead;
    nothingRead.source = ReceiptTextSource::ocr;
    background.recognitions.first().done(nothingRead);

    auto* card = screen->findChild<ReceiptRecognitionCard*>(QStringLiteral("recognitionCard"));
    ASSERT_NE(card, nullptr) << "the card says that nothing was found instead of the editor opening without a word";
    EXPECT_TRUE(card->isVisibleTo(screen->window()));
    const QStringList texts = visibleTexts(card);
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(LocalizedStrings::text(QStringLiteral("expense.recognition.noText"))))
        << texts.join(QLatin1Char('|')).toStdString();
    // No field may show a chip, whichever fields the draft knows; the loop goes over allFields(),
    // so a field added later is covered as well.
    for (const ReceiptRecognitionDraft::Field field : ReceiptRecognitionDraft::allFields())
        EXPECT_EQ(card->chip(field), nullptr);
    EXPECT_EQ(card->applyButton(), nullptr) << "nothing was read, so there is nothing to apply";
    picture(screen, QStringLiteral("expense-editor-recognition-nothing-read-minimum.png"), { 760, 600 });
    picture(screen, QStringLiteral("expense-editor-recognition-nothing-read.png"), { 1100, 780 });
    picture(screen, QStringLiteral("expense-editor-recognition-nothing-read-tall.png"), { 1100, 1300 });
}

TEST_F(ExpenseEditorOriginalTest, TheIntakesReadingComesWithTheReviewAndIsNotReadAgain)
{
    Expense* imported = Expense::create(QStringLiteral("image"), main, view());
    // These bytes are only the beginning of a PNG file and hold no picture. The seller and amount
    // on the card can therefore come from nowhere but the reading passed in with the inputs.
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*imported, QByteArray("\x89PNG"), QStringLiteral("Bon.png"),
        QStringLiteral("public.png")).ok());
    ASSERT_SAVED(view());
    ReceiptRecognitionDraft read;
    read.sellerName = QStringLiteral("Bäckerei Korn");
    read.gross = Murello::Decimal::parse(QStringLiteral("4.80"));
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = imported;
    // Handing the reading over is what keeps recognitions empty; without it the stored original of
    // an expense under review is queued for recognition as soon as the editor opens.
    inputs.recognition = read;
    ExpenseEditorView* screen = editor(std::move(inputs));
    EXPECT_TRUE(background.recognitions.isEmpty()) << "the file is not recognised a second time";
    auto* card = screen->findChild<ReceiptRecognitionCard*>(QStringLiteral("recognitionCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->chip(ReceiptRecognitionDraft::Field::seller), nullptr);
    EXPECT_NE(card->chip(ReceiptRecognitionDraft::Field::amounts), nullptr);
}

// A till receipt scanned on a flatbed with its lid open, the paper lying in a corner of the dark bed, dropped
// on a new expense: the loader the drop takes reads it once, and the form holds what the paper says, its
// 7 % line included, where a form left to its default would book 19 %.
TEST_F(ExpenseEditorOriginalTest, AReceiptScannedOnTheScannersBedFillsTheForm)
{
    QTemporaryDir dir;
    const QString scan = QStringLiteral(MURELLO_FIXTURES_DIR "/receipts/thalia_06052020_01_04990.jpg");
    // The copy gets a name without meaning, because the fixture's own name contains the seller and
    // the date. What the form shows must have been read from the picture.
    const QString dropped = dir.filePath(QStringLiteral("Scan_0042.jpg"));
    ASSERT_TRUE(QFile::copy(scan, dropped)) << qPrintable(scan);
    ExpenseEditorView* screen = editor({});
    ASSERT_TRUE(dropOn(screen, { QUrl::fromLocalFile(dropped) }));
    ASSERT_EQ(background.loads.size(), 1);
    // The load includes the text recognition, since a drop is read by the real loader; this step
    // takes far longer than the others that finish a queued call.
    background.loads.takeFirst().finish();
    EXPECT_TRUE(background.recognitions.isEmpty()) << "the reading of the drop is taken, not done again";

    ASSERT_TRUE(screen->form().pendingOriginal().has_value());
    EXPECT_EQ(screen->form().sellerName(), QStringLiteral("Thalia"));
    EXPECT_EQ(screen->form().invoiceDate().localDay(), QDate(2020, 5, 6));
    ASSERT_EQ(screen->form().vatLines().size(), 1);
    const ExpenseVATLineInput& line = screen->form().vatLines().first();
    // The amounts fit together: 7 % of 46.64 is 3.2648, rounded to 3.26, and 46.64 + 3.26 gives
    // the 49.90 printed as the total.
    EXPECT_DOUBLE_EQ(line.rate, 0.07);
    EXPECT_DOUBLE_EQ(line.net, 46.64);
    EXPECT_DOUBLE_EQ(line.vat, 3.26);
    EXPECT_DOUBLE_EQ(screen->form().linesGrossTotal(), 49.90);
    auto* card = screen->findChild<ReceiptRecognitionCard*>(QStringLiteral("recognitionCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisibleTo(screen->window()));
    EXPECT_NE(card->chip(ReceiptRecognitionDraft::Field::amounts), nullptr);
    picture(screen, QStringLiteral("expense-editor-scanned-receipt-minimum.png"), LayoutCheck::minimumWindow);
    picture(screen, QStringLiteral("expense-editor-scanned-receipt.png"), LayoutCheck::standardWindow);
    picture(screen, QStringLiteral("expense-editor-scanned-receipt-tall.png"), LayoutCheck::tallWindow);
}

// A receipt whose card payment says another amount than its total: the card asks the user to look, and names the
// amount the paper prints, at each window size.
TEST_F(ExpenseEditorOriginalTest, TheCardSaysWhatToCheckOnTheReceipt)
{
    // Net, VAT and total agree, 100 + 19 = 119, so the card payment of 191 is the one amount that
    // does not fit. Two swapped digits are easy to overlook, which makes the hint worth checking.
    const QByteArray pdf = ReceiptPDF::lines({ QStringLiteral("Bürobedarf Sommer GmbH"),
        QStringLiteral("Hauptstraße 5, 10115 Berlin"), QStringLiteral("Rechnung"),
        QStringLiteral("Rechnungsdatum: 05.03.2026"), QStringLiteral("Netto 100,00 EUR"),
        QStringLiteral("MwSt. 19 % 19,00 EUR"), QStringLiteral("Gesamtbetrag 119,00 EUR"),
        QStringLiteral("Kartenzahlung 191,00 EUR") });
    Expense* imported = Expense::create(QStringLiteral("pdf"), main, view());
    imported->setInvoiceDate(Date::now());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*imported, pdf, QStringLiteral("Sommer.pdf"), QStringLiteral("com.adobe.pdf")).ok());
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = imported;
    ExpenseEditorView* screen = editor(std::move(inputs));
    ASSERT_EQ(background.recognitions.size(), 1);
    const Background::Recognition& run = background.recognitions.first();
    const std::optional<ReceiptRecognitionDraft> draft = ReceiptRecognition::recognize(*run.bytes(), run.identity);
    ASSERT_TRUE(draft.has_value());
    EXPECT_FALSE(draft->amountsAreConsistent);
    run.done(draft);

    auto* card = screen->findChild<ReceiptRecognitionCard*>(QStringLiteral("recognitionCard"));
    // The amount is formatted by the application's own formatter, so the spacing and currency sign
    // match; the text names the 191 and not the 119.
    ASSERT_NE(card, nullptr);
    const QString reason = QStringLiteral("Bitte prüfen: Die Summe auf dem Beleg lautet ")
        + ExpenseAmountFormatter::format(QStringLiteral("EUR"), 191) + QStringLiteral(".");
    EXPECT_TRUE(visibleTexts(card).join(QLatin1Char('\n')).contains(reason)) << qPrintable(visibleTexts(card).join(u'|'));
    picture(screen, QStringLiteral("expense-editor-receipt-to-check-minimum.png"), LayoutCheck::minimumWindow);
    picture(screen, QStringLiteral("expense-editor-receipt-to-check.png"), LayoutCheck::standardWindow);
    picture(screen, QStringLiteral("expense-editor-receipt-to-check-tall.png"), LayoutCheck::tallWindow);
}

// A receipt whose total was read without any rate: the form books no rate, neither the usual 19 % nor 0 %, but asks
// for the one on the paper, beside the line, with the reason the card gives; saving names the rate until one is chosen.
TEST_F(ExpenseEditorOriginalTest, AReceiptWithoutARateReadAsksForItInTheForm)
{
    QTemporaryDir dir;
    const QString dropped = dir.filePath(QStringLiteral("Kiosk.pdf"));
    QFile file(dropped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The receipt has one price and a total of 4.80 but no word on VAT, so the loader finds a
    // gross amount and no rate to split it with.
    file.write(ReceiptPDF::lines({ QStringLiteral("Kiosk am Markt"), QStringLiteral("Hauptstraße 5, 10115 Berlin"),
        QStringLiteral("Datum: 05.03.2026"), QStringLiteral("Zeitschrift 4,80"), QStringLiteral("Summe 4,80 EUR") }));
    file.close();
    ExpenseEditorView* screen = editor({});
    ASSERT_TRUE(dropOn(screen, { QUrl::fromLocalFile(dropped) }));
    ASSERT_EQ(background.loads.size(), 1);
    background.loads.takeFirst().finish();
    ASSERT_EQ(screen->form().vatLines().size(), 1);
    ASSERT_TRUE(screen->form().asksForRate());
    EXPECT_DOUBLE_EQ(screen->form().linesGrossTotal(), 4.80);
    // Without a rate no input tax may be claimed, although the gross of 4.80 is already in the
    // line.
    EXPECT_DOUBLE_EQ(screen->form().linesInputTax(), 0);

    auto* chip = screen->findChild<QToolButton*>(QStringLiteral("rateChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->text().startsWith(tr("expense.vatLine.chooseRate"))) << qPrintable(chip->text());
    auto* question = screen->findChild<QWidget*>(QStringLiteral("rateQuestion"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisibleTo(screen->window()));
    EXPECT_TRUE(visibleTexts(question).join(u' ').startsWith(tr("expense.recognition.doubt.noRate")))
        << qPrintable(visibleTexts(question).join(u'|'));
    // The hint is present in the form but hidden: it belongs to a net and VAT worked out from the
    // gross, which needs a rate.
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("derivedFromGross"))->isVisibleTo(screen->window()))
        << "nothing was computed at a rate";
    auto* card = screen->findChild<ReceiptRecognitionCard*>(QStringLiteral("recognitionCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(visibleTexts(card).join(u' ').contains(tr("expense.recognition.doubt.noRate")))
        << "the card and the form ask alike: " << qPrintable(visibleTexts(card).join(u'|'));

    // At the largest text size the picture is only looked at: the editor built at the standard size keeps some
    // least sizes of its own.
    AppFontScale::shared().setFactor(AppTextSize(AppTextSize::Large).scale());
    screen->window()->resize(LayoutCheck::tallWindow);
    LayoutCheck::settle(screen->window());
    EXPECT_TRUE(screen->window()->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-rate-question-largest-text.png")));
    // The factor is shared by the whole application, so it is set back before the checked pictures
    // and before any other test.
    AppFontScale::shared().setFactor(1.0);
    picture(screen, QStringLiteral("expense-editor-rate-question-minimum.png"), LayoutCheck::minimumWindow);
    picture(screen, QStringLiteral("expense-editor-rate-question.png"), LayoutCheck::standardWindow);
    picture(screen, QStringLiteral("expense-editor-rate-question-tall.png"), LayoutCheck::tallWindow);

    auto* banner = screen->findChild<MissingFieldsBanner*>(QStringLiteral("missingFields"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisibleTo(screen->window()));
    EXPECT_EQ(banner->missingFields(), QStringList { QStringLiteral("Steuersatz") });
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The refused save may have put up a message box; it is removed, or nothing is deleted if
    // there is none. The window is then made active again, so the next click on the button is not
    // held up by a dialog.
    delete screen->window()->findChild<QMessageBox*>();
    QApplication::setActiveWindow(screen->window());
    EXPECT_EQ(expenseCount(), 0) << "a save without a rate is refused";

    // The rate the user reads on the paper answers the question, and the expense saves.
    screen->form().setRate(0.07, screen->form().vatLines().first().id);
    // The question and the chip are the widgets found before the rate was set. The form has to
    // update them in place, as the pointers would otherwise be dangling here.
    EXPECT_FALSE(question->isVisibleTo(screen->window()));
    EXPECT_EQ(chip->text(), VATRate::screenLabel(0.07, CompanyCountry::germany) + QStringLiteral("  ▾"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The same button that refused before now saves, so the rate was the only thing missing; the
    // two earlier attempts left no expense behind.
    ASSERT_EQ(expenseCount(), 1);
}

// ---- Nothing moves -----------------------------------------------------------------------------------

// A dropped receipt or e-invoice is read a moment after the drop, and a receipt under review is
// recognised after the editor opened: what the file told comes up with the original, and no field of
// the form moves while the user may be aiming at one, at each window size. The values of an e-invoice
// reveal rows of their own (a service period, a foreign currency, more VAT lines), which move what
// follows them: of its steps the fields above those rows are compared.
TEST_F(ExpenseEditorOriginalTest, NoFieldMovesWhenWhatAFileToldComesOrGoes)
{
    QTemporaryDir dir;
    // Returns the URL of a new file in the temporary folder. The file closes when the function
    // returns, so its content is complete before a drop has it loaded.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QByteArray pdf = ReceiptPDF::lines({ QStringLiteral("Bürobedarf Sommer GmbH"),
        QStringLiteral("Hauptstraße 5, 10115 Berlin"), QStringLiteral("Rechnungsnummer: RE-2026-0315"),
        QStringLiteral("Rechnungsdatum: 05.03.2026"), QStringLiteral("Netto 100,00 EUR"),
        QStringLiteral("MwSt. 19 % 19,00 EUR"), QStringLiteral("Gesamtbetrag 119,00 EUR") });
    const QUrl receiptFile = write(QStringLiteral("Sommer.pdf"), pdf);
    const QUrl eInvoiceFile
        = write(QStringLiteral("TOSL110.xml"), exampleInvoice(QStringLiteral("cii/CII_example5.xml")));
    // A part that does not exist and one that is hidden both count as not shown, so the steps do
    // not depend on whether a card is removed or just hidden.
    const auto shown = [](ExpenseEditorView* screen, const char* name) {
        QWidget* part = screen->findChild<QWidget*>(QString::fromLatin1(name));
        return part && part->isVisible();
    };
    // Takes the finished load out of the list, so the check for exactly one load holds again at
    // the next drop of the same editor.
    const auto drop = [this](ExpenseEditorView* screen, const QUrl& url) {
        dropOn(screen, { url });
        ASSERT_EQ(background.loads.size(), 1);
        background.loads.takeFirst().finish();
    };
    // Gathers the places inside the three upper blocks of the form, leaving out a block the editor
    // does not have. The rows that an e-invoice reveals lie further down and so do not enter the
    // comparison.
    const auto headOfForm = [](ExpenseEditorView* screen) {
        LayoutCheck::Places head;
        for (const LayoutCheck::Place& place : LayoutCheck::places(screen->window())) {
            for (const char* block : { "kindBlock", "numberBlock", "datesBlock" }) {
                if (QWidget* host = screen->part(QString::fromLatin1(block)); host && host->isAncestorOf(place.widget))
                    head.append(place);
            }
        }
        return head;
    };

    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        // Empties the queues for the new editor. The functions from make() refer to this object
        // itself, which stays where it is, so they go on working after the assignment.
        background = {};
        ExpenseEditorView* screen = editor({}, nullptr, size);
        QWidget* window = screen->window();
        LayoutCheck::settle(window);
        // Each step has a name, an action and the condition that ends it. The second step brings
        // the editor back to the empty card, so a move can show on the way in and on the way out,
        // and the e-invoice steps start from the same state.
        const QList<LayoutCheck::Step> receiptSteps {
            { QStringLiteral("a receipt dropped and read"), [&] { drop(screen, receiptFile); },
                [&] { return shown(screen, "recognitionCard"); } },
            { QStringLiteral("the receipt removed"), [&] { screen->removeOriginal(); },
                [&] { return !shown(screen, "recognitionCard") && shown(screen, "originalEmpty"); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(window, receiptSteps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("expense-editor-receipt-read-%1").arg(size.height())),
            testing::IsEmpty());

        const QList<LayoutCheck::Step> eInvoiceSteps {
            { QStringLiteral("an e-invoice dropped and read"), [&] { drop(screen, eInvoiceFile); },
                [&] { return shown(screen, "eInvoiceCard"); } },
            { QStringLiteral("the e-invoice checked in the background"),
                [&] {
                    // One reading is queued, that of the e-invoice: the receipt steps on the same
                    // editor have left none behind.
                    ASSERT_EQ(background.reads.size(), 1);
                    background.reads.takeFirst().finish();
                },
                [&] { return screen->eInvoice().has_value(); } },
            { QStringLiteral("the e-invoice removed"), [&] { screen->removeOriginal(); },
                [&] { return !shown(screen, "eInvoiceCard") && shown(screen, "originalEmpty"); } },
        };
        QStringList moved;
        // The steps are run here instead of by movedThrough(), because only the head of the form
        // is to be compared and not the whole window.
        for (qsizetype i = 0; i < eInvoiceSteps.size(); ++i) {
            const LayoutCheck::Step& step = eInvoiceSteps.at(i);
            // Taken anew before each step, so a move is reported under the step that caused it and
            // not again under the following ones.
            const LayoutCheck::Places before = headOfForm(screen);
            ASSERT_FALSE(before.isEmpty());
            step.apply();
            ASSERT_TRUE(TestSupport::waitUntil(step.done)) << qPrintable(step.name);
            for (const QString& move : LayoutCheck::moved(before, window))
                moved << step.name + QStringLiteral(": ") + move;
            // Height and step number make up the name: the first step has i = 0 and is saved as
            // number 1, so the pictures of the three sizes do not overwrite each other.
            EXPECT_TRUE(window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-einvoice-read-%1-%2.png")
                                                .arg(size.height())
                                                .arg(i + 1)));
        }
        EXPECT_THAT(moved, testing::IsEmpty());
        // Closes this size's editor before its queues are emptied for the next one.
        windows.clear();
    }

    // A receipt under review: its recognition comes once the editor shows the original.
    Expense* imported = Expense::create(QStringLiteral("pdf"), main, view());
    imported->setInvoiceDate(Date::now());
    ASSERT_TRUE(
        ExpenseDocument::storeOriginal(*imported, pdf, QStringLiteral("Sommer.pdf"), QStringLiteral("com.adobe.pdf"))
            .ok());
    ASSERT_SAVED(view());
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        background = {};
        ExpenseEditorView::Inputs inputs;
        inputs.existingExpense = imported;
        ExpenseEditorView* screen = editor(std::move(inputs), nullptr, size);
        auto* preview = screen->findChild<ExpenseOriginalPreview*>(QStringLiteral("originalPreview"));
        ASSERT_NE(preview, nullptr);
        // The pages must be there before the comparison starts; their arrival changes the preview
        // and could otherwise be taken for an effect of the recognition.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return preview->pages() != nullptr; }, 10000));
        ASSERT_EQ(background.recognitions.size(), 1);
        // A copy, so the run stays usable in the step's function whatever happens to the list
        // meanwhile.
        const Background::Recognition run = background.recognitions.first();
        // The recognition runs inside the step, after the places were noted, so the card appears
        // in an editor the user could already be working in.
        const QList<LayoutCheck::Step> steps { { QStringLiteral("the receipt recognised"),
            [&] { run.done(ReceiptRecognition::recognize(*run.bytes(), run.identity)); },
            [&] { return shown(screen, "recognitionCard"); } } };
        EXPECT_THAT(LayoutCheck::movedThrough(screen->window(), steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("expense-editor-recognised-late-%1").arg(size.height())),
            testing::IsEmpty());
        EXPECT_THAT(LayoutCheck::problems(screen->window()), testing::IsEmpty());
        windows.clear();
    }
}

} // namespace editor_original_test
