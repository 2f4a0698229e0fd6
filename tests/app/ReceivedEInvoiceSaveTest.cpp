// A received e-invoice whose seller is no supplier yet, saved from the window's capture sheet with "Beim
// Speichern als Lieferant anlegen" on, through the question about its unusual VAT ID and the one about a file
// already stored, in every order of answers and cancels: the expense and its new supplier are stored once, the
// sheet goes on to the saved expense with its e-invoice shown, and "Fertig" closes it.
#include "ShellFixture.h"

#include "company/CompanyDirectory.h"
#include "einvoice_reading/views/EInvoiceReadableView.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/ReceiptIntakeHost.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/SaveToolbarButton.h"

#include "StoreTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the user does in the capture sheet, one step at a time.
enum class Step {
    save,
    // The seller's name typed again into its field.
    retypeSeller,
    // In "Ungewöhnliche Angaben": Escape, its "Abbrechen", its "Trotzdem übernehmen".
    escapeQuestion,
    cancelQuestion,
    keepValues,
    // In "Beleg schon erfasst?": its "Abbrechen", its "Trotzdem speichern".
    cancelDuplicate,
    saveDuplicate,
};

struct Walk
{
    const char* name;
    // A file with the same bytes is stored already, so that saving asks "Beleg schon erfasst?" too.
    bool storedBefore;
    QList<Step> steps;
};

const QString sellerName = QStringLiteral("Nordlicht Handel GmbH");

