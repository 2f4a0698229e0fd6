// Two errands walked through the running application as a keyboard user does them, at the standard
// and at the largest text size: a new expense whose receipt is dropped onto its editor, and the
// correction of a sent invoice. Each screen is taken at the smallest, the standard and a tall size
// (pictures in the build folder), shows nothing cut, squashed or overlapping there, and Tab walks its
// controls in reading order.
#include "LayoutCheck.h"
#include "ShellFixture.h"
#include "TabWalk.h"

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
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

template <typename T> T* shownUnder(QWidget* root)
{
    for (T* found : root->findChildren<T*>()) {
        if (found->isVisible())
            return found;
    }
    return nullptr;
}

// The shown sheet that holds a T.
template <typename T> SheetDialog* sheetHolding()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible() && sheet->findChild<T*>())
            return sheet;
    }
    return nullptr;
}

// A one-page receipt as a shop's till prints it to PDF.
QByteArray receipt()
{
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(12);
    painter.setFont(font);
    int y = 80;
    for (const char* line : { "Bürobedarf Sommer GmbH", "Hauptstraße 5, 10115 Berlin", "Rechnungsnummer: RE-2026-0315",
             "Rechnungsdatum: 05.03.2026", "Netto 100,00 EUR", "MwSt. 19 % 19,00 EUR", "Gesamtbetrag 119,00 EUR" }) {
        painter.drawText(QPointF(60, y), QString::fromUtf8(line));
        y += 24;
    }
    painter.end();
    return pdf;
}

class KeyboardWalk : public AppShellTest, public ::testing::WithParamInterface<AppTextSize::Case>
{
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        for (int step = 0; step < AppTextSize(GetParam()).rawValue(); ++step)
            AppTextSize::increase(*m_defaults);
        m_profile = CompanyDirectory::profile(CompanyScope::main(), view());
        ASSERT_NE(m_profile, nullptr);
    }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible())
                sheet->done(QDialog::Rejected);
        }
        TestSupport::deliverQueued();
        AppShellTest::TearDown();
        AppFontScale::shared().setFactor(1.0);
    }
    QString sizeName() const { return GetParam() == AppTextSize::Large ? QStringLiteral("largest") : QStringLiteral("standard"); }

    // The sheet at its sizes with its pictures, and Tab through the screen in it.
    void expectWalkable(SheetDialog* sheet, QWidget* screen, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(
                        sheet, QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("walk-%1-text-%2").arg(name, sizeName())),
            testing::IsEmpty());
        EXPECT_THAT(TabWalk::strays(screen), testing::IsEmpty()) << qPrintable(name);
    }

    CompanyProfile* m_profile = nullptr;
};

INSTANTIATE_TEST_SUITE_P(TextSizes, KeyboardWalk, ::testing::Values(AppTextSize::Standard, AppTextSize::Large),
    [](const ::testing::TestParamInfo<AppTextSize::Case>& info) {
        return info.param == AppTextSize::Large ? std::string("Largest") : std::string("Standard");
    });

} // namespace

TEST_P(KeyboardWalk, ANewExpenseWithADroppedReceipt)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Sommer.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(receipt());
    file.close();

    AppWindow* window = openWindow();
    window->resize(LayoutCheck::standardWindow);
    window->appState()->select(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = shownUnder<ExpenseListView>(window)) != nullptr; }));
    // The empty page's "Ohne Datei erfassen", as Return on it gives it.
    QAction* manual = list->captureButton()->menu()->findChild<QAction*>(QStringLiteral("manual"));
    ASSERT_NE(manual, nullptr);
    manual->trigger();
    SheetDialog* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = sheetHolding<ExpenseCaptureFlow>()) != nullptr; }));
    ExpenseEditorView* editor = sheet->findChild<ExpenseCaptureFlow*>()->editor();
    ASSERT_NE(editor, nullptr);
    expectWalkable(sheet, editor, QStringLiteral("expense-new"));

    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(file.fileName()) });
    QDragEnterEvent enter(QPoint(80, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QDropEvent drop(QPointF(80, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &drop);
    ASSERT_TRUE(drop.isAccepted());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !editor->isLoadingFile() && editor->form().pendingOriginal().has_value(); }, 20000));
    EXPECT_EQ(editor->form().supplierInvoiceNumber(), QStringLiteral("RE-2026-0315")) << "the receipt was read";
    expectWalkable(sheet, editor, QStringLiteral("expense-dropped-receipt"));
}

TEST_P(KeyboardWalk, TheCorrectionOfASentInvoice)
{
    auto* client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
    client->setStreet(QStringLiteral("Lindenstraße 12"));
    client->setPostalCode(QStringLiteral("80331"));
    client->setCity(QStringLiteral("München"));
    client->setCountry(QStringLiteral("DE"));
    auto* invoice = view().insert<Invoice>();
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setDocumentTypeRaw(QStringLiteral("standard"));
    invoice->setInvoiceNumber(QStringLiteral("RE-2026-0117"));
    invoice->setInvoiceDate(Date::now().addingDays(-21));
    invoice->setDueDate(Date::now().addingDays(-7));
    invoice->setClient(client);
    invoice->setClientNameSnapshot(client->companyName().value_or(QString()));
    int position = 1;
    for (const auto& [name, quantity, price] : { std::tuple { "Wartung Heizungsanlage", 1.0, 240.0 },
             std::tuple { "Anfahrt", 2.0, 35.0 } }) {
        auto* line = view().insert<InvoiceLineItem>();
        line->setItemType(QStringLiteral("standard"));
        line->setName(QString::fromUtf8(name));
        line->setQuantity(quantity);
        line->setUnit(QStringLiteral("Stück"));
        line->setUnitPrice(price);
        line->setVatRate(0.19);
        line->setPosition(position++);
        line->setInvoice(invoice);
    }
    invoice->setNetTotal(310);
    invoice->setVatTotal(58.9);
    invoice->setGrossTotal(368.9);
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = openWindow();
    window->resize(LayoutCheck::standardWindow);
    window->appState()->select(AppTab::invoices);
    InvoiceListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = shownUnder<InvoiceListView>(window)) != nullptr; }));
    list->openInvoice(invoice->id());
    InvoiceDetailView* detail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (detail = shownUnder<InvoiceDetailView>(window)) != nullptr; }));
    detail->openFollowUp(InvoiceDetailView::FollowUp::correction);
    SheetDialog* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = sheetHolding<InvoiceEditorView>()) != nullptr; }));
    auto* editor = sheet->findChild<InvoiceEditorView*>();
    ASSERT_EQ(editor->model().documentType(), DocumentType::correction);
    EXPECT_TRUE(editor->lineItems()->lockNotice()->isVisibleTo(sheet));
    EXPECT_TRUE(editor->lineItems()->addBar()->isHidden());
    expectWalkable(sheet, editor, QStringLiteral("invoice-correction"));
}
