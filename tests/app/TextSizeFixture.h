// The shell at a text size the user set: the running application follows the stored size; the
// screens are read as a user reads them (the layout check's faults, and texts a list's painted rows
// cut short), and the records of a small trade fill them.
#pragma once

#include "LayoutCheck.h"
#include "ShellFixture.h"

#include "app/AppState.h"
#include "company/CompanyDirectory.h"
#include "invoices/views/InvoiceDetailView.h"
#include "lists/views/InvoiceListView.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include <string>

// What keeps the screen from being read: the layout check's faults, any text a list's painted
// rows cut short, since the records of these screens have short names that always fit, and any figure
// the screen draws cut: an amount or a quantity shrinks, wraps or gives way whole, never "CHF 6’270.…".
inline QStringList unreadableParts(QWidget* screen)
{
    LayoutCheck::settle(screen);
    QStringList found = LayoutCheck::problems(screen);
    static const QRegularExpression cutFigure(QStringLiteral("\\d[\\d.,’'\u00a0]*…|…\\s*\\d"));
    for (const QString& text : LayoutCheck::drawnTexts(screen)) {
        if (cutFigure.match(text).hasMatch())
            found << QStringLiteral("draws the figure \"%1\" cut").arg(text);
    }
    for (QAbstractItemView* rows : screen->findChildren<QAbstractItemView*>()) {
        if (!rows->isVisibleTo(screen))
            continue;
        for (const QString& text : LayoutCheck::drawnTexts(rows->viewport())) {
            if (text.contains(QChar(0x2026)))
                found << QStringLiteral("%1 draws \"%2\" cut short")
                             .arg(QString::fromLatin1(rows->metaObject()->className()), text);
        }
    }
    return found;
}

// A test at one of the text sizes, as the user sets it.
class TextSizeTest : public AppShellTest
{
protected:
    virtual AppTextSize::Case textSize() const = 0;

    void SetUp() override
    {
        AppShellTest::SetUp();
        // As the user sets it: the running application follows the stored size.
        for (int step = 0; step < AppTextSize(textSize()).rawValue(); ++step)
            AppTextSize::increase(*m_defaults);
        ASSERT_DOUBLE_EQ(AppFontScale::shared().factor(), AppTextSize(textSize()).scale());
        m_profile = CompanyDirectory::profile(CompanyScope::main(), view());
        ASSERT_NE(m_profile, nullptr);
    }
    void TearDown() override
    {
        AppShellTest::TearDown();
        AppFontScale::shared().setFactor(1.0);
    }

    // Closes the dialogs a test left open (a refusal, a question), so that the next test starts
    // without them.
    void rejectOpenDialogs()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        TestSupport::deliverQueued();
    }

    // The main window at the size a new user starts with, active.
    AppWindow* standardWindow()
    {
        AppWindow* window = openWindow();
        window->resize(LayoutCheck::standardWindow);
        return window;
    }
    // The screen as the user reads it, and its picture in the build folder.
    void expectReadable(QWidget* screen, const QString& name)
    {
        ASSERT_NE(screen, nullptr) << name.toStdString() << " did not open";
        const QStringList faults = unreadableParts(screen);
        const QString size = textSize() == AppTextSize::Large ? QStringLiteral("largest") : QStringLiteral("larger");
        ASSERT_TRUE(screen->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/%1-text-%2.png").arg(size, name)));
        EXPECT_THAT(faults, testing::IsEmpty()) << name.toStdString();
    }

    struct Position
    {
        const char* name;
        double quantity;
        double price;
    };
    // What a heating engineer bills, and what a tiler offers by the square metre.
    static constexpr Position servicing[] = { { "Wartung Heizungsanlage", 1.0, 240.0 }, { "Anfahrt", 2.0, 35.0 } };
    static constexpr Position tiling[] = { { "Fliesen verlegen", 24.5, 48.0 }, { "Fliesenkleber", 6.0, 18.9 } };

    // The invoice's detail, opened from the invoice list of the window.
    InvoiceDetailView* openInvoiceDetail(AppWindow* window, Invoice* invoice)
    {
        window->appState()->select(AppTab::invoices);
        InvoiceListView* list = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return (list = shownWidget<InvoiceListView>()) != nullptr; }));
        if (!list)
            return nullptr;
        list->openInvoice(invoice->id());
        InvoiceDetailView* detail = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return (detail = shownWidget<InvoiceDetailView>()) != nullptr; }));
        TestSupport::deliverQueued();
        return detail;
    }

    Client* addClient()
    {
        auto* client = view().insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        client->setStreet(QStringLiteral("Lindenstraße 12"));
        client->setPostalCode(QStringLiteral("80331"));
        client->setCity(QStringLiteral("München"));
        client->setCountry(QStringLiteral("DE"));
        return client;
    }
    // A sent invoice of two positions, its payment due a week ago.
    Invoice* addOverdueInvoice()
    {
        Client* client = addClient();
        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-0117"));
        invoice->setInvoiceDate(Date::now().addingDays(-21));
        invoice->setDueDate(Date::now().addingDays(-7));
        invoice->setClient(client);
        invoice->setClientNameSnapshot(client->companyName().value_or(QString()));
        int position = 1;
        for (const auto& [name, quantity, price] : servicing) {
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
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }
    // An accepted quote of two positions.
    Quote* addQuote()
    {
        Client* client = addClient();
        auto* quote = view().insert<Quote>();
        quote->setQuoteNumber(QStringLiteral("AN-2026-0041"));
        quote->setStatusRaw(QStringLiteral("accepted"));
        quote->setQuoteDate(Date::now().addingDays(-10));
        quote->setValidUntilDate(Date::now().addingDays(20));
        quote->setClient(client);
        quote->setClientNameSnapshot(client->companyName().value_or(QString()));
        int position = 1;
        for (const auto& [name, quantity, price] : tiling) {
            auto* line = view().insert<QuoteLineItem>();
            line->setItemType(QStringLiteral("standard"));
            line->setName(QString::fromUtf8(name));
            line->setQuantity(quantity);
            line->setUnit(QStringLiteral("m²"));
            line->setUnitPrice(price);
            line->setVatRate(0.19);
            line->setPosition(position++);
            line->setQuote(quote);
        }
        quote->setNetTotal(1289.4);
        quote->setVatTotal(244.99);
        quote->setGrossTotal(1534.39);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return quote;
    }

    // A sheet opened over the window as its screen opens it: window-modal, deleted once closed.
    template <typename Sheet> Sheet* openSheet(Sheet* sheet)
    {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
        TestSupport::waitUntil([sheet = QPointer<Sheet>(sheet)] { return sheet && sheet->isVisible(); });
        return sheet;
    }

    CompanyProfile* m_profile = nullptr;
};

inline std::string textSizeName(AppTextSize::Case size)
{
    return size == AppTextSize::Large ? "Largest" : "Larger";
}
