// A position's box whose text is refused keeps that text with the row, whichever way the form is
// left: the box losing its focus, the line closed, another line opened, the line opened again, the
// form built anew, the draft read again from the store after a change elsewhere, a save. The row model holds the text, the closed line shows it with no sum, and
// no earlier number is put back or computed with. The invoice, quote and recurring editors all
// list their positions through this list.
#include "invoices/editor_views/LineItemListView.h"

#include "InvoiceEditorTestSupport.h"
#include "TestSupport.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemRow.h"
#include "invoices/editor_views/PurchasePriceRow.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/QuantityField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

using namespace InvoiceEditorTestSupport;

namespace {

using Box = LineItemFormData::Box;

enum class Leaving { focusOut, lineClosed, otherLineOpened, reopened, formBuiltAnew, reloaded, saved };

struct PositionCase
{
    Box box;
    const char* typed;
    // The refusal as the save names it.
    const char* said;
};

void PrintTo(const PositionCase& value, std::ostream* out)
{
    *out << "box " << int(value.box) << " «" << value.typed << "»";
}

class RefusedPositionTest : public InvoiceEditorTest,
                            public ::testing::WithParamInterface<std::tuple<PositionCase, Leaving>>
{
protected:
    void SetUp() override
    {
        InvoiceEditorTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        m_company->setCountry(QStringLiteral("DE"));
        m_editor = makeEditor(DocumentType::standard);
        for (int i = 0; i < 2; ++i) {
            m_editor->addLineItem();
            LineItemFormData row = m_editor->lineItems().at(i);
            row.name = QStringLiteral("Beratung %1").arg(i + 1);
            row.quantity = 2;
            row.unitPrice = 100;
            row.discountValue = 10;
            m_editor->updateLineItem(row);
        }
        // A stored draft, so that the editor can read it again.
        m_editor->setSelectedClient(addClient());
        const Result<Invoice*> stored = m_editor->save(m_company);
        ASSERT_TRUE(stored.ok()) << qPrintable(stored.error().fullDescription());
        m_stored = stored.value();
        m_list = std::make_unique<LineItemListView>(*m_editor, m_company);
        m_list->resize(900, 700);
        m_list->show();
        QApplication::setActiveWindow(m_list.get());
        TestSupport::deliverQueued();
    }
    void TearDown() override
    {
        for (QMessageBox* alert : m_list->findChildren<QMessageBox*>())
            delete alert;
        m_list.reset();
        m_editor.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        InvoiceEditorTest::TearDown();
    }

    QUuid line(int index) const { return m_editor->lineItems().at(index).id; }
    LineItemFormData held() const { return m_editor->lineItems().at(0); }
    LineItemRow* row(int index) const { return qobject_cast<LineItemRow*>(m_list->rowWidget(line(index))); }
    void open(int index)
    {
        m_list->setEditingLineItemID(line(index));
        TestSupport::deliverQueued();
    }
    LineItemEditForm* form() const { return row(0)->editForm(); }
    QLineEdit* box(Box which) const
    {
        switch (which) {
        case Box::quantity:
            return form()->quantityField();
        case Box::unitPrice:
            return form()->priceField()->lineEdit();
        case Box::discount:
            return form()->discountRow()->lineEdit();
        case Box::purchasePrice:
            break;
        }
        return nullptr;
    }

    std::unique_ptr<InvoiceEditorViewModel> m_editor;
    std::unique_ptr<LineItemListView> m_list;
    Invoice* m_stored = nullptr;
};

TEST_P(RefusedPositionTest, TheRowKeepsTheRefusedTextAndNothingIsComputedFromTheBox)
{
    const auto& [position, leaving] = GetParam();
    const QString typed = QString::fromUtf8(position.typed);
    const LineItemFormData before = held();
    open(0);
    ASSERT_NE(form(), nullptr);
    QLineEdit* edit = box(position.box);
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([edit] { return edit->hasFocus(); }));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);
    TestSupport::deliverQueued();
    ASSERT_EQ(held().refusedTexts.value(position.box), typed);

    bool open = true;
    switch (leaving) {
    case Leaving::focusOut:
        form()->nameField()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return form()->nameField()->hasFocus(); }));
        break;
    case Leaving::lineClosed:
        m_list->setEditingLineItemID(std::nullopt);
        open = false;
        break;
    case Leaving::otherLineOpened:
        m_list->setEditingLineItemID(line(1));
        open = false;
        break;
    case Leaving::reopened:
        m_list->setEditingLineItemID(line(1));
        TestSupport::deliverQueued();
        m_list->setEditingLineItemID(line(0));
        break;
    case Leaving::formBuiltAnew:
        // Gross prices change the shape of the amounts block, which is built again.
        m_editor->setPricesIncludeVat(true);
        break;
    case Leaving::reloaded:
        // Another window renamed the position; the editor takes the stored draft in again.
        m_stored->sortedLineItems().at(0)->setName(QStringLiteral("Beratung, geändert"));
        m_editor->loadInvoice(*m_stored);
        TestSupport::deliverQueued();
        ASSERT_EQ(held().name, QStringLiteral("Beratung, geändert"));
        break;
    case Leaving::saved: {
        m_list->setEditingLineItemID(std::nullopt);
        TestSupport::deliverQueued();
        EXPECT_TRUE(TypedInputCheck::refuse(m_list.get()));
        auto* alert = m_list->findChild<QMessageBox*>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->informativeText(), QString::fromUtf8(position.said));
        open = false;
        break;
    }
    }
    TestSupport::deliverQueued();

    // The row model holds the text; the numbers beside it are the ones before the typing.
    const LineItemFormData now = held();
    EXPECT_EQ(now.refusedTexts.value(position.box), typed);
    EXPECT_EQ(now.unitPrice, before.unitPrice);
    EXPECT_EQ(now.quantity, before.quantity);
    EXPECT_EQ(now.discountValue, before.discountValue);
    // Every figure of the list rests on its boxes: none is shown while one holds a refused text.
    EXPECT_TRUE(TypedInputCheck::holdsUnreadable(m_list.get()));
    if (open) {
        ASSERT_NE(form(), nullptr);
        QLineEdit* shown = box(position.box);
        EXPECT_EQ(shown->text(), typed);
        EXPECT_TRUE(TypedInputCheck::isMarked(shown));
        EXPECT_EQ(form()->sumLabel()->text(), TypedInputCheck::withheldFigure());
    } else {
        EXPECT_EQ(row(0)->totalCell()->text(), TypedInputCheck::withheldFigure());
        EXPECT_TRUE(TypedInputCheck::isMarked(row(0)->totalCell()));
        EXPECT_EQ(TypedInputCheck::namedMessage(row(0)->totalCell()), QString::fromUtf8(position.said));
        if (position.box == Box::unitPrice)
            EXPECT_EQ(row(0)->priceCell()->text(), typed);
        if (position.box == Box::quantity)
            EXPECT_EQ(row(0)->quantityCell()->text(), typed);
        // The discount badge shows what was typed, not the discount held before.
        if (position.box == Box::discount) {
            EXPECT_TRUE(row(0)->badgeLabel()->text().contains(typed)) << row(0)->badgeLabel()->text().toStdString();
            EXPECT_FALSE(row(0)->badgeLabel()->text().contains(QStringLiteral("10 %")));
        }
    }
    // The other line is untouched.
    EXPECT_FALSE(m_editor->lineItems().at(1).holdsRefusedText());
}

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedPositionTest,
    ::testing::Combine(
        ::testing::Values(PositionCase { Box::unitPrice, "abc",
                              "Position 1, Einzelpreis (netto): Bitte einen Betrag wie 1.234,56 eingeben" },
            PositionCase { Box::unitPrice, "1.234,567",
                "Position 1, Einzelpreis (netto): Ein Betrag hat höchstens zwei Nachkommastellen" },
            PositionCase { Box::unitPrice, "", "Position 1, Einzelpreis (netto): Bitte einen Betrag eingeben" },
            PositionCase { Box::quantity, "5,5,5", "Position 1, Menge: Bitte eine Menge wie 2,5 eingeben" },
            PositionCase { Box::discount, "150", "Position 1, Rabatt: Der Prozentsatz darf höchstens 100 % betragen" }),
        ::testing::Values(Leaving::focusOut, Leaving::lineClosed, Leaving::otherLineOpened, Leaving::reopened,
            Leaving::formBuiltAnew, Leaving::reloaded, Leaving::saved)));

