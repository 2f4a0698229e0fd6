// A second process for the issuing tests: issues invoices against a store file that another
// process issues against at the same time.
//   issuing_runner <store> <count>   writes and issues that many drafts of the main company, one
//                                    after another, printing "issued <number>" after each save
#include "numbering/issuing/DocumentIssuing.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, args.at(1), &defaults);
    if (controller.loadState()->error())
        return 3;
    ObjectContext& context = controller.viewContext();
    CompanyProfile* company = CompanyDirectory::profile(CompanyScope::main(), context);
    if (!company)
        return 4;
    InvoiceArchiving archiving;
    archiving.build = [](Invoice& invoice, const CompanyProfile&, const Date&) -> Status {
        invoice.setDocumentArchiveData(QByteArrayLiteral("archive"));
        return {};
    };
    const DocumentIssuing issuing(context, false, nullptr, &Date::now, archiving);
    const int count = args.at(2).toInt();
    for (int i = 0; i < count; ++i) {
        auto* invoice = context.insert<Invoice>();
        auto* line = context.insert<InvoiceLineItem>();
        line->setQuantity(1);
        line->setUnitPrice(100 + i);
        line->setVatRate(0.19);
        line->setItemType(QStringLiteral("standard"));
        line->setPosition(1);
        line->setInvoice(invoice);
        invoice->setGrossTotal(EInvoiceAmounts::forInvoice(*invoice).grandTotal());
        if (!context.saveIfChanged().ok())
            return 5;
        bool issued = false;
        issuing.issueInvoiceAsync(*invoice, *company, true, [&](DocumentIssuing::IssueOutcome outcome) {
            issued = outcome.kind == DocumentIssuing::IssueOutcome::Kind::issued;
        });
        if (!issued)
            return 6;
        std::printf("issued %s\n", qPrintable(invoice->invoiceNumber()));
        std::fflush(stdout);
    }
    return 0;
}
