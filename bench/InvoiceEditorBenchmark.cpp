// Measures one edit of a 500-row invoice in a store of 10,000 invoices: the row is changed, then the
// form reads what it shows after every edit: the amounts, the amount due, the unsaved-changes flag
// and the hints. Prints the median and the worst edit in milliseconds.
//   invoice_editor_benchmark
#include "invoices/InvoiceEditorSetup.h"
#include "invoices/InvoiceEditorViewModel.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/PersistenceController.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int invoiceCount = 10000;
constexpr int rowCount = 500;

// The position drives the variation: quantities run from 1 to 7, prices from 12.50 to 51.50, and
// every 25th row is a text row. Position 21 gives quantity 1 at 33.50. The three-row invoices
// never reach a text row; the large one has 20.
InvoiceLineItem* addLine(ObjectContext& context, Invoice* invoice, int position, double rate)
{
    auto* item = context.insert<InvoiceLineItem>();
    item->setId(QUuid::createUuid());
    item->setPosition(position);
    item->setName(QStringLiteral("Position %1").arg(position));
    item->setItemDescription(QStringLiteral("Leistung im Rahmen des Projekts, Teil %1").arg(position));
    item->setQuantity(1 + position % 7);
    item->setUnitPrice(12.5 + position % 40);
    item->setVatRate(rate);
    item->setUnit(QStringLiteral("Stück"));
    item->setItemType(position % 25 == 0 ? QStringLiteral("text") : QStringLiteral("standard"));
    item->setIsLaborCost(position % 3 == 0);
    item->setInvoice(invoice);
    return item;
}

} // namespace

// Saves the whole data set first, then opens the large invoice through the setup and edits it in
// memory. The edits aren't saved, so they build up in the editor from one pass to the next.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();

    auto* company = context.insert<CompanyProfile>();
    company->setCompanyName(QStringLiteral("Muster GmbH"));
    company->setCountry(QStringLiteral("DE"));
    company->setTaxNumber(QStringLiteral("30/123/45678"));
    QList<Client*> clients;
    for (int i = 0; i < 200; ++i) {
        auto* client = context.insert<Client>();
        client->setCompanyName(QStringLiteral("Kunde %1 GmbH").arg(i));
        client->setIsCompany(true);
        client->setCountry(QStringLiteral("DE"));
        clients.append(client);
    }
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i + 1));
        invoice->setStatusRaw(i % 10 == 0 ? QStringLiteral("draft") : QStringLiteral("sent"));
        // Multiples of 20 are also multiples of 10, so each deposit invoice is a draft as well.
        invoice->setDocumentType(i % 20 == 0 ? DocumentType::deposit : DocumentType::standard);
        invoice->setInvoiceDate(Date::fromUnixSeconds(1700000000.0 + i * 3600.0));
        invoice->setClient(clients.at(i % clients.size()));
        for (int line = 1; line <= 3; ++line)
            addLine(context, invoice, line, 0.19);
    }
    // The measured invoice alternates between two VAT rates, 250 rows each, so its amounts can't
    // come from a single rate.
    auto* big = context.insert<Invoice>();
    big->setStatusRaw(QStringLiteral("draft"));
    big->setInvoiceDate(Date::now());
    big->setDeliveryDate(Date::now());
    big->setClient(clients.first());
    for (int line = 1; line <= rowCount; ++line)
        addLine(context, big, line, line % 2 == 0 ? 0.19 : 0.07);
    if (!context.saveIfChanged().ok()) {
        std::fprintf(stderr, "saving the generated invoices failed\n");
        return 1;
    }

    InvoiceEditorViewModel editor;
    // Has to outlive the loop below, because every edit compares the editor with its
    // loadedSnapshot.
    InvoiceEditorSetup setup;
    setup.existingInvoice = big;
    QElapsedTimer clock;
    // Opening is timed by itself and stays out of the edit times.
    clock.start();
    setup.run(editor, &context, company);
    std::printf("%d invoices in the store; a %d-row invoice opened in %.1f ms\n", invoiceCount + 1, rowCount,
        double(clock.nsecsElapsed()) / 1e6);

    std::vector<double> times;
    double checksum = 0;
    for (int edit = 0; edit < 200; ++edit) {
        clock.restart();
        // Works on a copy of the row, so the change reaches the editor only through
        // updateLineItem. As 7 and 500 share no factor, the 200 edits hit 200 different rows; edit
        // 72 takes index 504 % 500 = 4.
        LineItemFormData row = editor.lineItems().at(edit * 7 % rowCount);
        row.quantity += 1;
        row.unitPrice += 0.01;
        editor.updateLineItem(row);
        // These four reads belong to the measured time, since the form needs all of them after an
        // edit.
        const EInvoiceAmounts amounts = editor.amounts();
        const double due = editor.amountDue();
        const bool unsaved = editor.hasUnsavedChanges(setup.loadedSnapshot);
        const QList<ValidationIssue> hints = editor.editorHints(company);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Added up after the clock was read, so it costs the edit nothing. Printing the sum keeps
        // the results in use, so the compiler can't drop the work as unused.
        checksum += amounts.grandTotal() + due + (unsaved ? 1 : 0) + hints.size();
    }
    // Sorting puts the worst edit last. With 200 times the median is index 100, the upper of the
    // two middle values.
    std::sort(times.begin(), times.end());
    std::printf("%zu edits (amounts, amount due, unsaved-changes flag, hints): median %.2f ms, worst %.2f ms "
                "(checksum %.2f)\n",
        times.size(), times.at(times.size() / 2), times.back(), checksum);
    return 0;
}
