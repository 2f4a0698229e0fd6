// Every window class the application builds closes alike: the classes are read from the sources (a
// class deriving from a dialog or window type, a bare dialog made in place), each is opened as the
// application opens it, and Escape and Strg+W each close it; a class the sources hold that the walk
// cannot open fails the walk. What each window draws as its default is what Return presses.
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/views/FeedbackDetailView.h"
#include "app/AppLockPasswordDialog.h"
#include "app/OnboardingSheet.h"
#include "backup/views/BackupRestoreSheet.h"
#include "catalog/CustomUnitList.h"
#include "catalog/views/CatalogItemPickerView.h"
#include "catalog/views/CustomUnitEditorSheet.h"
#include "expenses/ExpenseOriginalSource.h"
#include "expenses/views/ExpenseEInvoiceSupport.h"
#include "expenses/views/ExpenseOriginalViewer.h"
#include "invoices/views/AttachmentPreviewSheet.h"
#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "invoices/views/ReminderSheet.h"
#include "model/InvoiceAttachment.h"
#include "payments/views/PaymentEntrySheet.h"
#include "quotes/DeliveryNoteService.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/OrderConfirmationSheet.h"
#include "quotes/views/QuotePartialInvoiceSheet.h"
#include "receipts/PendingOriginal.h"
#include "settings/views/PDFPreviewSheet.h"
#include "ui/views/ButtonKeys.h"
#include "ui/views/ButtonMnemonics.h"
#include "ui/views/HouseAlert.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace {

// Built from a path fixed at compile time, so the source tree has to be present where the test
// runs.
const QString sourceRoot = QStringLiteral(TALLWICK_LINUX_RESOURCES "/../../src");

// The window classes the sources declare, by name: every class that derives from a dialog or
// window type, and the dialog types themselves where a screen makes a bare one in place.
QSet<QString> windowClassesInTheSources()
{
    // Group 1 is the class, group 2 its first public base, and both are collected: "class
    // AppWindow : public QMainWindow" gives AppWindow and QMainWindow. Only direct children of the
    // listed types match, so a new base class for windows has to be added to this list for its
    // children to be found.
    static const QRegularExpression derived(QStringLiteral(
        R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(QDialog|SheetDialog|EditorSheet|QMainWindow|QMessageBox|HouseAlert|QWizard|QFileDialog|QInputDialog)\b)"));
    // Finds dialogs made without a class of their own, as in "new QDialog(". They are entered
    // under the name of the Qt or house type.
    static const QRegularExpression inPlace(QStringLiteral(R"(new\s+(QDialog|SheetDialog|HouseAlert|QMessageBox)\s*\()"));
    QSet<QString> found;
    QDirIterator files(sourceRoot, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // An unreadable file is passed over without a word; the walk checks the number of classes
        // found, so that a wrong path does not pass as success.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : derived.globalMatch(text)) {
            found.insert(match.captured(1));
            found.insert(match.captured(2));
        }
        for (const QRegularExpressionMatch& match : inPlace.globalMatch(text))
            found.insert(match.captured(1));
    }
    return found;
}

// A small valid picture made in memory, so the preview windows need no file.
QByteArray pngBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPoint(200, 200), QStringLiteral("Rechnung"));
    // The end of the PDF is written when painting ends, so this has to happen before the bytes are
    // returned.
    painter.end();
    return bytes;
}

