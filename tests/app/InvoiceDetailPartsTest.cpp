// The running application puts the document body and the actions column into every invoice detail.
#include "ShellFixture.h"

#include "app/TallwickApp.h"
#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"

#include <QApplication>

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
