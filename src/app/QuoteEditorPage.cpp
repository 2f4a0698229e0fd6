// The quote editor pages of the quote list.
#include "app/QuoteEditorPage.h"

#include "app/AppServices.h"
#include "company/ActiveCompany.h"
#include "company/CompanyOwned.h"
#include "model/Client.h"
#include "model/PersistenceController.h"
#include "quotes/views/QuoteCaptureFlow.h"
#include "quotes/views/QuoteEditorView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace QuoteEditorPage {

namespace {

// Leaves after the signal that asked for it has returned: the page is deleted with its editor.
std::function<void()> deferred(std::function<void()> leave)
{
    return [leave = std::move(leave)] { QTimer::singleShot(0, QCoreApplication::instance(), leave); };
}

} // namespace

QWidget* make(const AppServices& services, CompanyProfile* profile, Client* client, Quote* duplicateSource,
    std::function<void(const QUuid&)> saved, std::function<void()> leave, std::function<QWidget*(Quote&)> detail)
{
    ObjectContext& context = services.persistence.viewContext();
    const std::function<void()> leaveLater = deferred(std::move(leave));
    if (duplicateSource) {
        QuoteEditorView::Inputs inputs;
        inputs.duplicateSource = duplicateSource;
        inputs.activeCompany = &services.activeCompany;
        inputs.onSave = std::move(saved);
        inputs.onDismiss = leaveLater;
        auto* editor
            = new QuoteEditorView(context, services.activeCompany.scope(), profile, services.defaults, std::move(inputs));
        return editor;
    }
    auto* flow = new QuoteCaptureFlow(
        context, services.activeCompany.scope(), profile, services.defaults, client, &services.activeCompany);
    if (detail)
        flow->setOwnDetailScreen(std::move(detail));
    QObject::connect(flow, &QuoteCaptureFlow::closeRequested, flow, leaveLater);
    // Without a detail screen in the flow, the list shows the saved quote itself.
    QPointer<QuoteCaptureFlow> held(flow);
    QObject::connect(flow, &QuoteCaptureFlow::quoteSaved, flow, [held, saved = std::move(saved)](const QUuid& id) {
        if (held && !held->detail() && saved)
            saved(id);
    });
    return flow;
}

QWidget* makeForClient(const AppServices& services, Client& client, CompanyProfile* profile,
    std::function<QWidget*(Quote&)> detail, std::function<void()> leave)
{
    const std::function<void()> leaveLater = deferred(std::move(leave));
    auto* flow = new QuoteCaptureFlow(services.persistence.viewContext(), CompanyOwned::companyScope(client), profile,
        services.defaults, &client, &services.activeCompany);
    flow->setOwnDetailScreen(std::move(detail));
    QObject::connect(flow, &QuoteCaptureFlow::closeRequested, flow, leaveLater);
    // Without a detail screen the saved quote has nothing more to show here.
    QPointer<QuoteCaptureFlow> held(flow);
    QObject::connect(flow, &QuoteCaptureFlow::quoteSaved, flow, [held, leaveLater](const QUuid&) {
        if (held && !held->detail())
            leaveLater();
    });
    return flow;
}

} // namespace QuoteEditorPage