class WindowKeysWalk : public TextSizeTest
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    void TearDown() override
    {
        // A walk that stops at a failed ASSERT can leave a modal dialog open, so it is rejected
        // before the base fixture takes the window down.
        rejectOpenDialogs();
        TextSizeTest::TearDown();
    }

    // How each window class is opened over the window; none where the class is no window of its own.
    using Opener = std::function<QWidget*(QWidget* window)>;
    // An entry has either an opener or a reason. The tests look at the reason first, because
    // calling an empty std::function throws.
    struct Entry
    {
        Opener open;
        // Where the class is no window of its own, or is walked elsewhere, why.
        const char* passedOver = nullptr;
    };

    // The keys are the class names exactly as the sources spell them, since the first test looks
    // them up by the names it read there. The invoice and the quote are made once per call; the
    // openers run later and keep only the pointers, so the records have to live as long as the
    // table is used. A new window class needs an entry here.
    std::map<QString, Entry> openers()
    {
        Invoice* invoice = addOverdueInvoice();
        Quote* quote = addQuote();
        // For dialogs that do not open themselves. open() returns at once, where exec() would
        // block the test before it could send a key. WA_DeleteOnClose frees the dialog on closing,
        // which the tests see as a QPointer turned null.
        const auto sheet = [](QDialog* dialog) {
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->open();
            return dialog;
        };
        std::map<QString, Entry> table;
        table[QStringLiteral("ReminderSheet")] = { [=, this](QWidget* w) {
            return sheet(new ReminderSheet(*invoice, view(), m_profile, Date::now(), w)); } };
        // The static present functions show the window themselves, so they are not passed through
        // the helper above.
        table[QStringLiteral("PaymentEntrySheet")]
            = { [=](QWidget* w) { return PaymentEntrySheet::presentForRecording(*invoice, w); } };
        table[QStringLiteral("CustomUnitEditorSheet")] = { [=](QWidget* w) {
            return sheet(new CustomUnitEditorSheet(std::nullopt, CustomUnitList {}, {}, w)); } };
        table[QStringLiteral("AttachmentPreviewSheet")] = { [](QWidget* w) {
            // If the picture could not be loaded, an empty attachment takes its place, so value()
            // is not called on a failed result.
            InvoiceAttachmentLoader::Loaded photo
                = InvoiceAttachmentLoader::make(pngBytes(), QStringLiteral("Foto.png"), std::nullopt, Date::now());
            return AttachmentPreviewSheet::present(photo.ok() ? photo.value() : InvoiceAttachment {}, {}, {}, w); } };
        table[QStringLiteral("DeliveryNoteSheet")] = { [=, this](QWidget* w) {
            return DeliveryNoteSheet::present(w, view(), DeliveryNoteService::Source(*quote), *m_profile, {}); } };
        table[QStringLiteral("OrderConfirmationSheet")] = { [=, this](QWidget* w) {
            return OrderConfirmationSheet::present(w, view(), *quote, *m_profile, {}); } };
        table[QStringLiteral("QuotePartialInvoiceSheet")]
            = { [=](QWidget* w) { return sheet(new QuotePartialInvoiceSheet(*quote, {}, w)); } };
        table[QStringLiteral("DepositInvoiceSheet")]
            = { [=, this](QWidget* w) { return sheet(new DepositInvoiceSheet(view(), *quote, {}, w)); } };
        table[QStringLiteral("AppLockPasswordDialog")] = { [=](QWidget* w) { return sheet(new AppLockPasswordDialog(w)); } };
        table[QStringLiteral("ExpenseOriginalViewer")] = { [](QWidget* w) {
            // The original is held in memory and belongs to no stored expense yet.
            const ExpenseOriginalSource source = ExpenseOriginalSource::pending(PendingOriginal::inMemory(
                pngBytes(), QStringLiteral("Beleg.png"), QStringLiteral("public.png"), ExpenseSourceKind::manual));
            return ExpenseOriginalViewer::present(source, QStringLiteral("Beleg"), std::nullopt,
                ExpenseEInvoiceSupport::standard(), w); } };
        table[QStringLiteral("PDFPreviewSheet")] = { [](QWidget* w) {
            return PDFPreviewSheet::presentDocument(pdfBytes(), QStringLiteral("PDF-Vorschau"), QStringLiteral("Rechnung.pdf"), w); } };
        table[QStringLiteral("FeedbackDetailView")] = { [=](QWidget* w) {
            FeedbackItem item;
            item.id = QStringLiteral("w1");
            item.title = QStringLiteral("Dunkler Modus");
            item.description = QStringLiteral("Bitte einen dunklen Modus.");
            return sheet(new FeedbackDetailView(item, std::nullopt, w)); } };
        table[QStringLiteral("BackupRestoreSheet")] = { [this](QWidget* w) {
            BackupRestoreSheet::Services services;
            services.store = view().store();
            services.temporaryFolder = m_dir.filePath(QStringLiteral("restore"));
            // No backup lies under this name. The walk needs the sheet only to open and close, not
            // to restore anything.
            return BackupRestoreSheet::present(m_dir.filePath(QStringLiteral("fehlt.twbackup")), services, {}, w); } };
        // Stands for the bare dialogs made in place; the catalog picker is the one opened for
        // them.
        table[QStringLiteral("QDialog")] = { [this](QWidget* w) {
            return CatalogItemPickerView::present(w, view(), CompanyScope::main(), {}); } };
        table[QStringLiteral("SheetDialog")] = { [](QWidget* w) {
            auto* plain = new SheetDialog(w);
            plain->setAttribute(Qt::WA_DeleteOnClose);
            plain->resize(400, 300);
            plain->present();
            return static_cast<QWidget*>(plain); } };
        const auto alert = [](QWidget* w) {
            // The Cancel button matters: a message box answers Escape by pressing its escape
            // button, and Cancel is that button here.
            auto* box = new HouseAlert(QMessageBox::Question, QStringLiteral("Schlussrechnung erstellen?"),
                QStringLiteral("Schlussrechnung erstellen?"), QMessageBox::Cancel, w);
            box->addButton(QStringLiteral("Schlussrechnung erstellen"), QMessageBox::AcceptRole);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return static_cast<QWidget*>(box);
        };
        table[QStringLiteral("HouseAlert")] = { alert };
        // Shares the opener with HouseAlert, so a single alert covers both names.
        table[QStringLiteral("QMessageBox")] = { alert };
        // Ignores the window handed in, because the settings window is a main window of the
        // application and not a sheet over another.
        table[QStringLiteral("AppWindow")] = { [this](QWidget*) {
            return static_cast<QWidget*>(m_app->windows().showSettingsWindow()); } };
        // Classes passed over still need an entry, since the walk fails on any name it does not
        // find.
        table[QStringLiteral("QMainWindow")] = { {}, "the base of AppWindow, walked as the settings window" };
        table[QStringLiteral("EditorSheet")] = { {}, "the base of the editor sheets, each walked on its own" };
        table[QStringLiteral("ComposeSheet")] = { {}, "the feedback package's own sheet, walked in its own tests" };
        // Opens as a page inside the window, so the tests take their branch for widgets that are
        // no window.
        table[QStringLiteral("OnboardingSheet")] = { [this](QWidget* w) {
            return static_cast<QWidget*>(new OnboardingSheet(w, services(), {})); } };
        return table;
    }
};

