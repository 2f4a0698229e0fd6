// Two errands walked through the running application as a keyboard user does them, at the standard
// and at the largest text size: a new expense whose receipt is dropped onto its editor, and the
// correction of a sent invoice. Each screen is taken at the smallest, the standard and a tall size
// (pictures in the build folder), shows nothing cut, squashed or overlapping there, and Tab walks its
// controls in reading order.
#include "LayoutCheck.h"
#include "ReceiptPDF.h"
#include "ShellFixture.h"
#include "TabWalk.h"
#include "TextSizeFixture.h"

#include "app/AppState.h"
#include "company/CompanyDirectory.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseListView.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "lists/views/InvoiceListView.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

// Each test runs once per parameter. The parameter reaches TextSizeTest through textSize(), so the
// tests themselves never set a size. Both bring a SheetDialog onto the screen and hand it, with
// the editor inside it, to expectWalkable.
class KeyboardWalk : public TextSizeTest, public ::testing::WithParamInterface<AppTextSize::Case>
{
protected:
    AppTextSize::Case textSize() const override { return GetParam(); }
    void TearDown() override
    {
        // Neither test closes its sheet, and a failed ASSERT leaves a test early, so open sheets
        // are rejected here. The queued events are then delivered while the application still
        // stands, before the base class takes its turn.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible())
                sheet->done(QDialog::Rejected);
        }
        TestSupport::deliverQueued();
        TextSizeTest::TearDown();
    }

    // The sheet at its sizes with its pictures, and Tab through the screen in it.
    void expectWalkable(SheetDialog* sheet, QWidget* screen, const QString& name)
    {
        const QString size = GetParam() == AppTextSize::Large ? QStringLiteral("largest") : QStringLiteral("standard");
        // The picture name joins the screen and the text size: "expense-new" at the largest text
        // gives "walk-expense-new-text-largest", so the two runs do not overwrite each other's
        // pictures. Both checks are EXPECTs, so a layout finding does not keep the Tab order from
        // being checked too.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(
                        sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("walk-%1-text-%2").arg(name, size)),
            testing::IsEmpty());
        EXPECT_THAT(TabWalk::strays(screen), testing::IsEmpty()) << qPrintable(name);
    }
};

INSTANTIATE_TEST_SUITE_P(TextSizes, KeyboardWalk, ::testing::Values(AppTextSize::Standard, AppTextSize::Large),
    [](const ::testing::TestParamInfo<AppTextSize::Case>& info) {
        // GoogleTest puts this name at the end of the test's own, as in
        // "ANewExpenseWithADroppedReceipt/Largest", where it would otherwise put the parameter's
        // index. Names must be unique and made of letters, digits and underscores.
        return info.param == AppTextSize::Large ? std::string("Largest") : std::string("Standard");
    });

} // namespace

TEST_P(KeyboardWalk, ANewExpenseWithADroppedReceipt)
{
    // The directory deletes its contents when it goes out of scope. It therefore lives to the end
    // of the test, past the drop and the wait in which the editor loads the file.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Sommer.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ReceiptPDF::lines({ QStringLiteral("Bürobedarf Sommer GmbH"),
        QStringLiteral("Hauptstraße 5, 10115 Berlin"), QStringLiteral("Rechnungsnummer: RE-2026-0315"),
        QStringLiteral("Rechnungsdatum: 05.03.2026"), QStringLiteral("Netto 100,00 EUR"),
        QStringLiteral("MwSt. 19 % 19,00 EUR"), QStringLiteral("Gesamtbetrag 119,00 EUR") }));
    // Closing writes out what QFile still buffers; without it the editor could read an incomplete
    // receipt.
    file.close();

    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = shownWidget<ExpenseListView>()) != nullptr; }));
    // The empty page's "Ohne Datei erfassen", as Return on it gives it.
    QAction* manual = list->captureButton()->menu()->findChild<QAction*>(QStringLiteral("manual"));
    ASSERT_NE(manual, nullptr);
    manual->trigger();
    SheetDialog* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = sheetWith<ExpenseCaptureFlow>().first) != nullptr; }));
    ExpenseEditorView* editor = sheet->findChild<ExpenseCaptureFlow*>()->editor();
    ASSERT_NE(editor, nullptr);
    expectWalkable(sheet, editor, QStringLiteral("expense-new"));

    // The drag events hold a pointer to this object and do not own it, so it must outlive both
    // sendEvent calls. The enter event goes first because a real drag announces itself to the
    // widget before anything is dropped.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(file.fileName()) });
    QDragEnterEvent enter(QPoint(80, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QDropEvent drop(QPointF(80, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // Acceptance was checked first, so a refused drop fails at once instead of using up this
    // longer limit. Both conditions are needed: before loading has begun isLoadingFile() may be
    // false as well, and the pending original shows that the file arrived.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !editor->isLoadingFile() && editor->form().pendingOriginal().has_value(); }, 20000));
    EXPECT_EQ(editor->form().supplierInvoiceNumber(), QStringLiteral("RE-2026-0315")) << "the receipt was read";
    expectWalkable(sheet, editor, QStringLiteral("expense-dropped-receipt"));
}

TEST_P(KeyboardWalk, TheCorrectionOfASentInvoice)
{
    Invoice* invoice = addOverdueInvoice();
    AppWindow* window = standardWindow();
    window->appState()->select(AppTab::invoices);
    InvoiceListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = shownWidget<InvoiceListView>()) != nullptr; }));
    list->openInvoice(invoice->id());
    InvoiceDetailView* detail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (detail = shownWidget<InvoiceDetailView>()) != nullptr; }));
    detail->openFollowUp(InvoiceDetailView::FollowUp::correction);
    SheetDialog* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = sheetWith<InvoiceEditorView>().first) != nullptr; }));
    auto* editor = sheet->findChild<InvoiceEditorView*>();
    // A different document type would make the layout check pass on the wrong screen, so the test
    // stops here.
    ASSERT_EQ(editor->model().documentType(), DocumentType::correction);
    // isVisibleTo(sheet) asks whether the notice would show with the sheet. The add bar must be
    // hidden in its own right, which isHidden() reports whatever state its parents are in.
    EXPECT_TRUE(editor->lineItems()->lockNotice()->isVisibleTo(sheet));
    EXPECT_TRUE(editor->lineItems()->addBar()->isHidden());
    expectWalkable(sheet, editor, QStringLiteral("invoice-correction"));
}