// Mended in the line opened again, the row takes the number and the figures come back.
TEST_F(RefusedPositionTest, MendingTheBoxEndsTheRefusal)
{
    open(0);
    QLineEdit* price = box(Box::unitPrice);
    price->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([price] { return price->hasFocus(); }));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("abc"));
    m_list->setEditingLineItemID(std::nullopt);
    TestSupport::deliverQueued();
    open(0);
    price = box(Box::unitPrice);
    ASSERT_EQ(price->text(), QStringLiteral("abc"));
    price->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([price] { return price->hasFocus(); }));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("80"));
    TestSupport::deliverQueued();
    EXPECT_FALSE(held().holdsRefusedText());
    EXPECT_EQ(held().unitPrice, 80);
    EXPECT_FALSE(TypedInputCheck::holdsUnreadable(m_list.get()));
    m_list->setEditingLineItemID(std::nullopt);
    TestSupport::deliverQueued();
    EXPECT_EQ(row(0)->totalCell()->text(), CurrencyStore::format(held().discountedTotal()));
    EXPECT_FALSE(TypedInputCheck::isMarked(row(0)->totalCell()));
}

// Under a margin scheme the margin rests on the price, the quantity and the purchase price: a
// refused text in any of them leaves it "–", and the text stays when the box is left.
TEST_F(RefusedPositionTest, TheMarginIsWithheldWhileABoxOfTheLineIsRefused)
{
    LineItemFormData margined = held();
    margined.purchasePrice = 50;
    LineItemEditForm::Inputs inputs;
    inputs.taxMode = TaxMode::marginSecondHand;
    auto* form = new LineItemEditForm(margined, inputs);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(form);
    auto* other = new QLineEdit;
    column->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_NE(form->purchasePriceRow(), nullptr);
    QLabel* margin = form->purchasePriceRow()->marginLabel();
    const QString shown = margin->text();
    ASSERT_NE(shown, TypedInputCheck::withheldFigure());
    for (QLineEdit* box : { form->priceField()->lineEdit(), form->purchasePriceRow()->priceField()->lineEdit(),
             static_cast<QLineEdit*>(form->quantityField()) }) {
        const QString before = box->text();
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("abc"));
        EXPECT_EQ(margin->text(), TypedInputCheck::withheldFigure());
        other->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([other] { return other->hasFocus(); }));
        EXPECT_EQ(box->text(), QStringLiteral("abc"));
        EXPECT_EQ(margin->text(), TypedInputCheck::withheldFigure());
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
        box->selectAll();
        QTest::keyClicks(box, before);
        EXPECT_EQ(margin->text(), shown);
    }
}

} // namespace
