// The document parts of the invoice detail.
#include "invoices/views/InvoiceDetailDocuments.h"

#include "invoices/views/InvoiceDetailExportHost.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/InvoiceExportActions.h"
#include "invoices/views/InvoiceExportMenu.h"

#include <QVariant>

namespace {

// The host and the handlers of one menu, living as long as the menu.
struct MenuHandlers
{
    explicit MenuHandlers(InvoiceDetailView& screen)
        : host(screen)
        , actions(host)
    { }
    InvoiceDetailExportHost host;
    InvoiceExportActions actions;
};

} // namespace

namespace InvoiceDetailDocuments {

QWidget* makeBody(InvoiceDetailView& screen)
{
    return new InvoiceDocumentBodyView(screen.invoice(), screen.invoiceProfile());
}

QWidget* makeExportMenu(InvoiceDetailView& screen, QWidget* parent)
{
    auto* handlers = new MenuHandlers(screen);
    auto* menu = new InvoiceExportMenu(handlers->actions, parent);
    QObject::connect(menu, &QObject::destroyed, [handlers] { delete handlers; });
    return menu;
}

void perform(InvoiceDetailView& screen, DocumentMenuAction action)
{
    // One set of handlers per screen, kept as long as the screen: a draft's export waits for its
    // issue confirmation.
    static const QString keeperName = QStringLiteral("invoiceDetailDocumentActions");
    auto* keeper = screen.findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly);
    if (!keeper) {
        keeper = new QObject(&screen);
        keeper->setObjectName(keeperName);
        auto* handlers = new MenuHandlers(screen);
        keeper->setProperty("handlers", QVariant::fromValue(static_cast<void*>(handlers)));
        QObject::connect(keeper, &QObject::destroyed, [handlers] { delete handlers; });
    }
    auto* handlers = static_cast<MenuHandlers*>(keeper->property("handlers").value<void*>());
    switch (action) {
    case DocumentMenuAction::email: handlers->actions.mailInvoice(); break;
    case DocumentMenuAction::exportPDF: handlers->actions.savePDF(); break;
    case DocumentMenuAction::print: handlers->actions.printInvoice(); break;
    default: break;
    }
}

void install()
{
    InvoiceDetailView::setDocumentBodyFactory(&makeBody);
    InvoiceDetailView::setDocumentActionHandler(&perform);
}

} // namespace InvoiceDetailDocuments
