// The new-quote flow.
#include "quotes/views/QuoteCaptureFlow.h"

#include "model/Quote.h"

#include <QVBoxLayout>

namespace {

QuoteCaptureFlow::DetailScreen& detailScreen()
{
    static QuoteCaptureFlow::DetailScreen factory;
    return factory;
}

} // namespace

void QuoteCaptureFlow::setDetailScreen(DetailScreen factory)
{
    detailScreen() = std::move(factory);
}

QuoteCaptureFlow::QuoteCaptureFlow(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, Client* prefilledClient, ActiveCompany* activeCompany, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QuoteEditorView::Inputs inputs;
    inputs.prefilledClient = prefilledClient;
    inputs.activeCompany = activeCompany;
    inputs.onSave = [this](const QUuid& id) { editorDidSave(id); };
    inputs.onDismiss = [this] { editorDidDismiss(); };
    m_editor = new QuoteEditorView(context, scope, profile, defaults, std::move(inputs), this);
    layout->addWidget(m_editor);
}

void QuoteCaptureFlow::editorDidSave(const QUuid& id)
{
    m_savedQuote = Quote::fetch(id, m_context);
    if (!m_savedQuote)
        return;
    // The editor and its model are done; the quote goes on in its detail screen, when there is one.
    const DetailScreen& factory = m_ownDetailScreen ? m_ownDetailScreen : detailScreen();
    if (factory) {
        m_detail = factory(*m_savedQuote);
        if (m_detail) {
            layout()->addWidget(m_detail);
            if (m_editor) {
                m_editor->hide();
                m_editor->deleteLater();
                m_editor = nullptr;
            }
        }
    }
    Q_EMIT quoteSaved(id);
}

void QuoteCaptureFlow::editorDidDismiss()
{
    // A saved quote stays in its detail screen; without one there is nothing left to show here.
    if (m_savedQuote && m_detail)
        return;
    if (m_dismissRequested)
        return;
    m_dismissRequested = true;
    Q_EMIT closeRequested();
}
