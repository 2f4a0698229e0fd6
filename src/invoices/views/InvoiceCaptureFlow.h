// A new invoice from writing to its detail screen: the editor for the new document, replaced in
// place by the saved invoice's detail screen. Cancelling the editor closes the flow and saves nothing.
#pragma once

#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"

#include <QWidget>

class CompanyProfile;
class ObjectContext;
class QStackedLayout;
class UserDefaults;

class InvoiceCaptureFlow : public QWidget
{
    Q_OBJECT

public:
    // `inputs` carries the new document's type, client and duplicate source and, optionally, the
    // presenter's cancel request; the flow sets onSave and onDismiss itself. `services` build the
    // detail screen of the saved invoice.
    InvoiceCaptureFlow(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, UserDefaults& defaults,
        InvoiceDetailView::Services services, InvoiceEditorView::Inputs inputs, QWidget* parent = nullptr);

    // The editor while no invoice was saved; null afterwards.
    InvoiceEditorView* editor() const { return m_editor; }
    // The detail screen once the editor has saved; null before.
    InvoiceDetailView* detail() const { return m_detail; }

Q_SIGNALS:
    // The presenter closes the flow (a cancelled editor, or the detail screen asking to close).
    void dismissRequested();
    // The saved invoice's detail screen now shows in place of the editor.
    void detailShown(InvoiceDetailView* detail);
    // The editor or the detail asks for the profile of the document's company.
    void profileRequested(const CompanyScope& scope);

private:
    void editorSaved(const QUuid& id);

    ObjectContext& m_context;
    CompanyProfile* m_profile;
    UserDefaults& m_defaults;
    InvoiceDetailView::Services m_services;
    QStackedLayout* m_stack;
    InvoiceEditorView* m_editor = nullptr;
    InvoiceDetailView* m_detail = nullptr;
};
