// The document parts of the invoice detail.
#include "invoices/views/InvoiceDetailDocuments.h"

#include "einvoice/archive/DocumentArchiveList.h"

#include "invoices/views/InvoiceDetailExportHost.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/InvoiceExportActions.h"
#include "invoices/views/InvoiceExportMenu.h"


namespace {

// The host and the export actions of one screen. A child of the screen, they live exactly as long as
// it: the parts that start an export are built anew with every redraw, and a draft's export waits
// across redraws (the issue confirmation, an unconfirmed number) before it runs.
class ScreenDocumentActions : public QObject
{
public:
    explicit ScreenDocumentActions(InvoiceDetailView& screen)
        : QObject(&screen)
        , host(screen)
        , actions(host)
    {
        setObjectName(keeperName());
    }
    static QString keeperName() { return QStringLiteral("invoiceDetailDocumentActions"); }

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
    auto* menu = new InvoiceExportMenu(actions(screen), parent);
    static const QString moreFormats = QStringLiteral("exportMenu.moreFormats");
    menu->setMoreFormatsShown(screen.isSectionOpen(moreFormats));
    QObject::connect(menu, &InvoiceExportMenu::moreFormatsToggled, &screen,
        [&screen](bool shown) { screen.setSectionOpen(moreFormats, shown); });
    return menu;
}

InvoiceExportActions& actions(InvoiceDetailView& screen)
{
    const QList<QObject*> kept = screen.findChildren<QObject*>(ScreenDocumentActions::keeperName(), Qt::FindDirectChildrenOnly);
    for (QObject* object : kept) {
        if (auto* keeper = dynamic_cast<ScreenDocumentActions*>(object))
            return keeper->actions;
    }
    return (new ScreenDocumentActions(screen))->actions;
}

void perform(InvoiceDetailView& screen, DocumentMenuAction action)
{
    switch (action) {
    case DocumentMenuAction::email: actions(screen).mailInvoice(); break;
    case DocumentMenuAction::exportPDF: actions(screen).savePDF(); break;
    case DocumentMenuAction::print: actions(screen).printInvoice(); break;
    default: break;
    }
}

std::optional<PDFPreviewItem> latestDeliveryNotePreview(InvoiceDetailView& screen)
{
    const std::optional<DocumentArchiveList> notes = DocumentArchiveList::deliveryNotes(screen.invoice());
    if (!notes || notes->entries.isEmpty())
        return std::nullopt;
    return actions(screen).deliveryNotePreviewItem(notes->entries.last());
}

void addTo(InvoiceDetailView::Services& services)
{
    services.documentBody = &makeBody;
    services.documentAction = &perform;
    services.deliveryNotePreview = &latestDeliveryNotePreview;
}


} // namespace InvoiceDetailDocuments