TEST_F(WindowKeysWalk, EveryWindowClassClosesWithEscapeAndStrgW)
{
    AppWindow* window = standardWindow();
    ASSERT_TRUE(activate(window));
    std::map<QString, Entry> table = openers();
    const QSet<QString> classes = windowClassesInTheSources();
    // Without this an empty set would skip the loop and say nothing about the classes.
    ASSERT_GT(classes.size(), 15) << "the sources were not read from " << sourceRoot.toStdString();
    int walked = 0;
    for (const QString& name : classes) {
        SCOPED_TRACE(name.toStdString());
        const auto entry = table.find(name);
        // Looked up with find(), because operator[] would insert an empty entry and hide the
        // missing class.
        ASSERT_NE(entry, table.end()) << name.toStdString() << " is built by the application but not walked";
        if (entry->second.passedOver)
            continue;
        // The window is opened anew for each key, as the first key already closes it.
        for (const auto& [key, modifiers] : { std::pair { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_W, Qt::ControlModifier } }) {
            SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Strg+W");
            ASSERT_TRUE(activate(window));
            // A QPointer, because most of these windows delete themselves on closing; a plain
            // pointer would dangle in the checks below.
            QPointer<QWidget> opened = entry->second.open(window);
            ASSERT_NE(opened, nullptr);
            TestSupport::deliverQueued();
            if (!opened->isWindow()) {
                // A page of the window (the onboarding fills it): nothing of its own to close.
                EXPECT_EQ(opened->window(), window);
                delete opened.data();
                // Leaves the loop over the keys, not the loop over the classes, so the page still
                // counts as walked.
                break;
            }
            ASSERT_TRUE(TestSupport::waitUntil([&] { return opened && opened->isVisible(); }));
            opened->activateWindow();
            // The result is not checked: the key is sent straight to a widget and does not depend
            // on the window becoming active.
            TestSupport::waitUntil([&] { return opened && opened->isActiveWindow(); });
            // The key goes where the user's typing would go. A field that swallows Escape or
            // Strg+W is noticed this way, which sending the key to the window itself would miss.
            // Without focus inside the window, the window gets it.
            QWidget* focus = QApplication::focusWidget() && QApplication::focusWidget()->window() == opened
                ? QApplication::focusWidget()
                : opened.data();
            QTest::keyClick(focus, key, modifiers);
            // Closed means either deleted or merely hidden, as not each window frees itself.
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !opened || !opened->isVisible(); }))
                << name.toStdString() << " stays open";
            // After a failure the window is closed by hand, so that it does not block the next
            // class.
            if (opened && opened->isVisible())
                opened->close();
        }
        ++walked;
    }
    // A lower bound beside the number of classes found: it fails if too many entries are passed
    // over.
    EXPECT_GE(walked, 18);
}