// The XRechnung of the test suite whose seller states an Austrian VAT ID one digit too long, under a name and
// an account no supplier has.
QByteArray receivedInvoice()
{
    QFile file(QStringLiteral(EINVOICE_READING_FIXTURES "/xrechnung-testsuite/standard/01.14a-INVOICE_ubl.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray xml = file.readAll();
    xml.replace("[Seller name]", sellerName.toUtf8());
    return xml;
}

class ReceivedEInvoiceSave : public AppShellTest, public testing::WithParamInterface<Walk>
{
protected:
    QMessageBox* shownAlert(const QString& objectName)
    {
        QMessageBox* found = nullptr;
        TestSupport::waitUntil([&] {
            found = shownWidget<QMessageBox>();
            return found && found->objectName() == objectName;
        });
        return found && found->objectName() == objectName ? found : nullptr;
    }
    static QPushButton* button(QMessageBox* alert, const QString& text)
    {
        for (QAbstractButton* candidate : alert->buttons()) {
            if (candidate->text() == text)
                return qobject_cast<QPushButton*>(candidate);
        }
        return nullptr;
    }
    int storedExpenses() { return view().count(FetchRequest(Expense::entityDescription()).storeOnly()).valueOr(-1); }
    QList<Supplier*> suppliersNamed(const QString& name)
    {
        QList<Supplier*> named;
        for (Supplier* supplier : view().fetch<Supplier>(Supplier::fetchRequest()).valueOr({})) {
            if (supplier->name() == name)
                named.append(supplier);
        }
        return named;
    }
};

TEST_P(ReceivedEInvoiceSave, TheExpenseAndItsNewSupplierAreStoredOnceAndTheSheetShowsThem)
{
    const Walk& walk = GetParam();
    const QByteArray xml = receivedInvoice();
    ASSERT_FALSE(xml.isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Nordlicht-NL-2231.xml"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml);
    }
    if (walk.storedBefore) {
        Expense* earlier = Expense::create(
            QStringLiteral("eInvoiceXML"), CompanyDirectory::profile(CompanyScope::main(), view()), view());
        earlier->setSellerName(QStringLiteral("Posteingang"));
        earlier->setReviewedAt(Date::now());
        ASSERT_TRUE(
            ExpenseDocument::storeOriginal(*earlier, xml, QStringLiteral("alt.xml"), QStringLiteral("public.xml"))
                .ok());
        ASSERT_SAVED(view());
    }
    const int before = storedExpenses();

    AppWindow* window = openWindow();
    ReceiptIntakeHost& intake = contentOf(window)->receiptIntake();
    ReceiptInbox::shared().receivePaths({ path }, ReceiptOrigin::drop, intake.state().receiverID());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return intake.sheet() != nullptr; }, 20000));
    QPointer<SheetDialog> sheet = intake.sheet();
    auto* flow = sheet->findChild<ExpenseCaptureFlow*>();
    ASSERT_NE(flow, nullptr);
    ExpenseEditorView* editor = flow->editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->form().eInvoiceSeller().has_value(); }, 20000));
    ASSERT_TRUE(editor->form().createsSupplierOnSave()) << "the seller is offered as a new supplier";

    for (qsizetype at = 0; at < walk.steps.size(); ++at) {
        const Step step = walk.steps.at(at);
        SCOPED_TRACE(at);
        switch (step) {
        case Step::save:
            ASSERT_NE(flow->editor(), nullptr) << "saved before the walk was done";
            QTest::mouseClick(flow->editor()->saveButton(), Qt::LeftButton);
            break;
        case Step::retypeSeller: {
            auto* field = flow->editor()->findChild<ModernTextField*>(QStringLiteral("sellerName"));
            ASSERT_NE(field, nullptr);
            QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
            field->lineEdit()->selectAll();
            QTest::keyClicks(field->lineEdit(), sellerName);
            break;
        }
        case Step::escapeQuestion:
        case Step::cancelQuestion:
        case Step::keepValues: {
            QMessageBox* question = shownAlert(QStringLiteral("identifierConfirmation"));
            ASSERT_NE(question, nullptr) << "no question about the seller's VAT ID";
            if (step == Step::escapeQuestion)
                QTest::keyClick(question, Qt::Key_Escape);
            else
                QTest::mouseClick(
                    button(question,
                        step == Step::keepValues ? QStringLiteral("Trotzdem übernehmen") : QStringLiteral("Abbrechen")),
                    Qt::LeftButton);
            break;
        }
        case Step::cancelDuplicate:
        case Step::saveDuplicate: {
            QMessageBox* question = shownAlert(QStringLiteral("duplicateAlert"));
            ASSERT_NE(question, nullptr) << "no question about the file stored before";
            QTest::mouseClick(
                question->findChild<QPushButton*>(
                    step == Step::saveDuplicate ? QStringLiteral("saveAnyway") : QStringLiteral("keepEditing")),
                Qt::LeftButton);
            break;
        }
        }
        TestSupport::deliverQueued();
        ASSERT_FALSE(sheet.isNull()) << "the sheet went";
        if (at + 1 < walk.steps.size())
            EXPECT_EQ(storedExpenses(), before) << "stored before the last answer";
    }

    // The sheet goes on to the saved expense and shows its e-invoice there: the new view settles the focus
    // of the sheet, which still remembers what held it in the editor before the question came.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return flow->detail() && flow->detail()->findChild<EInvoiceReadableView*>(); }, 20000));
    ASSERT_FALSE(sheet.isNull());
    if (QWidget* remembered = sheet->focusWidget())
        EXPECT_TRUE(sheet->findChildren<QWidget*>().contains(remembered))
            << "the sheet's focus went to a widget that is gone";
    EXPECT_EQ(storedExpenses(), before + 1);
    const QList<Supplier*> created = suppliersNamed(sellerName);
    ASSERT_EQ(created.size(), 1) << "the new supplier is created once";
    const Result<QList<Expense*>> saved = view().fetch<Expense>(Expense::fetchRequest());
    ASSERT_TRUE(saved.ok());
    const auto expense = std::find_if(saved.value().cbegin(), saved.value().cend(),
        [](Expense* e) { return e->supplierInvoiceNumber() == QStringLiteral("1234567") && e->supplier(); });
    ASSERT_NE(expense, saved.value().cend());
    EXPECT_EQ((*expense)->supplier(), created.first());

    ASSERT_NE(flow->doneButton(), nullptr);
    QTest::mouseClick(flow->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sheet.isNull() || !sheet->isVisible(); }));
    window->close();
    TestSupport::deliverQueued();
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, ReceivedEInvoiceSave,
    testing::Values(Walk { "keptAtOnce", false, { Step::save, Step::keepValues } },
        Walk { "escapedThenSellerTypedAgain", false,
            { Step::save, Step::escapeQuestion, Step::retypeSeller, Step::save, Step::keepValues } },
        Walk { "cancelledThenKept", false, { Step::save, Step::cancelQuestion, Step::save, Step::keepValues } },
        Walk { "sellerTypedFirst", false, { Step::retypeSeller, Step::save, Step::keepValues } },
        Walk { "escapedTwice", false,
            { Step::save, Step::escapeQuestion, Step::save, Step::escapeQuestion, Step::retypeSeller, Step::save,
                Step::keepValues } },
        Walk { "keptThenStoredFileSavedAnyway", true, { Step::save, Step::keepValues, Step::saveDuplicate } },
        Walk { "keptThenStoredFileCancelled", true,
            { Step::save, Step::keepValues, Step::cancelDuplicate, Step::save, Step::saveDuplicate } },
        Walk { "escapedThenStoredFileSavedAnyway", true,
            { Step::save, Step::escapeQuestion, Step::retypeSeller, Step::save, Step::keepValues,
                Step::saveDuplicate } }),
    [](const testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

} // namespace
