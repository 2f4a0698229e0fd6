// The new-template flow.
#include "recurring/views/RecurringCaptureFlow.h"

#include "recurring/views/RecurringInvoiceDetailView.h"

#include "store/LocalizedStrings.h"
#include "ui/views/ModernActionButton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Takes the user from the editor of a new template to the detail screen of the saved one, inside
// one stacked widget. The constructor shows the editor and makes showDetail its save action;
// showDetail builds a page with a done button above the detail view, switches to it and retires
// the editor. The button and the detail's closeRequested both end in finished. The edit and
// invoice handlers are passed on while that page is built, so they must be set before the save.
RecurringCaptureFlow::RecurringCaptureFlow(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, RecurringInvoiceEditorView::Inputs editorInputs, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_pages(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    editorInputs.existingItem = nullptr;
    // Replaces a save action the caller may have put into the inputs; it has to be set before the
    // inputs are moved into the editor.
    editorInputs.onSave = [this](RecurringInvoice* recurring) { showDetail(recurring); };
    m_editor = new RecurringInvoiceEditorView(context, scope, profile, defaults, std::move(editorInputs), m_pages);
    m_pages->addWidget(m_editor);
}

void RecurringCaptureFlow::showDetail(RecurringInvoice* recurring)
{
    // One flow shows one detail: a repeated call would otherwise stack a second page.
    if (m_detail || !recurring)
        return;
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 12, 24, 0);
    bar->addStretch(1);
    auto* done = new QPushButton(LocalizedStrings::text(QStringLiteral("Fertig")), page);
    done->setObjectName(QStringLiteral("done"));
    done->setCursor(Qt::PointingHandCursor);
    done->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Primary));
    connect(done, &QPushButton::clicked, this, &RecurringCaptureFlow::finished);
    bar->addWidget(done);
    column->addLayout(bar);
    m_detail = new RecurringInvoiceDetailView(m_context, *recurring, &Date::now, page);
    if (m_edit)
        m_detail->setEditHandler(m_edit);
    if (m_openInvoice)
        m_detail->setInvoiceHandler(m_openInvoice);
    connect(m_detail, &RecurringInvoiceDetailView::closeRequested, this, &RecurringCaptureFlow::finished);
    column->addWidget(m_detail, 1);
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    // The editor has handed over; it goes once the event that saved is done.
    m_editor->hide();
    m_editor->deleteLater();
    Q_EMIT detailShown(recurring);
}