// What every window draws: each painted button's title as written (an "&" of its own included), and
// Return in its first field presses the button it draws as its default, nothing when that is dimmed.
TEST_F(WindowKeysWalk, EveryWindowDrawsItsButtonTitlesAsWrittenAndReturnPressesItsDrawnDefault)
{
    AppWindow* window = standardWindow();
    ASSERT_TRUE(activate(window));
    std::map<QString, Entry> table = openers();
    int titlesRead = 0;
    int defaultsPressed = 0;
    // Goes through the table instead of the sources; the first test already makes sure that the
    // table is complete.
    for (auto& [name, entry] : table) {
        if (entry.passedOver || name == QStringLiteral("AppWindow"))
            continue;
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(activate(window));
        QPointer<QWidget> opened = entry.open(window);
        ASSERT_NE(opened, nullptr);
        TestSupport::deliverQueued();
        if (!opened->isWindow()) {
            delete opened.data();
            continue;
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return opened && opened->isVisible(); }));
        LayoutCheck::settle(opened);
        for (QAbstractButton* button : opened->findChildren<QAbstractButton*>()) {
            // Left out are buttons that do not paint their title, those hidden inside the window
            // and those without text. isVisibleTo() asks about the button within its window and
            // not about the screen.
            if (!ButtonMnemonics::paintsTitle(*button) || !button->isVisibleTo(opened) || button->text().isEmpty())
                continue;
            // A title may be painted in several pieces, so these are joined before comparing. An
            // "&" lost or doubled on the way to the screen shows up as a difference.
            EXPECT_EQ(LayoutCheck::drawnTexts(button).join(QString()), button->text())
                << button->metaObject()->className() << " \"" << button->text().toStdString() << "\"";
            ++titlesRead;
        }
        opened->activateWindow();
        TestSupport::waitUntil([&] { return opened && opened->isActiveWindow(); });
        QAbstractButton* drawn = ButtonKeys::drawnDefault(*opened);
        QWidget* field = nullptr;
        // Takes the first field that can be typed into; a hidden, dimmed or read-only one would
        // not stand for a user pressing Return there.
        for (QLineEdit* edit : opened->findChildren<QLineEdit*>()) {
            if (edit->isVisibleTo(opened) && edit->isEnabled() && !edit->isReadOnly()) {
                field = edit;
                break;
            }
        }
        // Windows without a drawn default or without such a field are left out here; the count at
        // the end makes sure enough remain.
        if (drawn && field) {
            field->setFocus(Qt::TabFocusReason);
            int pressed = 0;
            QObject::connect(drawn, &QAbstractButton::clicked, [&pressed] { ++pressed; });
            // Read before the key is sent, since the press may change the button's state.
            const bool enabled = drawn->isEnabled();
            QTest::keyClick(field, Qt::Key_Return);
            TestSupport::deliverQueued();
            // Exactly one press is expected, so a Return handled by both the field and the dialog
            // would fail with 2. A dimmed default must give 0, and no other button is watched.
            EXPECT_EQ(pressed, enabled ? 1 : 0) << "Return in a field of " << name.toStdString() << " and \""
                                                << drawn->text().toStdString() << "\"";
            ++defaultsPressed;
        }
        // Return may have closed the window, left it open or opened another dialog over it;
        // rejecting what is open covers these cases before the next entry.
        rejectOpenDialogs();
        if (opened && opened->isVisible())
            opened->close();
    }
    // Both lower bounds guard against filters that let nothing through, which would leave the loop
    // without a single check.
    EXPECT_GT(titlesRead, 20);
    EXPECT_GT(defaultsPressed, 5);
}

} // namespace
